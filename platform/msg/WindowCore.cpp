/*
 * Implements message targets as QObjects that are found through a global handle registry. Posts,
 * cross-thread sends and due timers become Qt events, which event() unpacks on the target's thread
 * and passes to dispatch(). Timer bookkeeping sits behind a mutex of its own, since other threads
 * can arm and kill timers. With a clock that does not drive timers, a single-shot QTimer is set
 * for the earliest deadline and set again after each wake. Teardown goes through retire(), which
 * cuts the handle off before the object is freed.
 */
#include "platform/msg/WindowCore.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <unordered_map>

namespace platform::msg::detail {
namespace {

// Guards both the map and the handle counter, and is held while withWindow() runs its callback.
std::mutex g_registryMutex;
std::unordered_map<Hwnd, WindowCore*> g_windows;
std::uintptr_t g_lastHandle = 0;

QEvent::Type newEventType() { return static_cast<QEvent::Type>(QEvent::registerEventType()); }

// Registered on first use rather than during static initialisation.
QEvent::Type postedEventType() {
  static const QEvent::Type type = newEventType();
  return type;
}
QEvent::Type sentEventType() {
  static const QEvent::Type type = newEventType();
  return type;
}
QEvent::Type timerEventType() {
  static const QEvent::Type type = newEventType();
  return type;
}
QEvent::Type rescheduleEventType() {
  static const QEvent::Type type = newEventType();
  return type;
}

struct MessageEvent : QEvent {
  MessageEvent(QEvent::Type type, UINT m, WParam w, LParam l)
      : QEvent(type), message(m), wParam(w), lParam(l) {}
  UINT message;
  WParam wParam;
  LParam lParam;
};

// A SendMessage from another thread. When the target goes away before it is
// handled, Qt deletes the event unhandled and the sender gets 0.
struct SentEvent : MessageEvent {
  SentEvent(UINT m, WParam w, LParam l, std::shared_ptr<SendState> s)
      : MessageEvent(sentEventType(), m, w, l), state(std::move(s)) {}
  // Also runs after a handled send; finish() has then stored the answer already and ignores this
  // 0.
  ~SentEvent() override { state->finish(0); }
  std::shared_ptr<SendState> state;
};

struct TimerEvent : QEvent {
  explicit TimerEvent(DueTimer d) : QEvent(timerEventType()), due(d) {}
  DueTimer due;
};

Hwnd registerWindow(WindowCore* core) {
  std::lock_guard lock(g_registryMutex);
  // The counter is raised first, so the first handle is 1 and 0 stays free for Hwnd::Null.
  const Hwnd hwnd = static_cast<Hwnd>(++g_lastHandle);
  g_windows.emplace(hwnd, core);
  return hwnd;
}

void unregisterWindow(Hwnd hwnd) {
  std::lock_guard lock(g_registryMutex);
  g_windows.erase(hwnd);
}

}  // namespace

void SendState::finish(LResult value) {
  {
    std::lock_guard lock(mutex);
    // The first answer wins; later calls change nothing.
    if (finished) return;
    finished = true;
    result = value;
  }
  done.notify_all();
}

// f runs with the non-recursive registry lock held, so it must not call withWindow() again or run
// a handler. A pointer taken out of f is only good on the target's own thread.
bool withWindow(Hwnd hwnd, const std::function<void(WindowCore&)>& f) {
  std::lock_guard lock(g_registryMutex);
  const auto it = g_windows.find(hwnd);
  if (it == g_windows.end()) return false;
  f(*it->second);
  return true;
}

WindowCore::WindowCore(MessageHandler handler, Clock& clock) : handler_(std::move(handler)), clock_(clock) {
  if (clock_.drivesTimers()) {
    clock_.watch(this);
  } else {
    systemTimer_ = new QTimer(this);
    // Each wake computes the next wait afresh, because the earliest deadline can belong to a
    // different timer each time.
    systemTimer_->setSingleShot(true);
    systemTimer_->setTimerType(Qt::PreciseTimer);
    connect(systemTimer_, &QTimer::timeout, this, &WindowCore::onSystemTimer);
  }
  // Comes last because other threads can reach the object through its handle from here on.
  hwnd_ = registerWindow(this);
}

WindowCore::~WindowCore() {
  // After retire() the handle and the clock registration are already gone.
  if (!retired_) {
    unregisterWindow(hwnd_);
    if (clock_.drivesTimers()) clock_.unwatch(this);
  }
}

bool WindowCore::onOwnThread() const { return thread() == QThread::currentThread(); }

void WindowCore::queuePosted(UINT message, WParam wParam, LParam lParam) {
  QCoreApplication::postEvent(this, new MessageEvent(postedEventType(), message, wParam, lParam));
}

std::shared_ptr<SendState> WindowCore::queueSent(UINT message, WParam wParam, LParam lParam) {
  auto state = std::make_shared<SendState>();
  // Sent messages go before posted ones, as they do on Windows.
  QCoreApplication::postEvent(this, new SentEvent(message, wParam, lParam, state), Qt::HighEventPriority);
  return state;
}

void WindowCore::setTimer(TimerId id, std::uint32_t intervalMs) {
  {
    std::lock_guard lock(timerMutex_);
    timers_.arm(id, intervalMs, clock_.nowMs());
  }
  // A clock that drives timers asks nextDeadline() itself, so nothing has to be started here.
  if (!systemTimer_) return;
  if (onOwnThread()) {
    rescheduleSystemTimer();
  } else {
    // A QTimer can only be started from its own thread, so that thread is asked to do it.
    QCoreApplication::postEvent(this, new QEvent(rescheduleEventType()), Qt::HighEventPriority);
  }
}

bool WindowCore::killTimer(TimerId id) {
  std::lock_guard lock(timerMutex_);
  // The system timer may wake once for nothing; it then re-arms itself.
  return timers_.kill(id);
}

LResult WindowCore::dispatch(UINT message, WParam wParam, LParam lParam) {
  // Events can still arrive between retire() and the deferred deletion; they end here with 0.
  if (retired_ || !handler_) return 0;
  // Counts nested handlers too, since a handler may send to its own target. retire() must not
  // delete the object while any of them is on the stack.
  ++dispatchDepth_;
  const LResult result = handler_(message, wParam, lParam);
  --dispatchDepth_;
  return result;
}

void WindowCore::retire() {
  // Goes first, so that no new message or timer can reach the object during the remaining steps.
  // It also waits for a withWindow() callback already running on another thread.
  unregisterWindow(hwnd_);
  if (clock_.drivesTimers()) clock_.unwatch(this);
  retired_ = true;
  {
    std::lock_guard lock(timerMutex_);
    timers_.clear();
  }
  // Deleting the object drops the messages still queued to it. From inside
  // one of its handlers, or from another thread, Qt deletes it later on its
  // own thread.
  if (!onOwnThread() || dispatchDepth_ > 0) {
    deleteLater();
    return;
  }
  if (systemTimer_) systemTimer_->stop();
  delete this;
}

std::optional<std::int64_t> WindowCore::nextDeadline() {
  std::lock_guard lock(timerMutex_);
  return timers_.nextDeadline();
}

void WindowCore::fireDue(std::int64_t nowMs) {
  std::lock_guard lock(timerMutex_);
  // Low priority puts WM_TIMER behind sent and posted messages that are already waiting.
  for (const DueTimer& due : timers_.takeDue(nowMs))
    QCoreApplication::postEvent(this, new TimerEvent(due), Qt::LowEventPriority);
}

bool WindowCore::event(QEvent* e) {
  const QEvent::Type type = e->type();
  if (type == postedEventType()) {
    const auto* m = static_cast<MessageEvent*>(e);
    dispatch(m->message, m->wParam, m->lParam);
    return true;
  }
  if (type == sentEventType()) {
    auto* m = static_cast<SentEvent*>(e);
    // The answer is stored before Qt deletes the event, so the sender gets it and not the
    // destructor's 0.
    m->state->finish(dispatch(m->message, m->wParam, m->lParam));
    return true;
  }
  if (type == timerEventType()) {
    const DueTimer due = static_cast<TimerEvent*>(e)->due;
    bool live = false;
    {
      // Released before dispatch(), because the handler may arm or kill timers and would lock this
      // mutex again.
      std::lock_guard lock(timerMutex_);
      live = timers_.deliver(due);
    }
    if (live) dispatch(WM_TIMER, due.id, 0);
    return true;
  }
  if (type == rescheduleEventType()) {
    rescheduleSystemTimer();
    return true;
  }
  return QObject::event(e);
}

void WindowCore::rescheduleSystemTimer() {
  // A reschedule event can still be handled after retire(), and must not start the timer again.
  if (retired_) return;
  std::optional<std::int64_t> next;
  {
    std::lock_guard lock(timerMutex_);
    next = timers_.nextDeadline();
  }
  if (!next) {
    systemTimer_->stop();
    return;
  }
  // An overdue deadline gives a wait of 0, and the upper bound keeps the value within int. If a
  // long wait is cut short, the wake finds nothing due and waits again.
  const std::int64_t wait = std::clamp<std::int64_t>(*next - clock_.nowMs(), 0, kTimerMaximumMs);
  systemTimer_->start(static_cast<int>(wait));
}

void WindowCore::onSystemTimer() {
  // Queues the due timers before the next wait is computed, since fireDue() moves their deadlines
  // forward.
  fireDue(clock_.nowMs());
  rescheduleSystemTimer();
}

}  // namespace platform::msg::detail
