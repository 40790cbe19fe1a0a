#pragma once
// A message target with a handle. It belongs to the thread that creates it,
// which must run a Qt event loop; its handler runs there for every message
// posted, sent or timed to its handle.

#include "platform/msg/Clock.h"
#include "platform/msg/Messages.h"
#include "platform/msg/MsgTypes.h"

namespace platform::msg {

namespace detail {
class WindowCore;
}

class MessageWindow {
 public:
  // Timers follow `clock` (the default clock when null), which must outlive
  // the target.
  explicit MessageWindow(MessageHandler handler, Clock* clock = nullptr);
  // The handle dies at once; messages still queued to it are dropped, and a
  // sender waiting for it gets 0. Destroyed on another thread, the object
  // behind it is freed later by the owning thread's event loop.
  ~MessageWindow();
  MessageWindow(const MessageWindow&) = delete;
  MessageWindow& operator=(const MessageWindow&) = delete;

  Hwnd hwnd() const { return hwnd_; }

  bool post(UINT message, WParam wParam, LParam lParam) {
    return PostMessage(hwnd_, message, wParam, lParam);
  }
  LResult send(UINT message, WParam wParam, LParam lParam) {
    return SendMessage(hwnd_, message, wParam, lParam);
  }
  bool setTimer(TimerId id, std::uint32_t intervalMs) { return SetTimer(hwnd_, id, intervalMs); }
  bool killTimer(TimerId id) { return KillTimer(hwnd_, id); }

 private:
  detail::WindowCore* core_;
  Hwnd hwnd_;
};

}  // namespace platform::msg
