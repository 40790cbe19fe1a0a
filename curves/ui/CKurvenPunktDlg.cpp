/*
 * Shows one curve point through x_editor and passes entries and button presses to it. The edits
 * hand over their text when they lose the focus; the buttons insert, delete or apply. After each
 * of these showValues() rewrites the three fields from the editor, so the display follows what the
 * editor holds, not what was typed.
 */
#include "curves/ui/CKurvenPunktDlg.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

#include "curves/ui/CurveUiConstants.h"
#include "curves/ui/FocusOut.h"
#include "platform/text/Text.h"

namespace curves::ui {

CKurvenPunktDlg::CKurvenPunktDlg(CKUDoc& doc, std::function<void()> changed, QWidget* parent)
    : ResourceDialog(13001, parent), x_editor(doc), x_changed(std::move(changed)) {
  if (auto* number = controlAs<QLineEdit>(KuCtl::kPointNumber))
    new FocusOut(number, [this, number] {
      bool ok = false;
      const long n = number->text().trimmed().toLong(&ok);
      // Text that is not a number reaches the editor as -1. showValues then replaces it with the
      // number the editor holds.
      x_editor.EnterNumber(ok ? n : -1);
      showValues();
    });
  if (auto* y = controlAs<QLineEdit>(KuCtl::kPointY))
    new FocusOut(y, [this] {
      x_editor.EnterY(fieldValue(KuCtl::kPointY, x_editor.Y()));
      showValues();
    });
  if (auto* x = controlAs<QLineEdit>(KuCtl::kPointX))
    new FocusOut(x, [this] {
      x_editor.EnterX(fieldValue(KuCtl::kPointX, x_editor.X()));
      showValues();
    });
  connect(this, &ResourceDialog::buttonClicked, this, &CKurvenPunktDlg::onButton);
  showValues();
  // Centred across, a little above the middle.
  centreOnScreen();
  // x() and y() are the window position here; the edits of the same names exist only inside their
  // if statements above.
  move(x(), y() - kPointEditorLiftPx);
}

double CKurvenPunktDlg::fieldValue(std::uint32_t id, double fallback) const {
  auto* edit = controlAs<QLineEdit>(id);
  double v = fallback;
  // A failed read returns the fallback itself, so nothing depends on what readNumber left in v.
  // Callers pass the editor's current value, which makes an unreadable field count as unchanged.
  if (edit && !readNumber(edit->text(), v)) return fallback;
  return v;
}

void CKurvenPunktDlg::onButton(int id) {
  bool changed = false;
  if (id == static_cast<int>(KuCtl::kInsert)) changed = x_editor.Insert();
  if (id == static_cast<int>(KuCtl::kDelete)) changed = x_editor.Delete();
  if (id == static_cast<int>(KuCtl::kApply))
    changed =
        x_editor.Apply(fieldValue(KuCtl::kPointY, x_editor.Y()), fieldValue(KuCtl::kPointX, x_editor.X()));
  showValues();
  // The callback runs only when the editor reports a change, and after the fields have been
  // refreshed.
  if (changed && x_changed) x_changed();
}

void CKurvenPunktDlg::showValues() {
  const auto set = [this](std::uint32_t id, const std::string& text) {
    if (auto* edit = controlAs<QLineEdit>(id)) edit->setText(QString::fromStdString(text));
  };
  set(KuCtl::kPointNumber, std::to_string(x_editor.Number()));
  set(KuCtl::kPointY, platform::text::format("%.3lf", x_editor.Y()));
  set(KuCtl::kPointX, platform::text::format("%.3lf", x_editor.X()));
}

}  // namespace curves::ui
