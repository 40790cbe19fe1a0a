#pragma once
// Dialog 19141: the controller's bus table differs from the document's.
// One button takes the controller's table, one sends the document's, one
// compares both (the caller shows the comparison and asks again). Closing
// the dialog otherwise keeps the document's table and sends nothing.

#include "platform/ui/ResourceDialog.h"

namespace fieldbus::ui {

class CBusAbgleichDlg : public platform::ui::ResourceDialog {
 public:
  explicit CBusAbgleichDlg(QWidget* parent = nullptr);
  // Runs the dialog; a fieldbus::Choice value.
  int choose();

 private:
  int x_choice;
};

}  // namespace fieldbus::ui
