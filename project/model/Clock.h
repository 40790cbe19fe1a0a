#pragma once
// The local date and time that identifiers and stamps are made of. Tests
// inject a clock of their own, so nothing waits for the real one.

namespace project::model {

struct LocalTime {
  int year = 0;   // four digits
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  int hour = 0;   // 0..23
  int minute = 0;
  int second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // false when the time cannot be had.
  virtual bool now(LocalTime& out) const = 0;
};

// The system's local clock unless a test set another; returns the previous one
// (nullptr for the system clock).
Clock* setClock(Clock* clock);
const Clock& currentClock();

// Local time of a time_t as the file-stamp functions need it.
bool toLocalTime(long long secondsSinceEpoch, LocalTime& out);

}  // namespace project::model
