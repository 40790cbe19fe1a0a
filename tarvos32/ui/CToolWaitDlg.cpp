/*
 * Shows a modal wait dialog and asks x_running by timer until it answers false. Run starts the
 * timer before exec; Poll and outside callers end the dialog through Finish.
 */
#include "tarvos32/ui/CToolWaitDlg.h"

#include <QTimer>

#include "platform/ui/UiText.h"
#include "project/model/CompanionPrograms.h"
#include "tarvos32/ui/ShellIds.h"

namespace tarvos32::ui {

CToolWaitDlg::CToolWaitDlg(QWidget* parent, std::function<bool()> running)
    : ResourceDialog(ids::kToolWaitDialog, parent), x_running(std::move(running)), x_timer(new QTimer(this)) {
  x_timer->setInterval(project::model::kToolPollIntervalMs);
  connect(x_timer, &QTimer::timeout, this, &CToolWaitDlg::Poll);
}

int CToolWaitDlg::Run(int textId, int captionId) {
  setControlText(ids::kToolWaitText, platform::ui::resString(textId));
  setWindowTitle(platform::ui::resString(captionId));
  centreOnScreen();
  x_timer->start();
  // The poll may already know that the program has ended.
  QTimer::singleShot(0, this, &CToolWaitDlg::Poll);
  return exec();
}

void CToolWaitDlg::Finish() {
  x_timer->stop();
  // Calls done directly because accept and reject are overridden to do nothing. A poll still
  // queued after closing finds the dialog hidden.
  if (isVisible()) QDialog::done(QDialog::Accepted);
}

void CToolWaitDlg::Poll() {
  // An empty function counts as ended.
  if (!x_running || !x_running()) Finish();
}

}  // namespace tarvos32::ui
