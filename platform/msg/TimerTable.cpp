/*
 * Tracks periodic timers by deadline and by a generation number that is new for each arming.
 * takeDue() hands out id and generation for queuing, and deliver() later checks that pair against
 * the table. A timer stays marked as queued in between, so it cannot pile up messages.
 */
#include "platform/msg/TimerTable.h"

#include <algorithm>

namespace platform::msg {

void TimerTable::arm(TimerId id, std::uint32_t intervalMs, std::int64_t nowMs) {
  Entry& e = timers_[id];
  e.intervalMs = std::clamp(intervalMs, kTimerMinimumMs, kTimerMaximumMs);
  e.deadline = nowMs + e.intervalMs;
  // A message queued for the former arming carries the old number, so deliver() rejects it.
  e.generation = nextGeneration_++;
  e.queued = false;
}

bool TimerTable::kill(TimerId id) { return timers_.erase(id) != 0; }

std::optional<std::int64_t> TimerTable::nextDeadline() const {
  std::optional<std::int64_t> next;
  for (const auto& [id, e] : timers_) {
    if (!next || e.deadline < *next) next = e.deadline;
  }
  return next;
}

std::vector<DueTimer> TimerTable::takeDue(std::int64_t nowMs) {
  std::vector<DueTimer> due;
  for (auto& [id, e] : timers_) {
    if (e.deadline > nowMs) continue;
    // Counts from now, not from the old deadline: with interval 100 and deadline 1100, a call at
    // 1350 gives 1450 and one message. It moves even when a message is queued, or nextDeadline()
    // would stay in the past.
    e.deadline = nowMs + e.intervalMs;
    if (e.queued) continue;
    e.queued = true;
    due.push_back({id, e.generation});
  }
  return due;
}

bool TimerTable::deliver(const DueTimer& due) {
  const auto it = timers_.find(due.id);
  if (it == timers_.end() || it->second.generation != due.generation) return false;
  it->second.queued = false;
  return true;
}

}  // namespace platform::msg
