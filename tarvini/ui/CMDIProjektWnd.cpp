/*
 * Hosts the project view in an MDI child frame and puts the view's command maps ahead of the
 * frame's own.
 */
#include "tarvini/ui/CMDIProjektWnd.h"

#include <QCloseEvent>

#include "tarvini/ui/CProjVW.h"

namespace tarvini::ui {

CMDIProjektWnd::CMDIProjektWnd(CProjVW* view, QWidget* parent) : MdiChildFrame(parent), x_view(view) {
  setWidget(view);
  setAttribute(Qt::WA_DeleteOnClose);
  connect(view, &CProjVW::titleChanged, this, &QWidget::setWindowTitle);
}

std::vector<const platform::ui::CommandMap*> CMDIProjektWnd::commandRoute() const {
  return {&x_view->blockedCommands(), &x_view->commands(), &commands()};
}

void CMDIProjektWnd::closeEvent(QCloseEvent* event) {
  // The base class decides first; a refused close emits nothing.
  MdiChildFrame::closeEvent(event);
  if (event->isAccepted()) Q_EMIT closed();
}

}  // namespace tarvini::ui
