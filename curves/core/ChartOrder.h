#pragma once
// The checks of the x values that the user edited in the chart: each point
// must lie strictly between its neighbours (by 0.001) and inside the curve's
// x limits. The chart hands its values in; null stands for "no chart", so
// the same rules serve a view without one.

#include <vector>

namespace curves {

class CKUDoc;

// The x and y values as the chart holds them, in point order.
struct ChartValues {
  std::vector<double> x;
  std::vector<double> y;
};

// The allowed x range of point n (from 1) from the chart's x values, both
// rounded to three decimals; 0, or -1 for n outside 1 .. count + 1.
int GetChartRange(const ChartValues& chart, double xMin, double xMax, int n, double& lo, double& hi);

// 0 in order (or no points), 1 the user let the chart values go, -1 the user
// stays to correct them, -2 no chart. A failure asks with OK and Cancel.
int CheckChartOrder(const ChartValues* chart, const CKUDoc& doc);

// Makes the x values strictly increasing by steps of 0.001; -1 (after
// telling the user) when a point was moved, 0 when none was, -2 no chart.
int RepairChartOrder(ChartValues* chart, const CKUDoc& doc);

// Chart to document: every point whose rounded values differ is set; 0, -1
// no chart, -2 when a point could not be set.
int TakeChartValues(const ChartValues* chart, CKUDoc& doc);

}  // namespace curves
