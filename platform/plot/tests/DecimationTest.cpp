// Min/max decimation: few points per column however many there are, spikes
// kept, order kept, gaps at NaN, pixels clamped, nothing for empty ranges.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/plot/AxisTicks.h"
#include "platform/plot/Decimation.h"

namespace platform::plot {
namespace {

ValueToPixel area(double xMin, double xMax, double yMin, double yMax) {
  return {xMin, xMax, yMin, yMax, 0, 0, 100, 100};
}

TEST(DecimationTest, ManyPointsGiveFourPerColumnAndKeepTheSpike) {
  std::vector<double> y(1'000'000, 0.0);
  y[500'123] = 10.0;  // one sample the line must still reach
  Decimation d;
  d.setTimeSeries(y, 0.5);
  const auto line = d.polyline(area(0, 500'000, -10, 10));
  EXPECT_LE(line.size(), 4u * 100 + 8);
  double top = 1e9;
  for (const auto& p : line) top = std::min(top, p.y);
  EXPECT_DOUBLE_EQ(top, 0.0);  // y = 10 is the top pixel row
  // Zoomed into the middle the spike is found through the block summaries too.
  const auto zoomed = d.polyline(area(249'000, 251'000, -10, 10));
  double zTop = 1e9;
  for (const auto& p : zoomed) zTop = std::min(zTop, p.y);
  EXPECT_DOUBLE_EQ(zTop, 0.0);
}

TEST(DecimationTest, XYPointsKeepTheirOrderAndNaNBreaksTheLine) {
  const std::vector<double> x{50, 10, 90};
  const std::vector<double> y{0, 0, 0};
  Decimation d;
  d.setXYSeries(x, y);
  const auto line = d.polyline(area(0, 100, -1, 1));
  ASSERT_EQ(line.size(), 3u);
  EXPECT_DOUBLE_EQ(line[0].x, 50);
  EXPECT_DOUBLE_EQ(line[1].x, 10);

  const std::vector<double> gap{1, std::nan(""), 1};
  d.setTimeSeries(gap, 10);
  const auto broken = d.polyline(area(0, 100, 0, 2));
  ASSERT_EQ(broken.size(), 3u);
  EXPECT_TRUE(std::isnan(broken[1].x));
}

TEST(DecimationTest, HugeValuesClampAndEmptyRangesDrawNothing) {
  const std::vector<double> y{-1.7e38, 1.7e38};
  Decimation d;
  d.setTimeSeries(y, 1);
  const auto line = d.polyline(area(0, 1, -1, 1));
  ASSERT_EQ(line.size(), 2u);
  EXPECT_DOUBLE_EQ(line[0].y, 20000.0);
  EXPECT_DOUBLE_EQ(line[1].y, -20000.0);
  EXPECT_TRUE(d.polyline(area(1, 1, -1, 1)).empty());
  EXPECT_TRUE(d.polyline(area(0, 1, 5, 5)).empty());
  d.setTimeSeries(y, 0.0);  // every point at x = 0
  EXPECT_FALSE(d.polyline(area(-1, 1, -1, 1)).empty());
}

TEST(DecimationTest, StepsFollowTheOneTwoFiveSequence) {
  EXPECT_DOUBLE_EQ(NiceStep(10, 5), 2);
  EXPECT_DOUBLE_EQ(NiceStep(10, 4), 5);
  EXPECT_DOUBLE_EQ(NiceStep(0.7, 7), 0.1);
  EXPECT_DOUBLE_EQ(NiceStep(0, 5), 0);
  const auto ticks = TickValues(-1, 3.5, 1);
  EXPECT_EQ(ticks, (std::vector<double>{-1, 0, 1, 2, 3}));
  EXPECT_TRUE(TickValues(0, 1e9, 1).empty());  // would be too many
  const AxisRange r = RangeOnSteps(0.3, 7.2, 2);
  EXPECT_DOUBLE_EQ(r.min, 0);
  EXPECT_DOUBLE_EQ(r.max, 8);
}

}  // namespace
}  // namespace platform::plot
