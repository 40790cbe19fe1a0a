/*
 * Supplies the local time through a replaceable global clock, with the system clock as fallback
 * while none is set.
 */
#include "project/model/Clock.h"

#include <ctime>

namespace project::model {
namespace {

class SystemClock : public Clock {
 public:
  bool now(LocalTime& out) const override { return toLocalTime(std::time(nullptr), out); }
};

SystemClock g_system;
Clock* g_clock = nullptr;

}  // namespace

Clock* setClock(Clock* clock) {
  // Only the pointer is kept, so the caller's clock must outlive its use here.
  Clock* old = g_clock;
  g_clock = clock;
  return old;
}

const Clock& currentClock() { return g_clock ? *g_clock : g_system; }

bool toLocalTime(long long secondsSinceEpoch, LocalTime& out) {
  const std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm tm{};
  if (localtime_r(&t, &tm) == nullptr) return false;
  // The C library counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
  out = LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
  return true;
}

}  // namespace project::model
