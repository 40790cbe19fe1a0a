/*
 * Shows the program and project versions and lets the id of the pressed upgrade button serve as
 * the dialog's result, which run passes on.
 */
#include "tarvos32/ui/CVersionFrageDlg.h"

#include "platform/ui/MessageBox.h"
#include "tarvos32/ui/ShellIds.h"

namespace tarvos32::ui {

CVersionFrageDlg::CVersionFrageDlg(QWidget* parent, const std::string& program, const std::string& project)
    : ResourceDialog(ids::kVersionDialog, parent) {
  centreOnScreen();
  setControlText(ids::kVersionProgram, QString::fromStdString(program));
  setControlText(ids::kVersionProject, QString::fromStdString(project));
  connect(this, &ResourceDialog::buttonClicked, this, [this](int id) {
    if (id == static_cast<int>(ids::kUpgradeCopy) || id == static_cast<int>(ids::kUpgradeInPlace)) done(id);
  });
}

int CVersionFrageDlg::run() {
  int result = platform::ui::execModal(*this);
  // Qt reports a rejected dialog as 0; callers get 2 for cancel.
  return result == QDialog::Rejected ? 2 : result;
}

}  // namespace tarvos32::ui
