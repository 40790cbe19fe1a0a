#pragma once
// Dialog 13004: define a curve (mode 0) or edit the parameters of the shown
// one (mode 1). The rules live in CurveParameterRules; the dialog fills and
// reads its controls and checks each field when the user leaves it.

#include <memory>

#include "curves/core/CurveParameterRules.h"
#include "platform/ui/ResourceDialog.h"

class QLineEdit;

namespace curves::ui {

class CKurvenParameterDlg : public platform::ui::ResourceDialog {
 public:
  CKurvenParameterDlg(const KuDefinition& def, int mode, int curveNumber, const CurveParameters& initial,
                      int minPoints, int maxPoints, QWidget* parent = nullptr);
  const CurveParameters& values() const { return x_rules.Values(); }
  void accept() override;

 private:
  void watch(std::uint32_t id, bool (CurveParameterRules::*set)(double), double CurveParameters::*field);
  void checkPointCount();
  void setUpXType();
  void setUpYType();
  void fillEncoders(std::uint32_t id, double selected);
  void showValues();
  void setNumber(std::uint32_t id, double value, const char* format);

  CurveParameterRules x_rules;
  int x_mode;
};

}  // namespace curves::ui
