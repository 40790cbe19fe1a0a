// When stored blocks reach the charts: after a pause of the client, and
// during a long stream no more often than the refresh bound or the work
// bound allows.

#include <gtest/gtest.h>

#include <vector>

#include "viewer/core/ChartNotifySchedule.h"

namespace viewer {
namespace {

TEST(ChartNotifyScheduleTest, ChartsHearOfBlocksAfterAPauseAndNowAndThenDuringAStream) {
  struct Case {
    const char* name;
    std::int64_t lastCostMs;       // what telling the charts took the time before
    std::int64_t firstAt, lastAt;  // blocks stored every 150 ms from firstAt to lastAt
    std::int64_t wait;             // the wait after the last block
  } cases[] = {
      {"one block: after the pause", 0, 1000, 1000, 200},
      {"each block starts the pause again", 0, 1000, 1600, 200},
      {"a stream: at the latest a refresh after its first block", 0, 1000, 1900, 100},
      {"slow charts: four times their last cost", 500, 1000, 2800, 200},
      {"slow charts, a long stream", 500, 1000, 2950, 50},
  };
  for (const auto& c : cases) {
    ChartNotifySchedule schedule(200, 1000, 4);
    if (c.lastCostMs > 0) {
      schedule.BlockStored(0);
      schedule.Notified(c.lastCostMs);
    }
    std::int64_t wait = -1;
    for (std::int64_t at = c.firstAt; at <= c.lastAt; at += 150) wait = schedule.BlockStored(at);
    EXPECT_EQ(wait, c.wait) << c.name;
  }
}

TEST(ChartNotifyScheduleTest, AStreamStartsAfreshOnceTheChartsHeardOfIt) {
  ChartNotifySchedule schedule(200, 1000, 4);
  schedule.BlockStored(0);
  schedule.BlockStored(900);
  schedule.Notified(10);
  EXPECT_EQ(schedule.BlockStored(1000), 200);
  EXPECT_EQ(schedule.BlockStored(1900), 100) << "a refresh after the block at 1000, not at 0";
}

}  // namespace
}  // namespace viewer
