#pragma once
// The read decision dialog (1015) after a read found differences: take the
// controller's values, send the windows' values, show the differences, or
// leave them.

#include <string>

#include "platform/ui/ResourceDialog.h"

namespace masks::ui {

class CMDCompareDlg : public platform::ui::ResourceDialog {
  Q_OBJECT
 public:
  CMDCompareDlg(const std::string& caption, QWidget* parent = nullptr);
  // CompareAnswer's code of how the dialog ended.
  int Answer() const;

 private:
  int answer_ = 0;
};

}  // namespace masks::ui
