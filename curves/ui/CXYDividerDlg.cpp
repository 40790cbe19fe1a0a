/*
 * Takes a whole number from 1 to kXyMaxDivider and keeps the last accepted one in x_divider.
 * check() runs when the focus leaves the edit and again from accept(); x_refused carries a refusal
 * from the first to the second.
 */
#include "curves/ui/CXYDividerDlg.h"

#include <QLineEdit>

#include <utility>

#include "curves/core/RecordingConstants.h"
#include "curves/ui/FocusOut.h"
#include "curves/ui/XyUiConstants.h"
#include "platform/text/Text.h"
#include "project/model/Messages.h"

namespace curves::ui {

using project::model::Message;

CXYDividerDlg::CXYDividerDlg(long divider, QWidget* parent)
    : ResourceDialog(XyDlg::kDivider, parent), x_divider(divider) {
  if (auto* edit = controlAs<QLineEdit>(XyCtl::kDivider)) {
    edit->setText(QString::number(x_divider));
    new FocusOut(edit, [this] { check(); });
  }
  centreOnScreen();
}

bool CXYDividerDlg::check() {
  auto* edit = controlAs<QLineEdit>(XyCtl::kDivider);
  if (!edit) return true;
  const std::string text = edit->text().trimmed().toStdString();
  std::size_t used = 0;
  double value = 0;
  // The digit test comes first because a number scan alone could let through a sign, a decimal
  // point or an exponent: "1e3" and "2.5" are refused here. Comparing as double lets an entry too
  // large for long fail the range test before the cast.
  const bool whole = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos &&
                     platform::text::scanDouble(text, value, &used) && used == text.size();
  if (whole && value >= 1 && value <= static_cast<double>(kXyMaxDivider)) {
    x_divider = static_cast<long>(value);
    x_refused = false;
    return true;
  }
  x_refused = true;
  project::model::showMessage(Message()
                                  .text(XyText::kInvalidEntry)
                                  .literal("\n")
                                  .text(XyText::kRangeFrom)
                                  .literal(platform::text::format(" %ld ", 1L))
                                  .text(XyText::kRangeTo)
                                  .literal(platform::text::format(" %ld", kXyMaxDivider)));
  edit->setText(QString::number(x_divider));
  edit->setFocus();
  return false;
}

// A refusal when the focus left the entry for OK keeps the dialog open.
void CXYDividerDlg::accept() {
  // By now the refused text has been replaced by the old value, so a fresh check would pass and
  // close the dialog. The flag prevents that, and exchange clears it for the next press.
  if (std::exchange(x_refused, false)) return;
  if (check()) ResourceDialog::accept();
}

}  // namespace curves::ui
