/*
 * Puts a two-way choice to the user and turns the result of the modal run into an Abgleich
 * constant.
 */
#include "curves/ui/CKurvenAbgleichDlg.h"

#include "curves/core/CurveConstants.h"
#include "curves/ui/CurveUiConstants.h"
#include "platform/ui/DialogHelp.h"
#include "platform/ui/MessageBox.h"

namespace curves::ui {

CKurvenAbgleichDlg::CKurvenAbgleichDlg(std::function<void()> showReport, QWidget* parent)
    : ResourceDialog(kMatchDialog, parent), x_showReport(std::move(showReport)) {
  platform::ui::installDialogHelp(*this, {kKuHelpKey, platform::ui::kDialogHelpBase + kMatchDialog});
  // The report button has its own handler because it must not end the dialog. An empty callback is
  // skipped, since calling an empty std::function throws.
  connect(this, &ResourceDialog::buttonClicked, this, [this](int id) {
    if (id == static_cast<int>(KuCtl::kReport) && x_showReport) x_showReport();
  });
  centreOnScreen();
}

int CKurvenAbgleichDlg::choose() {
  return platform::ui::execModal(*this) == QDialog::Accepted ? Abgleich::kSend : Abgleich::kTakeOver;
}

}  // namespace curves::ui
