#pragma once
// The CAN backend on Qt's QCanBus: the plugin and interface of "can.ini"
// ("socketcan" for real adapters, "virtualcan" for tests and the simulator).
// The bit rate of a socketcan interface is set outside the program; the
// virtual bus has none.

#include <QCanBusFrame>

#include <cstdint>
#include <memory>

#include "platform/can/CanBackend.h"

class QCanBusDevice;

namespace platform::can {

// The status bits that an error frame of the bus reports.
std::uint16_t StatusOfErrorFrame(QCanBusFrame::FrameErrors errors, const QByteArray& payload);

class QtCanBackend : public CanBackend {
 public:
  QtCanBackend();
  ~QtCanBackend() override;

  int Connect(const CanSettings& settings, CanSink& sink) override;
  bool Write(const CanMsg& frame) override;
  void Disconnect() override;

 private:
  bool WaitConnected();
  void TakeFrames();
  void OnError(int error);
  void OnState(int state);

  std::unique_ptr<QCanBusDevice> x_device;
  CanSink* x_sink = nullptr;
  bool x_connected = false;
};

}  // namespace platform::can
