/*
 * Lists each set bit of a status buffer as one line of text, all within the constructor.
 * StatusBlock finds the bit bytes, the link turns byte index and bit mask into text, and the
 * finished list decides the dialog's width. The buffer is not kept, so later status passes leave
 * an open list unchanged.
 */
#include "link/ui/CStatusDetailDlg.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

#include "link/core/CReceiverProtoWnd.h"
#include "link/core/LinkConstants.h"
#include "link/core/StatusBlock.h"
#include "platform/ui/Centring.h"
#include "platform/ui/DialogHelp.h"
#include "platform/ui/UiText.h"

namespace ctrllink::ui {

CStatusDetailDlg::CStatusDetailDlg(const CReceiverProtoWnd& link, const std::uint8_t* status, QWidget* parent)
    : QDialog(parent), list_(new QListWidget(this)) {
  setObjectName(platform::ui::controlName(kDetailDialogId));
  platform::ui::installDialogHelp(*this, {kLinkHelpKey, platform::ui::kDialogHelpBase + kDetailDialogId});
  list_->setObjectName(platform::ui::controlName(kDetailListId));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  // The span covers kStatusBufferBytes whatever count the buffer announces, so the caller's array
  // must be at least that long.
  const auto bits = StatusBlock(std::span(status, kStatusBufferBytes)).bitBytes();
  for (int i = 0; i < static_cast<int>(bits.size()); ++i) {
    // Highest bit first: 0x81 in byte 0 lists bit 7, then bit 0.
    for (int bit = 0x80; bit != 0; bit >>= 1) {
      if ((bits[static_cast<std::size_t>(i)] & bit) == 0) continue;
      std::string text;
      link.FormatStatusText(i, bit, text);
      list_->addItem(platform::ui::fromCp1252(text));
    }
  }
  if (list_->count() == 0) list_->addItem(platform::ui::resString(LinkText::kNoStatusBits));
  int widest = 0;
  const QFontMetrics fm(list_->font());
  for (int i = 0; i < list_->count(); ++i)
    widest = std::max(widest, fm.horizontalAdvance(list_->item(i)->text()));
  list_->setMinimumWidth(widest + 2 * fm.height());
  adjustSize();
  platform::ui::centreOnScreen(*this);
}

}  // namespace ctrllink::ui
