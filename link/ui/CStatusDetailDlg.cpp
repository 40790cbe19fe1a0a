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
#include "platform/ui/UiText.h"

namespace ctrllink::ui {

CStatusDetailDlg::CStatusDetailDlg(const CReceiverProtoWnd& link, const std::uint8_t* status, QWidget* parent)
    : QDialog(parent), list_(new QListWidget(this)) {
  setObjectName(platform::ui::controlName(kDetailDialogId));
  list_->setObjectName(platform::ui::controlName(kDetailListId));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  // The byte count comes from the controller: never read past the buffer.
  const int bytes = std::min<int>(status[0], kStatusBufferBytes - 2);
  for (int i = 0; i < bytes; ++i) {
    for (int bit = 0x80; bit != 0; bit >>= 1) {
      if ((status[2 + i] & bit) == 0) continue;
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
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

}  // namespace ctrllink::ui
