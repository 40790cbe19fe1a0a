/*
 * Chooses round steps for an axis, widens a range to them and lists the ticks. A step of 0 from
 * NiceStep is accepted by the other two: no ticks, range unchanged.
 */
#include "platform/plot/AxisTicks.h"

#include <cmath>

#include "platform/plot/PlotConstants.h"

namespace platform::plot {

double NiceStep(double span, int maxTicks) {
  if (!(span > 0.0) || !std::isfinite(span) || maxTicks < 1) return 0.0;
  const double raw = span / maxTicks;
  const double decade = std::pow(10.0, std::floor(std::log10(raw)));
  // Span 37 in at most 5 parts: raw is 7.4 and decade 1, so 10 is taken.
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    if (m * decade >= raw) return m * decade;
  }
  return 10.0 * decade;
}

std::vector<double> TickValues(double min, double max, double step) {
  std::vector<double> ticks;
  if (!(step > 0.0) || !(max > min) || !std::isfinite(max - min)) return ticks;
  if ((max - min) / step > kMaxTicksPerAxis) return ticks;
  const double first = std::ceil(min / step - 1e-9);
  for (double k = first;; k += 1.0) {
    // Multiplying instead of adding up keeps rounding errors from growing along the axis.
    const double v = k * step;
    if (v > max + step * 1e-9) break;
    ticks.push_back(std::fabs(v) < step * 1e-9 ? 0.0 : v);
  }
  return ticks;
}

AxisRange RangeOnSteps(double lo, double hi, double step) {
  if (!(step > 0.0)) return {lo, hi};
  AxisRange r{std::floor(lo / step) * step, std::ceil(hi / step) * step};
  if (r.max <= r.min) {
    r.min -= step;
    r.max += step;
  }
  return r;
}

}  // namespace platform::plot
