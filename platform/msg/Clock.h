#pragma once
// Where message targets take the time for their timers from. The system
// clock leaves the waiting to Qt's timers; a clock that drives timers itself
// (ManualClock) lets tests run a 10000 ms timeout without waiting.

#include <cstdint>
#include <optional>

namespace platform::msg {

// A message target seen by a clock that drives timers itself.
class TimerWatcher {
 public:
  virtual std::optional<std::int64_t> nextDeadline() = 0;
  // Queues WM_TIMER for every timer due at nowMs.
  virtual void fireDue(std::int64_t nowMs) = 0;

 protected:
  ~TimerWatcher() = default;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t nowMs() const = 0;
  // True when the clock fires timers itself through watch()/unwatch().
  virtual bool drivesTimers() const { return false; }
  virtual void watch(TimerWatcher*) {}
  virtual void unwatch(TimerWatcher*) {}
};

// Monotonic milliseconds; timers wait on Qt's event loop.
Clock& systemClock();
// The clock new message targets use: the system clock unless a test set
// another. The clock must outlive every target created with it.
Clock& defaultClock();
void setDefaultClock(Clock* clock);  // nullptr restores the system clock

}  // namespace platform::msg
