#pragma once
// The terminal program of a firmware check: started from the program folder
// with an argument vector, heard only through a copydata endpoint of its own
// that takes packets from that one process, and watched, so that its end
// without an answer is noticed. Answers and the end reach the caller through
// the callbacks, on the thread that made the object.

#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/copydata/CopyDataEndpoint.h"
#include "platform/process/Process.h"
#include "tarvini/core/InitRunPorts.h"

namespace tarvini {

class TerminalProgram : public TerminalStarter {
 public:
  // answer: the text of an accepted packet, up to its first NUL; ended: the
  // program is gone (called once).
  TerminalProgram(std::function<void(const std::string&)> answer, std::function<void()> ended);
  ~TerminalProgram() override;

  unsigned long Handle() const override;
  int Start(const std::vector<std::string>& arguments) override;

 private:
  void OnPacket(const platform::copydata::Packet& packet);
  void Watch();

  std::function<void(const std::string&)> x_answer;
  std::function<void()> x_ended;
  std::unique_ptr<platform::copydata::CopyDataEndpoint> x_endpoint;
  platform::process::Process x_program;
  QTimer x_watch;
};

}  // namespace tarvini
