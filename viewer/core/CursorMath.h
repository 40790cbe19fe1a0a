#pragma once
// Where the chart's cursor goes: the sample nearest to an x value, and the
// keyboard steps from sample to sample and from curve to curve.

#include <span>

namespace viewer {

// 1-based number of the point nearest to x, walking the points in their
// order; 0 when there are none or x is NaN or lies outside [axisMin, axisMax]. Between
// two points the earlier wins up to and including the midpoint.
int NearestSampleAt(std::span<const double> xs, double x, double axisMin, double axisMax);
// The same for count points at x = index x interval, without an x array.
int NearestSampleAtTime(int count, double interval, double x, double axisMin, double axisMax);

struct CursorPosition {
  int index = 0;
  int curve = 0;
};

// The cursor moved by delta samples (clamped to the samples) and curveDelta
// curves (wrapping round); in XY mode (xCurve >= 0) the x curve is skipped.
CursorPosition MoveCursor(CursorPosition from, int delta, int curveDelta, int werteanzahl, int curveCount,
                          int xCurve);

}  // namespace viewer
