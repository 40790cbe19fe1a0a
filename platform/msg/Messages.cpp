/*
 * Turns each call on a handle into a call on the WindowCore behind it, looked up by withWindow()
 * under the registry lock. Posting and timer calls finish under that lock. Sending only picks its
 * route there and runs the handler or waits after releasing it.
 */
#include "platform/msg/Messages.h"

#include <memory>

#include "platform/msg/WindowCore.h"

namespace platform::msg {

using detail::WindowCore;

bool PostMessage(Hwnd hwnd, UINT message, WParam wParam, LParam lParam) {
  return detail::withWindow(hwnd, [&](WindowCore& core) { core.queuePosted(message, wParam, lParam); });
}

LResult SendMessage(Hwnd hwnd, UINT message, WParam wParam, LParam lParam) {
  WindowCore* own = nullptr;
  std::shared_ptr<detail::SendState> state;
  const bool found = detail::withWindow(hwnd, [&](WindowCore& core) {
    if (core.onOwnThread()) {
      own = &core;  // only this thread can destroy it, so it stays valid after the lock
    } else {
      state = core.queueSent(message, wParam, lParam);
    }
  });
  if (!found) return 0;
  // Runs outside the registry lock because the handler may itself post, send or set timers, and
  // each of these takes that non-recursive lock.
  if (own) return own->dispatch(message, wParam, lParam);
  std::unique_lock lock(state->mutex);
  // The predicate also covers an answer that arrived before the wait began.
  state->done.wait(lock, [&] { return state->finished; });
  return state->result;
}

bool SetTimer(Hwnd hwnd, TimerId id, std::uint32_t intervalMs) {
  return detail::withWindow(hwnd, [&](WindowCore& core) { core.setTimer(id, intervalMs); });
}

bool KillTimer(Hwnd hwnd, TimerId id) {
  // Stays false both for a dead handle and for an unknown timer id.
  bool killed = false;
  detail::withWindow(hwnd, [&](WindowCore& core) { killed = core.killTimer(id); });
  return killed;
}

bool IsWindow(Hwnd hwnd) {
  return detail::withWindow(hwnd, [](WindowCore&) {});
}

}  // namespace platform::msg
