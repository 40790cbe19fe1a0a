/*
 * Waits in a nested event loop while the rest of the program goes on handling messages.
 * RunUntilDone starts the loop, and Done or Cancel ends it from a handler running inside it; two
 * flags record which of them it was.
 */
#include "link/ui/CLinkProgressDlg.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "link/core/LinkConstants.h"
#include "platform/ui/Centring.h"
#include "platform/ui/DialogHelp.h"
#include "platform/ui/UiText.h"

namespace ctrllink::ui {

CLinkProgressDlg::CLinkProgressDlg(int textId, bool cancellable, QWidget* owner)
    : QDialog(owner), cancellable_(cancellable) {
  setObjectName(platform::ui::controlName(kProgressDialogId));
  platform::ui::installDialogHelp(*this, {kLinkHelpKey, platform::ui::kDialogHelpBase + kProgressDialogId});
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  auto* text = new QLabel(platform::ui::resString(static_cast<std::uint32_t>(textId)), this);
  text->setObjectName(platform::ui::controlName(kProgressTextId));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  if (cancellable) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(platform::ui::controlName(kProgressCancelId));
    // Wired to Cancel rather than reject, which would hide the dialog without ending the loop.
    connect(buttons, &QDialogButtonBox::rejected, this, &CLinkProgressDlg::Cancel);
    layout->addWidget(buttons);
  }
  adjustSize();
  const QWidget* over = owner && owner->isVisible() ? owner->window() : nullptr;
  if (over) {
    // Subtracts half the dialog's size: an owner centred at (500, 400) and a 200 by 100 dialog
    // give the top left corner (401, 351).
    move(over->geometry().center() - rect().center());
  } else {
    platform::ui::centreOnScreen(*this);
  }
}

bool CLinkProgressDlg::RunUntilDone() {
  // Done may come before the loop starts, when quit has no effect; without this check the wait
  // would never end.
  if (done_) return true;
  show();
  loop_.exec();
  hide();
  return !cancelled_;
}

void CLinkProgressDlg::Done() {
  done_ = true;
  loop_.quit();
}

void CLinkProgressDlg::Cancel() {
  // Once Done has been called, a late cancel must not turn a finished wait into a cancelled one.
  if (!cancellable_ || done_) return;
  cancelled_ = true;
  loop_.quit();
}

// Closing and Escape cancel a cancellable wait; otherwise only the listeners
// end it, as the link waits for answers that still come.
void CLinkProgressDlg::closeEvent(QCloseEvent* event) {
  // The window stays up until RunUntilDone hides it, so that the loop and the dialog end together.
  event->ignore();
  Cancel();
}

void CLinkProgressDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    Cancel();
    // Keeps Escape from QDialog, whose own handling would reject the dialog.
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace ctrllink::ui
