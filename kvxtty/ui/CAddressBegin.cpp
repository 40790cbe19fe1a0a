/*
 * Shows the permitted range and the chosen file above one edit field. Ok runs accept, which parses
 * the field and closes the dialog only when the address is valid. The caller then reads Begin for
 * the number or BeginText for the digits as typed.
 */
#include "kvxtty/ui/CAddressBegin.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include "kvxtty/core/TerminalMenuTexts.h"
#include "kvxtty/core/TerminalTexts.h"
#include "kvxtty/ui/SmallDialogs.h"
#include "platform/ui/MessageBox.h"
#include "kvxtty/ui/KvxttyUiConstants.h"

namespace kvxtty::ui {

namespace {
constexpr std::uint32_t kBeginId = 1002;
}  // namespace

CAddressBegin::CAddressBegin(int languageOffset, const QString& file, QWidget* parent)
    : ResourceDialog(kAddressBeginDialogId, parent), languageOffset_(languageOffset) {
  setObjectName("CAddressBegin");
  setWindowTitle("Send data");
  auto* layout = new QVBoxLayout(this);
  AddLabel(*this, *layout, kRangeTextId, Text(TextId::kRangeLabel + languageOffset));
  AddLabel(*this, *layout, kFileTextId, file);
  begin_edit_ = AddLabelledEdit(*this, *layout, kBeginId, "Begin Address (HEX)");
  // Six digits are enough for the highest address, 2CFFFF.
  begin_edit_->setMaxLength(6);
  AddOkCancel(*this, *layout);
}

QString CAddressBegin::BeginText() const { return begin_edit_->text(); }

void CAddressBegin::accept() {
  std::uint32_t begin = 0;
  if (!ParseDialogAddress(BeginText().toStdString(), begin)) {
    platform::ui::messageBox(this, Text(TextId::kAddressRange + languageOffset_), platform::ui::Buttons::Ok,
                             platform::ui::Icon::Stop, kErrorCaption);
    return;
  }
  // Set only after a successful parse, so Begin stays 0 when the dialog is cancelled.
  begin_ = begin;
  ResourceDialog::accept();
}

}  // namespace kvxtty::ui
