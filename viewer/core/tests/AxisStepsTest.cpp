// 1-2-5 steps of factor editors.

#include <gtest/gtest.h>

#include "viewer/core/AxisSteps.h"

namespace viewer {
namespace {

// The steppers change the value in place. One between two steps goes to the next step in that
// direction, as 3 goes up to 5, and 0 stays 0.
TEST(AxisStepsTest, StepsThroughTheSequence) {
  // 1.9999999 counts as 2 and so steps on to 5; without that tolerance, rounding noise would cost
  // a keypress.
  const std::pair<double, double> up[] = {{1, 2},      {2, 5}, {5, 10},        {3, 5},   {7, 10},
                                          {0.15, 0.2}, {0, 0}, {1.9999999, 5}, {20, 50}, {0.001, 0.002}};
  for (auto [in, out] : up) {
    double x = in;
    StepUp(x);
    EXPECT_DOUBLE_EQ(x, out) << in;
  }
  const std::pair<double, double> down[] = {{10, 5},  {5, 2}, {2, 1},     {1, 0.5}, {7, 5},
                                            {1.5, 1}, {0, 0}, {0.2, 0.1}, {100, 50}};
  for (auto [in, out] : down) {
    double x = in;
    StepDown(x);
    EXPECT_DOUBLE_EQ(x, out) << in;
  }
  // Up means towards the larger number, so a negative value shrinks in size: -2 goes to -1, not to
  // -5.
  double negative = -2;
  StepUp(negative);
  EXPECT_DOUBLE_EQ(negative, -1);
}

}  // namespace
}  // namespace viewer
