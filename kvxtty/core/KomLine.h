#pragma once
// What the transfer engine needs of a serial line: the narrow interface
// under it, so the engine's protocol logic does no I/O of its own.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/msg/MsgTypes.h"

namespace kvxtty {

// The buffer a WM_SERIAL_DATA message with data points at (lParam): the
// receiver takes the bytes out, which empties it.
class ReceivedBytes {
 public:
  virtual ~ReceivedBytes() = default;
  virtual std::string take() = 0;
};

// Receives trace texts for an outside trace viewer (packet kind, text).
using KomTrace = std::function<void(std::uint32_t, const std::string&)>;

enum class NotifySlot { Receive = 0, Transmit = 1 };

class KomLine {
 public:
  virtual ~KomLine() = default;
  virtual bool IsOpen() const = 0;
  // 0 when the port is not open; -1 when the write completed (or, with the
  // transmit thread running, was handed over); otherwise an error code.
  virtual int Send(const std::uint8_t* data, std::size_t length) = 0;
  int SendText(const std::string& s) {
    return Send(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
  }
  // The previous window of that slot.
  virtual platform::msg::Hwnd SetNotifyWindow(platform::msg::Hwnd window, NotifySlot slot) = 0;
  // 0, or -1 when the mode could not be switched.
  virtual int SetTransmitThreadRunning(bool on) = 0;
};

}  // namespace kvxtty
