#include "platform/ui/MdiChildFrame.h"

#include <QCloseEvent>
#include <QMouseEvent>

namespace platform::ui {

MdiChildFrame::MdiChildFrame(QWidget* parent) : QMdiSubWindow(parent) {
  setAttribute(Qt::WA_DeleteOnClose, false);
}

void MdiChildFrame::closeEvent(QCloseEvent* event) {
  if (!queryClose()) {
    event->ignore();
    return;
  }
  QMdiSubWindow::closeEvent(event);
}

void MdiChildFrame::mousePressEvent(QMouseEvent* event) {
  // Presses that reach the frame itself hit its title bar or border.
  BeforeFrameAction();
  QMdiSubWindow::mousePressEvent(event);
}

}  // namespace platform::ui
