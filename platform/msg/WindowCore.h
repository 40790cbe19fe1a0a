#pragma once
// Internal: the object behind a message target. It lives on the target's
// thread (a QObject there), receives posted, sent and timer messages as Qt
// events and hands them to the target's handler. Reached from other threads
// only through the handle registry, whose lock keeps it alive while a message
// is queued to it.

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/msg/Clock.h"
#include "platform/msg/MsgTypes.h"
#include "platform/msg/TimerTable.h"

class QTimer;

namespace platform::msg::detail {

// The reply slot of a SendMessage that crossed threads.
struct SendState {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  LResult result = 0;
  void finish(LResult value);
};

class WindowCore final : public QObject, public TimerWatcher {
 public:
  WindowCore(MessageHandler handler, Clock& clock);
  ~WindowCore() override;

  Hwnd hwnd() const { return hwnd_; }
  bool onOwnThread() const;

  // Any thread; the caller holds the registry lock (withWindow).
  void queuePosted(UINT message, WParam wParam, LParam lParam);
  std::shared_ptr<SendState> queueSent(UINT message, WParam wParam, LParam lParam);
  void setTimer(TimerId id, std::uint32_t intervalMs);
  bool killTimer(TimerId id);

  // Own thread only.
  LResult dispatch(UINT message, WParam wParam, LParam lParam);
  // Unregisters the handle, stops the timers and frees the object (later,
  // when a handler of it is still running).
  void retire();

  std::optional<std::int64_t> nextDeadline() override;
  void fireDue(std::int64_t nowMs) override;

 protected:
  bool event(QEvent* e) override;

 private:
  void rescheduleSystemTimer();
  void onSystemTimer();

  Hwnd hwnd_ = Hwnd::Null;
  MessageHandler handler_;
  Clock& clock_;
  QTimer* systemTimer_ = nullptr;  // only when the clock leaves timers to Qt
  std::mutex timerMutex_;
  TimerTable timers_;
  int dispatchDepth_ = 0;
  std::atomic<bool> retired_{false};  // read by the system timer and by handlers
};

// Runs f(core) under the registry lock; false when the handle names no live
// target.
bool withWindow(Hwnd hwnd, const std::function<void(WindowCore&)>& f);

}  // namespace platform::msg::detail
