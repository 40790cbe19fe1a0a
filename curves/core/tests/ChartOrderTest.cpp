// The checks of the x values edited in the chart.
#include <gtest/gtest.h>

#include "curves/core/CKUDoc.h"
#include "curves/core/ChartOrder.h"
#include "curves/core/tests/CurveTestSupport.h"
#include "project/model/Messages.h"

namespace curves {
namespace {

using testing::RecordingSink;

class ChartOrderTest : public ::testing::Test {
 protected:
  ChartOrderTest() { testing::SetPoints(doc, 2, {{0, 1}, {4, 2}, {8, 3}, {10, 4}}); }
  // Declared before the document so that it is in place for messages raised while the document is
  // built.
  RecordingSink sink;
  testing::ControllerFolder ctl;
  CKUDoc doc{ctl.folder.path()};
};

TEST_F(ChartOrderTest, APointDraggedPastItsNeighbourAsks) {
  ChartValues chart{{0, 9, 8, 10}, {1, 2, 3, 4}};
  sink.answers = {project::model::kAnswerOk, project::model::kAnswerCancel};
  EXPECT_EQ(CheckChartOrder(&chart, doc), -1);
  // The neighbours stand at 0 and 8 and the range keeps 0.001 away from both, giving 0.001 to
  // 7.999, so 9 is refused. The answer OK returns -1, Cancel returns 1.
  EXPECT_EQ(sink.shown.back(), "P2 x=9.000 [0.001..7.999] K3 <14046>");
  EXPECT_EQ(CheckChartOrder(&chart, doc), 1);
  EXPECT_EQ(CheckChartOrder(nullptr, doc), -2);
  chart.x = {0, 5, 8, 10};
  EXPECT_EQ(CheckChartOrder(&chart, doc), 0);
  EXPECT_EQ(TakeChartValues(&chart, doc), 0);
  double y = 0, x = 0;
  doc.GetPoint(2, y, x);
  EXPECT_EQ(x, 5.0);
}

TEST_F(ChartOrderTest, NeighboursWithoutRoomGiveTheOtherMessage) {
  ChartValues chart{{0, 1.0, 1.0005, 1.001}, {1, 2, 3, 4}};
  double lo = 0, hi = 0;
  // Points count from 1 here. Point 3 has neighbours at 1.0 and 1.001, so the lower bound is 1.0 +
  // 0.001 and the upper 1.001 - 0.001. The bounds cross, and no value fits between them.
  ASSERT_EQ(GetChartRange(chart, 0, 10, 3, lo, hi), 0);
  EXPECT_DOUBLE_EQ(lo, 1.001);
  EXPECT_DOUBLE_EQ(hi, 1.0);
  EXPECT_EQ(GetChartRange(chart, 0, 10, 6, lo, hi), -1);
  EXPECT_EQ(CheckChartOrder(&chart, doc), -1);
  EXPECT_EQ(sink.shown.back(), "P3 eng K3 <14049>");
}

TEST_F(ChartOrderTest, RepairMakesTheXValuesStrictlyIncreasing) {
  ChartValues chart{{0, 3, 3, 2}, {1, 2, 3, 4}};
  EXPECT_EQ(RepairChartOrder(&chart, doc), -1);
  // The second 3 moves to 3.001, and the 2 must then pass that value, which gives 3.002. A second
  // run finds nothing to change.
  EXPECT_EQ(chart.x, (std::vector<double>{0, 3, 3.001, 3.002}));
  EXPECT_EQ(sink.shown.back(), "K3 repariert");
  EXPECT_EQ(RepairChartOrder(&chart, doc), 0);
  EXPECT_EQ(RepairChartOrder(nullptr, doc), -2);
}

}  // namespace
}  // namespace curves
