/*
 * Works out axis ranges and curve factors from the extremes of the curves' samples. Extremes come
 * from stored values in place where possible, otherwise from pieces or single samples. Automatic
 * norming reads the extremes of all curves first, pads the current curve's range into the axis,
 * and then fits the other curves into that axis with 1-2-5 factors. Offsets enter the extremes
 * before any factor is applied, matching a displayed value of (value + Offset) x Faktor.
 */
#include "viewer/core/Norming.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "platform/plot/Decimation.h"
#include "viewer/core/Kurve.h"
#include "viewer/core/Kurven.h"
#include "viewer/core/ParserErrors.h"
#include "viewer/core/ViewerConstants.h"

namespace viewer {
namespace {

// Values of a stored curve taken at a time when their extremes are sought.
constexpr int kMinMaxPieceValues = 2048;

// A stored curve shown as stored, read in place at the speed of memory. The
// first sample seeds the range, as in computedMinMax.
std::optional<MinMax> storedMinMax(const TKurve& kurve, int first, int last) {
  const std::span<const double> values = kurve.GespeicherteAnzeigewerte();
  // The stored values must reach index last; otherwise the caller falls back to computedMinMax.
  // The caller has already clamped first to be no greater than last.
  if (values.size() <= static_cast<std::size_t>(last)) return std::nullopt;
  MinMax mm{values[static_cast<std::size_t>(first)], values[static_cast<std::size_t>(first)]};
  platform::plot::ScanMinMax(values.data(), static_cast<std::size_t>(first) + 1,
                             static_cast<std::size_t>(last) + 1, mm.min, mm.max);
  return mm;
}

// Any other curve: a display format applied piece by piece, a formula
// sample by sample, leaving out the samples it fails on.
MinMax computedMinMax(TKurve& kurve, int first, int last) {
  bool any = false;
  MinMax mm;
  const auto take = [&](double v) {
    if (!any || v < mm.min) mm.min = v;
    if (!any || v > mm.max) mm.max = v;
    any = true;
  };
  // For samples 0 to 4999 the pieces hold 2048, 2048 and 904 values. As soon as StoredAnzeigewerte
  // refuses a piece, i stays at its start and the loop below goes on from there sample by sample.
  std::array<double, kMinMaxPieceValues> piece;
  int i = first;
  for (int count = std::min(kMinMaxPieceValues, last - i + 1);
       i <= last && kurve.StoredAnzeigewerte(i, count, piece.data());
       i += count, count = std::min(kMinMaxPieceValues, last - i + 1)) {
    for (int k = 0; k < count; ++k) take(piece[static_cast<std::size_t>(k)]);
  }
  for (; i <= last; ++i) {
    try {
      take(kurve.Anzeigewert(i));
    } catch (const EvaluationError&) {}
  }
  return mm;
}

// The 1-2-5 factor that fits a curve of these extremes between the axis limits.
double fitFactor(MinMax mm, bool keepZero, double axisMin, double axisMax) {
  // Without zero only the spans matter. With zero kept, the sides above and below it are fitted
  // separately and the smaller factor wins: for an axis of -3 to 10 and a curve of -2 to 4, the
  // top allows 2, the bottom 1, so the result is 1. A side whose ratio is not positive has no say.
  if (!keepZero) return StepFactor(axisMax - axisMin, mm.max - mm.min).value_or(1.0);
  const auto f1 = StepFactor(axisMax, mm.max);
  const auto f2 = StepFactor(axisMin, mm.min);
  if (f1 && f2) return std::min(*f1, *f2);
  if (f1) return *f1;
  return f2.value_or(1.0);
}

}  // namespace

std::optional<double> StepFactor(double target, double extent) {
  if (extent == 0.0 || target == 0.0) return std::nullopt;
  const double d = target / extent;
  if (!(d > 0.0) || !std::isfinite(d)) return std::nullopt;
  // g is the power of ten above d, which puts r between 0.1 and 1. For d = 7, g is 10 and r is
  // 0.7, giving 5; for d = 0.03, g is 0.1 and r is 0.3, giving 0.02.
  const double g = std::pow(10.0, std::floor(std::log10(d) + 1.0));
  const double r = d / g;
  if (r < 0.2) return g / 10.0;
  if (r < 0.5) return g / 5.0;
  return g / 2.0;
}

MinMax CurveMinMax(TKurve& kurve, int first, int last, bool withOffset) {
  const int n = kurve.Werteanzahl();
  // Must come before the clamps, whose upper bound n - 1 would lie below 0.
  if (n == 0) return {};
  if (last == 0) last = n - 1;
  first = std::clamp(first, 0, n - 1);
  last = std::clamp(last, first, n - 1);
  const std::optional<MinMax> stored = storedMinMax(kurve, first, last);
  MinMax mm = stored ? *stored : computedMinMax(kurve, first, last);
  if (withOffset) {
    mm.min += kurve.Offset();
    mm.max += kurve.Offset();
  }
  return mm;
}

double FitFactor(TKurve& kurve, bool keepZero, double axisMin, double axisMax) {
  // The Offset is included only when zero is kept, because it does not change a span.
  return fitFactor(CurveMinMax(kurve, 0, 0, keepZero), keepZero, axisMin, axisMax);
}

MinMax PadRange(double min, double max, bool keepZero) {
  // Extending to zero comes before the test for an empty range, so 5 to 5 becomes 0 to 5 and only
  // 0 to 0 is widened to -1 to 1.
  if (keepZero) {
    if (max < 0.0) max = 0.0;
    if (min > 0.0) min = 0.0;
  }
  if (min == max) {
    max += 1.0;
    min -= 1.0;
  }
  max += (max - min) * kRangePadShare;
  // This uses the max already padded above. With zero kept, 0 to 10 first becomes -1.1 to 11, and
  // the share for the smaller side then lowers min to -3.3.
  min -= (max - min) * kRangePadShare;
  if (keepZero) {
    if (-min < kZeroSideShare * max) min = -kZeroSideShare * max;
    if (-kZeroSideShare * min > max) max = -kZeroSideShare * min;
  }
  return {min, max};
}

namespace {

// Factors of the other curves by unit group: the current curve's unit keeps
// 1, every other group ends with the smallest factor any of its curves needs.
std::vector<double> unitFactors(TKurven& set, const std::vector<MinMax>& extremes, int current, bool keepZero,
                                MinMax range) {
  const std::string& unit = set.Kurve(current)->Einheit();
  std::vector<double> table(static_cast<std::size_t>(set.Anzahl()), 1.0);
  for (int i = 0; i < set.Anzahl(); ++i) {
    TKurve* k = set.Kurve(i);
    if (k->Einheit() == unit) continue;
    table[i] = fitFactor(extremes[static_cast<std::size_t>(i)], keepZero, range.min, range.max);
    // Earlier curves of the same unit already agree on one factor, so taking the minimum with each
    // of them leaves the whole group equal: 5, 2 and 5 end as 2, 2 and 2.
    for (int j = 0; j < i; ++j) {
      if (set.Kurve(j)->Einheit() != k->Einheit()) continue;
      table[i] = table[j] = std::min(table[i], table[j]);
    }
  }
  return table;
}

}  // namespace

std::optional<AutoNormResult> AutoNormFactors(TKurven& set, bool keepZero, bool byUnit) {
  const int current = set.AktuelleKurve();
  TKurve* cur = set.Kurve(current);
  if (!cur) return std::nullopt;
  // Every curve's extremes are needed; each curve is read once.
  std::vector<MinMax> extremes;
  for (int i = 0; i < set.Anzahl(); ++i) extremes.push_back(CurveMinMax(*set.Kurve(i), 0, 0, keepZero));
  MinMax mm = extremes[static_cast<std::size_t>(current)];
  if (byUnit) {
    for (int i = 0; i < set.Anzahl(); ++i) {
      if (i == current || set.Kurve(i)->Einheit() != cur->Einheit()) continue;
      mm.min = std::min(mm.min, extremes[static_cast<std::size_t>(i)].min);
      mm.max = std::max(mm.max, extremes[static_cast<std::size_t>(i)].max);
    }
  }
  AutoNormResult result;
  result.yAxis = PadRange(mm.min, mm.max, keepZero);
  if (byUnit) {
    result.faktoren = unitFactors(set, extremes, current, keepZero, result.yAxis);
  } else {
    for (const MinMax& curve : extremes)
      result.faktoren.push_back(fitFactor(curve, keepZero, result.yAxis.min, result.yAxis.max));
  }
  // The axis was built around the current curve, so its factor stays 1 whatever the fit gave.
  result.faktoren[static_cast<std::size_t>(current)] = 1.0;
  return result;
}

MinMax ShiftToIncludeZero(MinMax axis) {
  const double span = axis.max - axis.min;
  // A span of 13 gives 3, so a positive range becomes -3 to 10 and a negative one -10 to 3.
  const double zeroSide = kZeroSideShare * span / (1.0 + kZeroSideShare);
  if (axis.min > 0.0) return {-zeroSide, span - zeroSide};
  if (axis.max < 0.0) return {zeroSide - span, zeroSide};
  return axis;
}

MinMax SeriesRange(TKurve& kurve) {
  const MinMax mm = CurveMinMax(kurve, 0, 0, true);
  const double a = mm.min * kurve.Faktor();
  const double b = mm.max * kurve.Faktor();
  // A negative Faktor swaps the ends: 1 to 3 times -2 gives -6 to -2.
  return {std::min(a, b), std::max(a, b)};
}

double CenteringOffset(MinMax range, double factor, double middle) {
  if (factor == 0.0) return 0.0;
  // Divides by the factor because the Offset is added before scaling. For 2 to 6, factor 2 and
  // middle 10 the result is 1: the ends become 6 and 14. The range must not contain an Offset
  // already.
  return (middle - (range.max * factor + range.min * factor) / 2.0) / factor;
}

}  // namespace viewer
