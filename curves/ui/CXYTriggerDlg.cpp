/*
 * Edits a copy of the trigger values, in one of two forms chosen by x_values.level. With a level,
 * the unit and level fields are shown and checked; without one they are hidden and only the mode
 * and the post-trigger share remain. Each edit is checked when it loses the focus, and accept()
 * checks again. Both checks share x_refused, which tells accept() that an entry has just been
 * turned down.
 */
#include "curves/ui/CXYTriggerDlg.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <utility>

#include "curves/core/RecordingConstants.h"
#include "curves/ui/FocusOut.h"
#include "curves/ui/XyUiConstants.h"
#include "platform/text/Text.h"
#include "platform/ui/UiText.h"
#include "project/model/Messages.h"

namespace curves::ui {

using project::model::Message;

namespace {

// A whole, non-empty number.
bool wholeNumber(const QString& text, double& value) {
  // "Whole" means that the scan must use up the entire text, not that decimals are barred: "12.5"
  // passes, "12.5x" and an empty field do not.
  const std::string t = text.trimmed().toStdString();
  std::size_t used = 0;
  return !t.empty() && platform::text::scanDouble(t, value, &used) && used == t.size();
}

}  // namespace

CXYTriggerDlg::CXYTriggerDlg(const XyTriggerValues& values, QWidget* parent)
    : ResourceDialog(XyDlg::kTrigger, parent), x_values(values) {
  setControlText(XyCtl::kChannelName, platform::ui::fromCp1252(x_values.channelName));
  if (auto* combo = controlAs<QComboBox>(XyCtl::kMode)) {
    // The two mode texts of each form have consecutive ids, so first + 1 is the second entry.
    const int first = x_values.level ? XyText::kModeLevelAbove : XyText::kModeEdgeRising;
    combo->addItem(platform::ui::resString(first));
    combo->addItem(platform::ui::resString(first + 1));
    // List positions 0 and 1 stand for modes 2 and 3 with a level and for modes 0 and 1 without.
    // Mode 3 thus selects position 1, and the handler below turns position 1 back into 1 + 2 = 3.
    combo->setCurrentIndex(x_values.level ? (x_values.mode == 2 ? 0 : 1) : (x_values.mode != 0 ? 1 : 0));
    connect(combo, &QComboBox::currentIndexChanged, this,
            [this](int index) { x_values.mode = index + (x_values.level ? 2 : 0); });
  }
  if (x_values.level) {
    setControlText(XyCtl::kUnit, platform::ui::fromCp1252(x_values.unit));
    setControlText(XyCtl::kLevel, levelText());
    if (auto* edit = controlAs<QLineEdit>(XyCtl::kLevel)) new FocusOut(edit, [this] { checkLevel(); });
  } else {
    for (std::uint32_t id : {XyCtl::kLevelLabel, XyCtl::kLevel, XyCtl::kUnit})
      if (QWidget* w = control(id)) w->hide();
  }
  setControlText(XyCtl::kPostTrigger, postText());
  if (auto* edit = controlAs<QLineEdit>(XyCtl::kPostTrigger))
    new FocusOut(edit, [this] { checkPostTrigger(); });
  centreOnScreen();
}

// Digits and decimals "not applicable" are shown as 1 and 0, as the take-over
// of a recording reads them.
QString CXYTriggerDlg::levelText() const {
  const unsigned digits = x_values.digits == kXyNotApplicable ? kXyDefaultDigits : x_values.digits;
  const unsigned decimals = x_values.decimals == kXyNotApplicable ? kXyDefaultDecimals : x_values.decimals;
  // The width is one more than the digit count, and zeros fill it from the left. With 4 digits, 1
  // decimal and both caps out of reach, 12.5 is written as "012.5".
  const int width = std::min(static_cast<int>(digits) + 1, kXyMaxLevelWidth);
  const int precision = std::min(static_cast<int>(decimals), kXyMaxLevelDecimals);
  return QString::fromStdString(platform::text::format("%0*.*f", width, precision, x_values.triggerLevel));
}

QString CXYTriggerDlg::postText() const {
  return QString::fromStdString(platform::text::format("%4.1f", x_values.postTrigger));
}

bool CXYTriggerDlg::checkLevel() {
  auto* edit = controlAs<QLineEdit>(XyCtl::kLevel);
  // Without a level there is nothing to check, so accept() can go on to the post-trigger entry.
  if (!edit || !x_values.level) return true;
  double v = 0;
  if (wholeNumber(edit->text(), v)) {
    x_values.triggerLevel = v;
    x_refused = false;
    return true;
  }
  x_refused = true;
  project::model::showMessage(Message().text(XyText::kInvalidEntry));
  edit->setText(levelText());
  edit->setFocus();
  return false;
}

bool CXYTriggerDlg::checkPostTrigger() {
  auto* edit = controlAs<QLineEdit>(XyCtl::kPostTrigger);
  if (!edit) return true;
  double v = 0;
  // Both ends of the range are accepted. A refused entry leaves x_values.postTrigger untouched,
  // and postText() then restores the edit from it.
  if (wholeNumber(edit->text(), v) && v >= 0.0 && v <= kXyMaxPostTriggerPercent) {
    x_values.postTrigger = v;
    x_refused = false;
    return true;
  }
  x_refused = true;
  project::model::showMessage(Message()
                                  .text(XyText::kInvalidEntry)
                                  .literal("\n")
                                  .text(XyText::kRangeFrom)
                                  .literal(platform::text::format(" %4.1f ", 0.0))
                                  .text(XyText::kRangeTo)
                                  .literal(platform::text::format(" %4.1f", kXyMaxPostTriggerPercent)));
  edit->setText(postText());
  edit->setFocus();
  return false;
}

// A refusal when the focus left an entry for OK keeps the dialog open.
void CXYTriggerDlg::accept() {
  // The refused edit already shows its old value again, which would pass the checks below.
  // Returning here lets the user see the restored entry before confirming it.
  if (std::exchange(x_refused, false)) return;
  // The post-trigger entry is checked only once the level has passed, so one press brings up at
  // most one message.
  if (checkLevel() && checkPostTrigger()) ResourceDialog::accept();
}

}  // namespace curves::ui
