/*
 * Shows prepared text lines in a list, with the caption given by the caller. The lines arrive in
 * code page 1252 and are converted one by one, in order, so a row number equals the index in the
 * vector.
 */
#include "curves/ui/CKurvenVergleichDlg.h"

#include <QFontDatabase>
#include <QListWidget>

#include "curves/ui/CurveUiConstants.h"
#include "platform/ui/DialogHelp.h"
#include "platform/ui/UiText.h"

namespace curves::ui {

CKurvenVergleichDlg::CKurvenVergleichDlg(const QString& caption, const std::vector<std::string>& lines,
                                         int selection, QWidget* parent)
    : ResourceDialog(kReportDialog, parent) {
  platform::ui::installDialogHelp(*this, {kKuHelpKey, platform::ui::kDialogHelpBase + kReportDialog});
  if (auto* list = controlAs<QListWidget>(KuCtl::kReportList)) {
    // The columns are aligned with blanks: a fixed font keeps them aligned.
    list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    for (const auto& line : lines) list->addItem(platform::ui::fromCp1252(line));
    // The selection must name an existing row: with three lines, 0 to 2 select one, while -1 or 3
    // leaves the selection alone. An empty report selects nothing.
    if (selection >= 0 && selection < list->count()) list->setCurrentRow(selection);
  }
  setWindowTitle(caption);
  centreOnScreen();
}

}  // namespace curves::ui
