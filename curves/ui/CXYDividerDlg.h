#pragma once
// Dialog 11001: the sampling divider, a whole number from 1 to 2147483647.

#include "platform/ui/ResourceDialog.h"

namespace curves::ui {

class CXYDividerDlg : public platform::ui::ResourceDialog {
 public:
  CXYDividerDlg(long divider, QWidget* parent = nullptr);
  long divider() const { return x_divider; }
  void accept() override;
  // Takes the edit's text; false (message shown, old value back) when it is
  // not a whole number in range.
  bool check();

 private:
  long x_divider;
  bool x_refused = false;  // the last check refused an entry
};

}  // namespace curves::ui
