/*
 * Holds the caller in a nested event loop while SetText changes the message, until Done ends the
 * loop. Done has to be called from code which that loop runs, or before RunUntilDone.
 */
#include "link/ui/CProfibusDlg.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>

#include "link/core/ProfibusConstants.h"
#include "platform/ui/UiText.h"

namespace ctrllink::ui {

CProfibusDlg::CProfibusDlg(int textId, QWidget* owner) : ResourceDialog(kProfibusDialogId, owner) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  if (control(kProfibusDialogTextId) == nullptr) {
    // A language library without the dialog still shows the text.
    auto* label = new QLabel(this);
    label->setObjectName(platform::ui::controlName(kProfibusDialogTextId));
    label->setGeometry(10, 10, 320, 40);
    resize(340, 60);
  }
  SetText(platform::ui::resString(static_cast<std::uint32_t>(textId)));
  centreOnScreen();
}

void CProfibusDlg::SetText(const QString& text) { setControlText(kProfibusDialogTextId, text); }

void CProfibusDlg::RunUntilDone() {
  // Covers a sequence that ended before the wait began, as quit does nothing to a loop not yet
  // running.
  if (x_done) return;
  show();
  x_loop.exec();
  hide();
}

void CProfibusDlg::Done() {
  x_done = true;
  x_loop.quit();
}

void CProfibusDlg::closeEvent(QCloseEvent* event) { event->ignore(); }

void CProfibusDlg::keyPressEvent(QKeyEvent* event) {
  // Swallowed because QDialog would hide the dialog on Escape while the loop ran on.
  if (event->key() == Qt::Key_Escape) return;
  ResourceDialog::keyPressEvent(event);
}

}  // namespace ctrllink::ui
