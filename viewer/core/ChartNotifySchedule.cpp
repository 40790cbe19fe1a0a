/*
 * Works out how long the charts may wait after each stored block; BlockStored opens a waiting
 * period and Notified closes it.
 */
#include "viewer/core/ChartNotifySchedule.h"

#include <algorithm>

namespace viewer {

ChartNotifySchedule::ChartNotifySchedule(std::int64_t pauseMs, std::int64_t refreshMs, int workFactor)
    : x_pauseMs(pauseMs), x_refreshMs(refreshMs), x_workFactor(workFactor) {}

std::int64_t ChartNotifySchedule::BlockStored(std::int64_t nowMs) {
  if (!x_firstPendingMs) x_firstPendingMs = nowMs;
  const std::int64_t longest = std::max(x_refreshMs, x_workFactor * x_lastCostMs);
  // Pause 200, longest 2000, first block at 0: a block at 1900 is due at 2000, not 2100.
  const std::int64_t due = std::min(nowMs + x_pauseMs, *x_firstPendingMs + longest);
  return std::max<std::int64_t>(0, due - nowMs);
}

void ChartNotifySchedule::Notified(std::int64_t costMs) {
  x_firstPendingMs.reset();
  x_lastCostMs = std::max<std::int64_t>(0, costMs);
}

}  // namespace viewer
