/*
 * Keeps a process-wide clock pointer in an atomic, so threads can read and replace it without a
 * lock. While it is null, lookups fall back to a function-local static clock built on first use.
 */
#include "platform/msg/Clock.h"

#include <atomic>
#include <chrono>

namespace platform::msg {
namespace {

class SystemClock final : public Clock {
 public:
  std::int64_t nowMs() const override {
    using namespace std::chrono;
    // steady_clock ignores changes to the wall clock, so setting the system time does not shift
    // deadlines.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }
};

std::atomic<Clock*> g_defaultClock{nullptr};

}  // namespace

Clock& systemClock() {
  static SystemClock clock;
  return clock;
}

Clock& defaultClock() {
  Clock* clock = g_defaultClock.load();
  return clock ? *clock : systemClock();
}

void setDefaultClock(Clock* clock) { g_defaultClock.store(clock); }

}  // namespace platform::msg
