/*
 * Runs timers on simulated time. Targets register as watchers, and advance() repeatedly takes
 * their earliest deadline, moves the time there and has them queue what is due. One mutex guards
 * the watcher list; the time is atomic, so a handler can read it without that lock.
 */
#include "platform/msg/ManualClock.h"

#include <QCoreApplication>

#include <algorithm>
#include <optional>

namespace platform::msg {

void ManualClock::watch(TimerWatcher* watcher) {
  std::lock_guard lock(mutex_);
  watchers_.push_back(watcher);
}

void ManualClock::unwatch(TimerWatcher* watcher) {
  std::lock_guard lock(mutex_);
  // The list holds raw pointers, so a target must be removed before it is freed. The lock makes
  // removal wait until advance() has finished calling the watchers.
  watchers_.erase(std::remove(watchers_.begin(), watchers_.end(), watcher), watchers_.end());
}

std::optional<std::int64_t> ManualClock::nextDeadline() {
  std::lock_guard lock(mutex_);
  std::optional<std::int64_t> next;
  for (TimerWatcher* w : watchers_) {
    const auto deadline = w->nextDeadline();
    if (deadline && (!next || *deadline < *next)) next = deadline;
  }
  return next;
}

void ManualClock::advance(std::int64_t ms) {
  // A negative ms counts as 0, so time never runs backwards.
  const std::int64_t target = now_.load() + std::max<std::int64_t>(ms, 0);
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      std::optional<std::int64_t> next;
      for (TimerWatcher* w : watchers_) {
        const auto deadline = w->nextDeadline();
        if (deadline && (!next || *deadline < *next)) next = deadline;
      }
      if (!next || *next > target) {
        now_.store(target);
        break;
      }
      // An overdue deadline fires at the present time instead of pulling the clock back.
      now_.store(std::max(now_.load(), *next));
      for (TimerWatcher* w : watchers_) w->fireDue(now_.load());
    }
    // Outside the lock: handlers arm and kill timers, which asks this clock.
    QCoreApplication::sendPostedEvents();
  }
  QCoreApplication::sendPostedEvents();
}

}  // namespace platform::msg
