#pragma once
// Dialog 13006: shift the shown curve by a y offset from -10 to 10.

#include "platform/ui/ResourceDialog.h"

namespace curves::ui {

class CKurveVerschiebenDlg : public platform::ui::ResourceDialog {
 public:
  CKurveVerschiebenDlg(int curveNumber, QWidget* parent = nullptr);
  double value() const { return x_value; }
  void accept() override;

 private:
  void check();
  double x_value = 0.0;
};

}  // namespace curves::ui
