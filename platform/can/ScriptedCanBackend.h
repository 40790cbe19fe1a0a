#pragma once
// A CAN device for tests: its connect result and whether it takes writes
// are scripted, what it was asked to send is kept, and the test hands frames
// and status reports to the sink as the device's thread would.

#include <mutex>
#include <vector>

#include "platform/can/CanBackend.h"

namespace platform::can {

struct CanScript {
  int connectResult = 0;
  bool acceptWrites = true;
  CanSink* sink = nullptr;  // set by Connect
  std::vector<CanMsg> written;
  bool disconnected = false;
};

class ScriptedCanBackend : public CanBackend {
 public:
  explicit ScriptedCanBackend(CanScript& script) : x_script(script) {}
  int Connect(const CanSettings&, CanSink& sink) override {
    x_script.sink = &sink;
    x_script.disconnected = false;
    return x_script.connectResult;
  }
  bool Write(const CanMsg& frame) override {
    if (x_script.acceptWrites) x_script.written.push_back(frame);
    return x_script.acceptWrites;
  }
  void Disconnect() override { x_script.disconnected = true; }

 private:
  CanScript& x_script;
};

}  // namespace platform::can
