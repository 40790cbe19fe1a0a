#include "viewer/core/AxisSteps.h"

#include <cmath>

#include "viewer/core/FormulaMath.h"

namespace viewer {
namespace {

// Decade of x and x's mantissa in it, kept to three decimals so that
// 1.9999999 counts as 2.
void decade(double x, double& m, double& r) {
  m = std::pow(10.0, std::floor(std::log10(x)));
  r = formula::roundHalfEven(x / m * 1000.0) / 1000.0;
}

}  // namespace

// Factors are positive; a negative input steps its magnitude and keeps the sign.
void StepUp(double& x) {
  if (x == 0.0 || !std::isfinite(x)) return;
  if (x < 0.0) {
    double magnitude = -x;
    StepDown(magnitude);
    x = -magnitude;
    return;
  }
  double m = 0.0;
  double r = 0.0;
  decade(x, m, r);
  x = r < 2.0 ? 2.0 * m : r < 5.0 ? 5.0 * m : r < 10.0 ? 10.0 * m : 20.0 * m;
}

void StepDown(double& x) {
  if (x == 0.0 || !std::isfinite(x)) return;
  if (x < 0.0) {
    double magnitude = -x;
    StepUp(magnitude);
    x = -magnitude;
    return;
  }
  double m = 0.0;
  double r = 0.0;
  decade(x, m, r);
  x = r > 10.0 ? 10.0 * m : r > 5.0 ? 5.0 * m : r > 2.0 ? 2.0 * m : r > 1.0 ? m : 0.5 * m;
}

}  // namespace viewer
