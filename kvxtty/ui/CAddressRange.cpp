/*
 * Asks for two addresses in one dialog and checks them together when Ok is pressed. The caller
 * gets the parsed numbers from Start and End, or the typed digits from StartText and EndText to
 * put into a monitor command.
 */
#include "kvxtty/ui/CAddressRange.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include "kvxtty/core/TerminalMenuTexts.h"
#include "kvxtty/core/TerminalTexts.h"
#include "kvxtty/ui/SmallDialogs.h"
#include "platform/ui/MessageBox.h"
#include "kvxtty/ui/KvxttyUiConstants.h"

namespace kvxtty::ui {

namespace {
constexpr std::uint32_t kStartId = 1002;
constexpr std::uint32_t kEndId = 1001;
}  // namespace

CAddressRange::CAddressRange(int languageOffset, QWidget* parent)
    : ResourceDialog(kAddressRangeDialogId, parent), languageOffset_(languageOffset) {
  setObjectName("CAddressRange");
  setWindowTitle("Addressrange");
  auto* layout = new QVBoxLayout(this);
  AddLabel(*this, *layout, kRangeTextId, Text(TextId::kRangeLabel + languageOffset));
  AddLabel(*this, *layout, kFileTextId, QString());
  start_edit_ = AddLabelledEdit(*this, *layout, kStartId, "Start-address (HEX)");
  end_edit_ = AddLabelledEdit(*this, *layout, kEndId, "End-adress (HEX)");
  for (QLineEdit* e : {start_edit_, end_edit_}) e->setMaxLength(6);
  AddOkCancel(*this, *layout);
}

QString CAddressRange::StartText() const { return start_edit_->text(); }
QString CAddressRange::EndText() const { return end_edit_->text(); }

void CAddressRange::accept() {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  // Both fields must parse before they are compared. Equal addresses are refused too: 10000 to
  // 10000 fails, 10000 to 10001 passes.
  if (!ParseDialogAddress(StartText().toStdString(), start) ||
      !ParseDialogAddress(EndText().toStdString(), end) || start >= end) {
    platform::ui::messageBox(this, Text(TextId::kAddressRange + languageOffset_), platform::ui::Buttons::Ok,
                             platform::ui::Icon::Stop, kErrorCaption);
    return;
  }
  // Both results are stored together after the check, so a refused entry never leaves a new start
  // beside an old end.
  start_ = start;
  end_ = end;
  ResourceDialog::accept();
}

}  // namespace kvxtty::ui
