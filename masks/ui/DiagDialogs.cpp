/*
 * Fills, places and reads three small resource dialogs. Controls are looked up by id and may be
 * absent, so each lookup is checked before use.
 */
#include "masks/ui/DiagDialogs.h"

#include <QCheckBox>
#include <QLineEdit>

#include "masks/core/DiagConstants.h"
#include "masks/core/DiagFields.h"
#include "platform/ui/DialogHelp.h"
#include "platform/ui/UiText.h"

namespace masks::ui {

using namespace masks::diag;

CDgFensterDlg::CDgFensterDlg(QWidget* parent) : ResourceDialog(DiagDialog::kWindows, parent) {
  centreOnScreen();
  platform::ui::installDialogHelp(*this,
                                  {kDiagHelpKey, platform::ui::kDialogHelpBase + DiagDialog::kWindows});
  for (int id : {DiagDialog::kWindowsParams, DiagDialog::kWindowsFlags}) {
    if (auto* box = controlAs<QCheckBox>(id)) box->setChecked(true);
  }
}

int CDgFensterDlg::choice() const {
  int bits = 0;
  // A missing box counts as unchecked. Both boxes checked give 3, none gives 0.
  if (auto* p = controlAs<QCheckBox>(DiagDialog::kWindowsParams); p && p->isChecked()) bits |= 1;
  if (auto* e = controlAs<QCheckBox>(DiagDialog::kWindowsFlags); e && e->isChecked()) bits |= 2;
  return bits;
}

CWarteDlg::CWarteDlg(int textId, QWidget* parent) : ResourceDialog(DiagDialog::kWait, parent) {
  centreOnScreen();
  setControlText(DiagDialog::kWaitText, platform::ui::resString(static_cast<std::uint32_t>(textId)));
  setWindowFlag(Qt::WindowCloseButtonHint, false);
}

CWertEingabeDlg::CWertEingabeDlg(QPoint rightTop, int lineHeight, QWidget* parent)
    : ResourceDialog(DiagDialog::kValueEntry, parent) {
  const QSize s = size();
  // Half the surplus height goes above the line: a box 40 high on a line of 16 starts 12 pixels
  // above it.
  move(rightTop.x() - s.width(), rightTop.y() - (s.height() - lineHeight) / 2);
}

void CWertEingabeDlg::accept() {
  auto* edit = controlAs<QLineEdit>(DiagDialog::kValueEntryEdit);
  // Text that does not parse as one whole number, or a missing edit field, leaves the dialog open,
  // so value() is meaningful only after Accepted.
  if (!edit || !parseWholeDouble(edit->text().toStdString(), x_value)) return;  // stays open
  QDialog::accept();
}

}  // namespace masks::ui
