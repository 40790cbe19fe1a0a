#include "platform/ui/MdiChildFrame.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QShowEvent>

namespace platform::ui {

MdiChildFrame::MdiChildFrame(QWidget* parent) : QMdiSubWindow(parent) {
  setAttribute(Qt::WA_DeleteOnClose, false);
}

void MdiChildFrame::closeEvent(QCloseEvent* event) {
  if (closed_) return;  // a second close while the first one runs
  if (!queryClose()) {
    event->ignore();
    return;
  }
  // Marked before the area hears of the close, since it activates the next
  // window (and the main frame updates its commands) while the close runs.
  closed_ = true;
  QMdiSubWindow::closeEvent(event);
  if (!event->isAccepted()) closed_ = false;
}

void MdiChildFrame::showEvent(QShowEvent* event) {
  closed_ = false;
  QMdiSubWindow::showEvent(event);
}

void MdiChildFrame::mousePressEvent(QMouseEvent* event) {
  // Presses that reach the frame itself hit its title bar or border.
  BeforeFrameAction();
  QMdiSubWindow::mousePressEvent(event);
}

}  // namespace platform::ui
