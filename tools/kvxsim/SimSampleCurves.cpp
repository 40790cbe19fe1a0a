/*
 * Fills the state with curve tables held as scaled integers and lets a caller move single points
 * afterwards. Loading scales by 1000, which matches SimCurve's default exponents of 3;
 * setCurvePoint() reads the exponents from the curve itself.
 */
#include "tools/kvxsim/SimSampleCurves.h"

#include <cmath>

#include "tools/kvxsim/SimPayload.h"

namespace tools::kvxsim {

namespace {

constexpr double kMilli = 1000.0;  // values travel x 10^3

std::int32_t raw(double v) { return static_cast<std::int32_t>(std::lround(v * kMilli)); }

}  // namespace

void loadSampleCurves(SimState& state) {
  for (int k = 1; k <= kSimCurveTables; ++k) {
    SimCurve c;
    c.countField = 4;
    // putBe appends to this one byte, so the scale is five bytes long: 00 00 00 03 E8.
    c.yScale = std::string(1, '\0');
    putBe(c.yScale, static_cast<std::uint32_t>(raw(1.0)), 4);  // y resolution 1.0
    const double y2 = k == 3 ? 3.5 : k;
    // Curve 2 rises to y 2 and 4, then falls to 1, stored as 2000, 4000 and 1000.
    c.points = {{raw(0), raw(0)}, {raw(100), raw(y2)}, {raw(200), raw(2.0 * k)}, {raw(400), raw(k / 2.0)}};
    state.curves[k] = c;
  }
}

bool setCurvePoint(SimState& state, int number, int index, double x, double y) {
  const auto it = state.curves.find(number);
  if (it == state.curves.end() || index < 1 || index > static_cast<int>(it->second.points.size()))
    return false;
  const double xf = std::pow(10.0, it->second.xExp), yf = std::pow(10.0, it->second.yExp);
  it->second.points[static_cast<std::size_t>(index - 1)] = {static_cast<std::int32_t>(std::lround(x * xf)),
                                                            static_cast<std::int32_t>(std::lround(y * yf))};
  return true;
}

}  // namespace tools::kvxsim
