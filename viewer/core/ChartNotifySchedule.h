#pragma once
// When the charts hear of blocks of values that automation clients store.
// Telling a chart makes it recompute every displayed value, which takes a
// good part of a second for millions of samples, so it is not done per
// block: the charts are told once the client pauses (pause), and while a
// client keeps sending, at the longest every refresh, or every workFactor
// times what telling them took the last time, whichever is longer. A long
// fill then shows its progress, and the charts take at most about
// 1 / (workFactor + 1) of its time.

#include <cstdint>
#include <optional>

namespace viewer {

class ChartNotifySchedule {
 public:
  ChartNotifySchedule(std::int64_t pauseMs, std::int64_t refreshMs, int workFactor);

  // A block was stored at nowMs (a steady clock); the time to wait before
  // the charts are told, counted from now.
  std::int64_t BlockStored(std::int64_t nowMs);
  // The charts were told; it took costMs.
  void Notified(std::int64_t costMs);

 private:
  std::int64_t x_pauseMs;
  std::int64_t x_refreshMs;
  int x_workFactor;
  std::optional<std::int64_t> x_firstPendingMs;  // the first block the charts have not heard of
  std::int64_t x_lastCostMs = 0;
};

}  // namespace viewer
