#pragma once
// Dialog 13007: the controller's curves differ from the file's. OK sends the
// file's curves (Abgleich::kSend); Cancel or closing the box takes the
// controller's curves over (Abgleich::kTakeOver). Button 13142 shows the
// comparison report and leaves the dialog open.

#include <functional>

#include "platform/ui/ResourceDialog.h"

namespace curves::ui {

class CKurvenAbgleichDlg : public platform::ui::ResourceDialog {
 public:
  CKurvenAbgleichDlg(std::function<void()> showReport, QWidget* parent = nullptr);
  // Runs the dialog; the choice.
  int choose();

 private:
  std::function<void()> x_showReport;
};

}  // namespace curves::ui
