#pragma once
// The curve tables of the sample controller "Presse": ten curves of four
// points in milliseconds, as the sample project's curve file holds them,
// except that curve 3's second point lies at y 3.5 instead of 3.0, so that
// a connect finds the curves different.

#include "tools/kvxsim/SimState.h"

namespace tools::kvxsim {

void loadSampleCurves(SimState& state);
// Sets point `index` (from 1) of curve `number` to (x, y) in the curve's
// units; false when the curve or the point does not exist.
bool setCurvePoint(SimState& state, int number, int index, double x, double y);

}  // namespace tools::kvxsim
