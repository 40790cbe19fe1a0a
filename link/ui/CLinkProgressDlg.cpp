#include "link/ui/CLinkProgressDlg.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/ui/UiText.h"

namespace ctrllink::ui {

CLinkProgressDlg::CLinkProgressDlg(int textId, QWidget* owner) : QDialog(owner) {
  setObjectName(platform::ui::controlName(kProgressDialogId));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  auto* text = new QLabel(platform::ui::resString(static_cast<std::uint32_t>(textId)), this);
  text->setObjectName(platform::ui::controlName(kProgressTextId));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  adjustSize();
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

void CLinkProgressDlg::RunUntilDone() {
  if (done_) return;
  show();
  loop_.exec();
  hide();
}

void CLinkProgressDlg::Done() {
  done_ = true;
  loop_.quit();
}

// Only the listeners end it: closing or Escape would leave the link waiting
// for answers that still come.
void CLinkProgressDlg::closeEvent(QCloseEvent* event) { event->ignore(); }

void CLinkProgressDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}

}  // namespace ctrllink::ui
