#include "viewer/core/CursorMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace viewer {
namespace {

// Once x lies after point i-1 and at or before point i (0-based).
int between(double x, double before, double at, int i) {
  if (x != at && x <= (before + at) / 2.0) return i;
  return i + 1;
}

int wrap(std::int64_t value, int count) { return static_cast<int>(((value % count) + count) % count); }

// NaN lies on no axis: every comparison with it is false.
bool onAxis(double x, double axisMin, double axisMax) { return x >= axisMin && x <= axisMax; }

}  // namespace

int NearestSampleAt(std::span<const double> xs, double x, double axisMin, double axisMax) {
  if (xs.empty() || !onAxis(x, axisMin, axisMax)) return 0;
  std::size_t i = 0;
  while (i < xs.size() && x > xs[i]) ++i;
  // Also where the first point is NaN, which no x lies after.
  if (i == 0) return 1;
  if (i == xs.size()) return static_cast<int>(xs.size());
  return between(x, xs[i - 1], xs[i], static_cast<int>(i));
}

int NearestSampleAtTime(int count, double interval, double x, double axisMin, double axisMax) {
  if (count <= 0 || !onAxis(x, axisMin, axisMax)) return 0;
  if (x <= 0.0) return 1;
  // Without a rising time base every point lies at or below 0.
  if (!(interval > 0.0)) return count;
  // First point at or after x: the walk's stopping place.
  const double estimate = std::ceil(x / interval);
  if (!(estimate < static_cast<double>(count))) {
    if ((count - 1) * interval < x) return count;
  }
  std::int64_t i = static_cast<std::int64_t>(std::clamp(estimate, 1.0, static_cast<double>(count - 1)));
  while (i > 1 && (i - 1) * interval >= x) --i;
  while (i < count && i * interval < x) ++i;
  if (i >= count) return count;
  return between(x, (i - 1) * interval, i * interval, static_cast<int>(i));
}

CursorPosition MoveCursor(CursorPosition from, int delta, int curveDelta, int werteanzahl, int curveCount,
                          int xCurve) {
  if (werteanzahl <= 0 || curveCount <= 0) return from;
  CursorPosition to;
  const std::int64_t index = std::int64_t{from.index} + delta;
  to.index = static_cast<int>(std::clamp<std::int64_t>(index, 0, werteanzahl - 1));
  to.curve = wrap(std::int64_t{curveCount} + curveDelta + from.curve, curveCount);
  if (xCurve >= 0 && to.curve == xCurve && curveCount > 1)
    to.curve = wrap(std::int64_t{to.curve} + (curveDelta < 0 ? -1 : 1), curveCount);
  return to;
}

}  // namespace viewer
