#pragma once
// Factor and range arithmetic of the chart's norming: factors from the 1-2-5
// sequence that fit a curve into an axis range, and the padding of a range.
// A displayed value is (value + Offset) x Faktor.

#include <optional>
#include <vector>

namespace viewer {

class TKurve;
class TKurven;

struct MinMax {
  double min = 0.0;
  double max = 0.0;
};

// The largest 1-2-5 value not above target / extent; none when extent or
// target is 0 or the ratio is not positive.
std::optional<double> StepFactor(double target, double extent);

// Minimum and maximum of the curve's values (Faktor not applied) from sample
// first to last inclusive; last 0 means the last sample. With withOffset the
// curve's Offset is added. Samples whose formula fails are left out; 0 and 0
// when no sample counts.
MinMax CurveMinMax(TKurve& kurve, int first, int last, bool withOffset);

// The 1-2-5 factor that fits the curve between the axis limits; 1 when none fits.
double FitFactor(TKurve& kurve, bool keepZero, double axisMin, double axisMax);

// 10 per cent padding on each side; with keepZero the range includes 0 and
// the smaller side is at least 30 per cent of the larger.
MinMax PadRange(double min, double max, bool keepZero);

struct AutoNormResult {
  MinMax yAxis;
  std::vector<double> faktoren;  // one per curve; the current curve's is 1
};

// Factors that fit every curve into the padded range of the current curve
// (with byUnit, of all curves of its unit; each other unit group ends with
// its smallest factor). None without curves.
std::optional<AutoNormResult> AutoNormFactors(TKurven& set, bool keepZero, bool byUnit);

// The y axis shifted so that it contains zero, keeping its span: a positive
// range starts at -0.3 x span / 1.3, a negative one ends at 0.3 x span / 1.3.
MinMax ShiftToIncludeZero(MinMax axis);

// The y range that a curve's series covers with its Offset and Faktor.
MinMax SeriesRange(TKurve& kurve);

// The Offset that puts the middle of [min, max] x factor at middle.
double CenteringOffset(MinMax range, double factor, double middle);

}  // namespace viewer
