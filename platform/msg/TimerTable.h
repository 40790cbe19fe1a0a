#pragma once
// The timers of one message target: id -> interval, next deadline, and
// whether a WM_TIMER for it is waiting in the queue. Pure bookkeeping, no
// locking; MessageWindow guards it.
//
// Like Windows: a timer is periodic until killed; arming an id again replaces
// it (a WM_TIMER already queued for the old arming is dropped); at most one
// WM_TIMER per timer waits in the queue, periods missed meanwhile are skipped.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/msg/MsgTypes.h"

namespace platform::msg {

struct DueTimer {
  TimerId id = 0;
  std::uint64_t generation = 0;  // which arming fired
};

class TimerTable {
 public:
  // Starts or replaces timer `id`; the interval is clamped as SetTimer does.
  void arm(TimerId id, std::uint32_t intervalMs, std::int64_t nowMs);
  bool kill(TimerId id);
  void clear() { timers_.clear(); }
  bool empty() const { return timers_.empty(); }

  std::optional<std::int64_t> nextDeadline() const;
  // Timers whose deadline has come and that have no WM_TIMER queued; each
  // is marked queued. Every due timer's next deadline moves to now + interval.
  std::vector<DueTimer> takeDue(std::int64_t nowMs);
  // A queued WM_TIMER is about to be handled: true when that arming still
  // stands (not killed, not replaced).
  bool deliver(const DueTimer& due);

 private:
  struct Entry {
    std::uint32_t intervalMs = 0;
    std::int64_t deadline = 0;
    std::uint64_t generation = 0;
    bool queued = false;
  };
  std::map<TimerId, Entry> timers_;
  std::uint64_t nextGeneration_ = 1;
};

}  // namespace platform::msg
