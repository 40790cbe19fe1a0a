#pragma once
// What a CAN device does beneath the four driver calls. A backend lives on
// the driver's worker thread: every call comes there, and it hands received
// frames and status reports to the sink from there.

#include <cstdint>

#include "platform/can/CanMsg.h"
#include "platform/can/CanSettings.h"

namespace platform::can {

class CanSink {
 public:
  virtual ~CanSink() = default;
  virtual void Frame(const CanMsg& frame) = 0;
  virtual void Status(std::uint16_t bits) = 0;
};

class CanBackend {
 public:
  virtual ~CanBackend() = default;
  // 0, CanResult::kNoDriver (the plugin is not installed) or
  // CanResult::kInitFailed (the device could not be connected).
  virtual int Connect(const CanSettings& settings, CanSink& sink) = 0;
  // True when the frame was handed to the device.
  virtual bool Write(const CanMsg& frame) = 0;
  virtual void Disconnect() = 0;
};

}  // namespace platform::can
