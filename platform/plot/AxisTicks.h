#pragma once
// Axis steps of the 1-2-5 sequence and the tick values they give. Qt-free.

#include <vector>

namespace platform::plot {

// The smallest 1-2-5 step that cuts span into at most maxTicks parts; 0 for
// an empty or non-finite span.
double NiceStep(double span, int maxTicks);

// The multiples of step within [min, max], at most kMaxTicksPerAxis + 1 of
// them; none when step is not positive or the range is inconsistent.
std::vector<double> TickValues(double min, double max, double step);

struct AxisRange {
  double min = 0.0;
  double max = 0.0;
};

// [lo, hi] widened to whole steps; a single value gets one step each way.
AxisRange RangeOnSteps(double lo, double hi, double step);

}  // namespace platform::plot
