/*
 * Asks for the number of a new definition and closes with OK only for a whole number that passes
 * two checks: the fixed limits of the prompt and the range handed to the constructor. Without a
 * valid range the OK button is disabled and accept does nothing.
 */
#include "nc/ui/CRParamNrDlg.h"

#include <QLineEdit>

#include "nc/core/RParamDefConstants.h"
#include "nc/ui/NcUiConstants.h"
#include "platform/ui/UiText.h"
#include "project/model/Messages.h"

namespace nc::ui {

namespace {

QString rangeText(long smallest, long largest) {
  return platform::ui::fromCp1252(project::model::formatText(
      project::model::textById(rparam::Text::kWholeNumberRange), {smallest, largest}));
}

void warnRange(long smallest, long largest) {
  project::model::Message m;
  m.text(rparam::Text::kWholeNumberRange, {smallest, largest});
  m.icon = project::model::MessageIcon::Warning;
  project::model::showMessage(m);
}

}  // namespace

CRParamNrDlg::CRParamNrDlg(const RParamNumberRange& range, QWidget* parent)
    : ResourceDialog(RParamId::kPrompt, parent), x_range(range) {
  if (auto* edit = controlAs<QLineEdit>(RParamId::kPromptNumber)) edit->setText(QStringLiteral("0"));
  if (x_range.valid) {
    setControlText(RParamId::kPromptRange, rangeText(x_range.smallest, x_range.largest));
  } else {
    setControlText(RParamId::kPromptRange,
                   platform::ui::fromCp1252(project::model::textById(rparam::Text::kNoNumberRange)));
    if (QWidget* ok = control(1)) ok->setEnabled(false);
  }
  centreOnScreen();
}

// A number outside the range goes back to 0 and keeps the focus.
void CRParamNrDlg::accept() {
  auto* edit = controlAs<QLineEdit>(RParamId::kPromptNumber);
  if (!x_range.valid || !edit) return;
  long number = 0;
  const bool read = ReadWholeNumber(platform::ui::toCp1252(edit->text()), number);
  // x_number is set only here, so number() stays 0 until an entry has been accepted.
  if (read && number >= rparam::kPromptNumberMin && number <= rparam::kPromptNumberMax &&
      x_range.Contains(number)) {
    x_number = number;
    ResourceDialog::accept();
    return;
  }
  // The warning names the limit that was missed. If the fixed limits were 0 to 999 and the range
  // 100 to 199, then "abc" or 1000 would report 0 to 999, and 50 would report 100 to 199.
  if (!read || number < rparam::kPromptNumberMin || number > rparam::kPromptNumberMax)
    warnRange(rparam::kPromptNumberMin, rparam::kPromptNumberMax);
  else
    warnRange(x_range.smallest, x_range.largest);
  edit->setText(QStringLiteral("0"));
  edit->setFocus();
  edit->selectAll();
}

}  // namespace nc::ui
