#pragma once
// The rules of the curve parameter dialog (define a curve, edit its
// parameters), apart from its widgets: the allowed range of each value, the
// set-up of the x and y types with their scales and encoder numbers, and the
// point-count range of a new curve. A refused value is reported at once and
// the last valid value stays.

#include <string>
#include <vector>

#include "curves/core/KuDefinition.h"

namespace curves {

struct CurveParameters {
  int pointCount = 2;
  int xTyp = 0;
  double xUmrech = 1.0;
  double xMin = 0.0;
  double xMax = 10.0;
  int yTyp = 0;
  double yUmrech = 1.0;
  double yMin = 0.0;
  double yMax = 10.0;
  int eeprom = 0;
};

class CurveParameterRules {
 public:
  CurveParameterRules(const KuDefinition& def, const CurveParameters& initial, int minPoints = 0,
                      int maxPoints = 0);

  // Point-count range of a new curve: 2 .. free when more than two points are
  // free, else none (define is refused then).
  static bool DefinePointRange(const KuDefinition& def, int totalPoints, int& minPoints, int& maxPoints);

  // Each returns true when the value is taken; otherwise it shows the range.
  bool SetPointCount(long value);
  bool SetYMin(double value);
  bool SetYMax(double value);
  bool SetXMin(double value);
  bool SetXMax(double value);
  bool SetYScale(double value);
  // Combo changes.
  void SetXType(int xTyp);
  void SetYType(int yTyp);
  void SetXEncoder(int number) { x_values.xUmrech = number; }
  void SetYEncoder(int number) { x_values.yUmrech = number; }
  void SetEeprom(int eeprom) { x_values.eeprom = eeprom; }

  // Digital encoder numbers, then the analog ones.
  std::vector<int> EncoderNumbers() const;
  bool IsEncoderNumber(double value) const;
  bool XEncoderShown() const { return x_values.xTyp == 3; }
  bool YEncoderShown() const { return x_values.yTyp == 1 || x_values.yTyp == 2; }
  bool EepromShown() const { return x_def.EEPROM != 0; }

  const CurveParameters& Values() const { return x_values; }
  double ShownYScale() const { return x_shownYScale; }
  double LowerXLimit() const { return x_lowerX; }
  int MinPoints() const { return x_minPoints; }
  int MaxPoints() const { return x_maxPoints; }

 private:
  void SetUpXType();
  void SetUpYType();
  bool Within(double value, double lo, double hi, bool loStrict, bool hiStrict) const;

  KuDefinition x_def;
  CurveParameters x_values;
  double x_shownYScale;
  double x_lowerX;
  int x_minPoints;
  int x_maxPoints;
};

// "<14001>lo<14002>hi" in the dialog's number format; 14020 when lo = hi.
std::string RangeText(double lo, double hi, const char* numberFormat);

}  // namespace curves
