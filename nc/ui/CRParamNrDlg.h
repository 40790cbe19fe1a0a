#pragma once
// Dialog 5511: the number of a new R-parameter definition (6521), a whole
// number within the range that the syntax definition allows, which the
// dialog shows (6523). Without a range it cannot be confirmed.

#include "nc/core/RParamEntries.h"
#include "platform/ui/ResourceDialog.h"

namespace nc::ui {

class CRParamNrDlg : public platform::ui::ResourceDialog {
 public:
  CRParamNrDlg(const RParamNumberRange& range, QWidget* parent = nullptr);
  long number() const { return x_number; }
  void accept() override;

 private:
  RParamNumberRange x_range;
  long x_number = 0;
};

}  // namespace nc::ui
