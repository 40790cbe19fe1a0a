/*
 * Keeps a working copy of a curve's parameters and changes a value only when it fits the limits of
 * the definition and the value at the other end of its range. A refused entry shows the allowed
 * range, leaves the copy as it was and returns false. Changing an axis type also adjusts what
 * depends on it, the scale and for x the lower limit, through the same set-up steps that the
 * constructor runs.
 */
#include "curves/core/CurveParameterRules.h"

#include "curves/core/CurveConstants.h"
#include "platform/text/Text.h"
#include "project/model/Messages.h"

namespace curves {

namespace {

using project::model::textById;

void refuse(const std::string& range) {
  project::model::showMessage(project::model::Message().literal(range));
}

}  // namespace

// The format is used for both numbers, so it must take exactly one double: "%10.2lf" becomes
// "%10.2lf%s%10.2lf".
std::string RangeText(double lo, double hi, const char* fmt) {
  const std::string pattern = std::string(fmt) + "%s" + fmt;
  return textById(KuText::kRangeFrom) +
         platform::text::format(pattern.c_str(), lo, textById(KuText::kRangeTo).c_str(), hi);
}

CurveParameterRules::CurveParameterRules(const KuDefinition& def, const CurveParameters& initial,
                                         int minPoints, int maxPoints)
    : x_def(def),
      x_values(initial),
      x_shownYScale(initial.yUmrech),
      x_lowerX(initial.xTyp == 3 ? def.xMin : 0.0),
      x_minPoints(minPoints),
      x_maxPoints(maxPoints) {
  SetUpXType();
  SetUpYType();
}

// At least three points must be free. With a maximum of 400, 397 used points leave 3 and give the
// range 2 to 3, while 398 leave 2 and give 0 to 0 and false.
bool CurveParameterRules::DefinePointRange(const KuDefinition& def, int totalPoints, int& minPoints,
                                           int& maxPoints) {
  const int free = def.MaxKurvenPunkte - totalPoints;
  minPoints = free > 2 ? 2 : 0;
  maxPoints = free > 2 ? free : 0;
  return free > 2;
}

// A strict end refuses the limit itself, although the message shows that limit as the end of the
// range.
bool CurveParameterRules::Within(double v, double lo, double hi, bool loStrict, bool hiStrict) const {
  const bool aboveLo = loStrict ? v > lo : v >= lo;
  const bool belowHi = hiStrict ? v < hi : v <= hi;
  if (aboveLo && belowHi) return true;
  refuse(RangeText(lo, hi, "%10.2lf"));
  return false;
}

bool CurveParameterRules::SetPointCount(long value) {
  if (value >= x_minPoints && value <= x_maxPoints) {
    x_values.pointCount = static_cast<int>(value);
    return true;
  }
  refuse(textById(KuText::kRangeFrom) +
         platform::text::format("%d%s%d", x_minPoints, textById(KuText::kRangeTo).c_str(), x_maxPoints));
  return false;
}

// The strict side here and in SetYMax keeps yMin below yMax. Moving 0 to 10 up to 20 to 30
// therefore needs the maximum first, since 20 is refused while the maximum is 10.
bool CurveParameterRules::SetYMin(double v) {
  if (!Within(v, x_def.yMin, x_values.yMax, false, true)) return false;
  x_values.yMin = v;
  return true;
}

bool CurveParameterRules::SetYMax(double v) {
  if (!Within(v, x_values.yMin, x_def.yMax, true, false)) return false;
  x_values.yMax = v;
  return true;
}

bool CurveParameterRules::SetXMin(double v) {
  if (!Within(v, x_lowerX, x_values.xMax, false, true)) return false;
  x_values.xMin = v;
  return true;
}

bool CurveParameterRules::SetXMax(double v) {
  if (!Within(v, x_values.xMin, x_def.xMax, true, false)) return false;
  x_values.xMax = v;
  return true;
}

bool CurveParameterRules::SetYScale(double v) {
  if (!Within(v, x_def.GeberAuflMin, x_def.GeberAuflMax, false, false)) return false;
  x_values.yUmrech = v;
  x_shownYScale = v;
  return true;
}

void CurveParameterRules::SetXType(int xTyp) {
  x_values.xTyp = xTyp;
  if (xTyp == 3) {
    x_lowerX = x_def.xMin;
  } else {
    x_lowerX = 0.0;
    // Leaving type 3 lifts negative ends to 0: -5 to 10 becomes 0 to 10. If both were negative
    // they become 0 and 0, and SetXMax must raise the upper end before SetXMin accepts anything.
    if (x_values.xMin < 0) x_values.xMin = 0.0;
    if (x_values.xMax < 0) x_values.xMax = 0.0;
  }
  SetUpXType();
}

void CurveParameterRules::SetYType(int yTyp) {
  x_values.yTyp = yTyp;
  SetUpYType();
}

// Digital numbers come first, then analog ones; a range whose minimum exceeds its maximum adds
// none.
std::vector<int> CurveParameterRules::EncoderNumbers() const {
  std::vector<int> out;
  for (int n = x_def.DigGeberNrMin; n <= x_def.DigGeberNrMax; ++n) out.push_back(n);
  for (int n = x_def.AnalogGeberNrMin; n <= x_def.AnalogGeberNrMax; ++n) out.push_back(n);
  return out;
}

bool CurveParameterRules::IsEncoderNumber(double v) const {
  return (v >= x_def.DigGeberNrMin && v <= x_def.DigGeberNrMax) ||
         (v >= x_def.AnalogGeberNrMin && v <= x_def.AnalogGeberNrMax);
}

void CurveParameterRules::SetUpXType() {
  // Milliseconds per unit, indexed by x type: 1 for milliseconds, 1000 for seconds, 60000 for
  // minutes.
  static const double timeScales[] = {1.0, 1000.0, 60000.0};
  if (x_values.xTyp >= 0 && x_values.xTyp <= 2) {
    x_values.xUmrech = timeScales[x_values.xTyp];
    return;
  }
  // A scale left from a time axis, such as 60000, is replaced by the first digital number unless
  // it happens to be a valid encoder number.
  if (x_values.xTyp == 3 && !IsEncoderNumber(x_values.xUmrech)) x_values.xUmrech = x_def.DigGeberNrMin;
}

void CurveParameterRules::SetUpYType() {
  // The shown scale decides, and a valid one leaves both values alone; otherwise both are set
  // together so they agree.
  if (!YEncoderShown() || IsEncoderNumber(x_shownYScale)) return;
  x_shownYScale = x_def.DigGeberNrMin;
  x_values.yUmrech = x_def.DigGeberNrMin;
}

}  // namespace curves
