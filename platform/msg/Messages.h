#pragma once
// PostMessage, SendMessage, SetTimer and KillTimer on message targets
// (MessageWindow), by handle, from any thread. A message to a handle whose
// target is gone is dropped.

#include <cstdint>

#include "platform/msg/MsgTypes.h"

namespace platform::msg {

// Queues the message to the target's thread; messages from one thread arrive
// in the order posted. False when the handle names no target.
bool PostMessage(Hwnd hwnd, UINT message, WParam wParam, LParam lParam);

// Runs the target's handler and returns its result: at once on the target's
// own thread, otherwise on the target's thread while the caller waits. 0 when
// the handle names no target or the target goes away before it answers.
// A target thread that is itself waiting in SendMessage on the caller's
// thread never answers: do not send in a circle.
LResult SendMessage(Hwnd hwnd, UINT message, WParam wParam, LParam lParam);

// Starts timer `id` of the target, or restarts it with the new interval
// (clamped to kTimerMinimumMs .. kTimerMaximumMs): WM_TIMER with wParam = id
// arrives every interval until KillTimer. False when the handle names no target.
bool SetTimer(Hwnd hwnd, TimerId id, std::uint32_t intervalMs);
// Stops the timer; a WM_TIMER of it already queued is not delivered. False
// when there is no such timer.
bool KillTimer(Hwnd hwnd, TimerId id);

// True while the handle names a target.
bool IsWindow(Hwnd hwnd);

}  // namespace platform::msg
