#pragma once
// A clock for tests: time stands still until advance() moves it, and the
// timers of every target created with this clock fire in time order as it
// passes their deadlines.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/msg/Clock.h"

namespace platform::msg {

class ManualClock final : public Clock {
 public:
  explicit ManualClock(std::int64_t startMs = 0) : now_(startMs) {}

  std::int64_t nowMs() const override { return now_.load(); }
  bool drivesTimers() const override { return true; }
  void watch(TimerWatcher* watcher) override;
  void unwatch(TimerWatcher* watcher) override;

  // Moves the time forward by ms, stopping at each timer deadline on the way.
  // At each stop WM_TIMER is queued to the targets whose timers are due, and
  // the messages of targets on the calling thread are handled before time
  // moves on, so that their handlers can arm and kill timers as they would.
  void advance(std::int64_t ms);
  // The earliest deadline of a timer armed on this clock; nullopt for none.
  std::optional<std::int64_t> nextDeadline();

 private:
  std::atomic<std::int64_t> now_;
  std::mutex mutex_;
  std::vector<TimerWatcher*> watchers_;
};

}  // namespace platform::msg
