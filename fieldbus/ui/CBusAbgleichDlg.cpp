/*
 * Asks what to do when two bus tables differ and returns the answer as a Choice value. Three
 * buttons set the choice and accept the dialog; other button ids are ignored by the handler.
 */
#include "fieldbus/ui/CBusAbgleichDlg.h"

#include "fieldbus/core/FieldbusConstants.h"
#include "fieldbus/ui/FieldbusUiConstants.h"
#include "platform/ui/MessageBox.h"

namespace fieldbus::ui {

CBusAbgleichDlg::CBusAbgleichDlg(QWidget* parent)
    : ResourceDialog(BmDlg::kChoice, parent), x_choice(Choice::kKeepDocument) {
  if (QWidget* hidden = control(BmCtl::kChoiceHidden)) hidden->hide();
  connect(this, &ResourceDialog::buttonClicked, this, [this](int id) {
    if (id == static_cast<int>(BmCtl::kTake))
      x_choice = Choice::kTakeController;
    else if (id == static_cast<int>(BmCtl::kSend))
      x_choice = Choice::kSendDocument;
    else if (id == static_cast<int>(BmCtl::kCompare))
      x_choice = Choice::kCompare;
    else
      return;
    accept();
  });
  centreOnScreen();
}

int CBusAbgleichDlg::choose() {
  // Reset on each run, so an earlier answer cannot carry over when the same dialog is run again.
  x_choice = Choice::kKeepDocument;
  if (platform::ui::execModal(*this) != QDialog::Accepted) return Choice::kKeepDocument;
  return x_choice;
}

}  // namespace fieldbus::ui
