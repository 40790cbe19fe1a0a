/*
 * Asks for one number and keeps the last accepted entry in x_value, which value() returns. The
 * entry is checked when the focus leaves the edit and again in accept(). A refused entry brings a
 * range message and puts the previous number back, so x_value stays between kShiftMin and
 * kShiftMax.
 */
#include "curves/ui/CKurveVerschiebenDlg.h"

#include <QLineEdit>

#include "curves/core/CurveConstants.h"
#include "curves/core/CurveParameterRules.h"
#include "curves/ui/CurveUiConstants.h"
#include "curves/ui/FocusOut.h"
#include "platform/text/Text.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"

namespace curves::ui {

CKurveVerschiebenDlg::CKurveVerschiebenDlg(int curveNumber, QWidget* parent) : ResourceDialog(13006, parent) {
  setWindowTitle(platform::ui::fromCp1252(platform::text::fillPlaceholders(
      platform::ui::resBytes(KuText::kShiftCaption), {static_cast<long long>(curveNumber)})));
  if (auto* edit = controlAs<QLineEdit>(KuCtl::kShift)) {
    edit->setText(QString::fromStdString(platform::text::format("%10.2lf", x_value)).trimmed());
    new FocusOut(edit, [this] { check(); });
  }
  centreOnScreen();
}

void CKurveVerschiebenDlg::check() {
  auto* edit = controlAs<QLineEdit>(KuCtl::kShift);
  if (!edit) return;
  double v = 0;
  // Both limits are accepted. x_value keeps the number as typed: 1.234 is stored in full, and a
  // later refusal writes it back as 1.23.
  if (readNumber(edit->text(), v) && v >= kShiftMin && v <= kShiftMax) {
    x_value = v;
    return;
  }
  platform::ui::messageBox(this, platform::ui::fromCp1252(RangeText(kShiftMin, kShiftMax, "%10.2lf")));
  edit->setText(QString::fromStdString(platform::text::format("%10.2lf", x_value)).trimmed());
}

void CKurveVerschiebenDlg::accept() {
  check();
  ResourceDialog::accept();
}

}  // namespace curves::ui
