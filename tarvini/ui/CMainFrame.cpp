#include "tarvini/ui/CMainFrame.h"

#include <QMdiArea>
#include <QStatusBar>
#include <QToolBar>

#include "tarvini/ui/TarviniUiIds.h"

namespace tarvini::ui {

CMainFrame::CMainFrame(QWidget* parent) : MdiFrame(parent) {
  loadMenu(kMenuMain);
  for (auto* bar : findChildren<QToolBar*>()) bar->hide();
  statusBar()->show();
}

// The MDI area outlives this part of the frame while it closes its windows;
// it must not call the frame back then.
CMainFrame::~CMainFrame() { mdiArea()->disconnect(this); }

}  // namespace tarvini::ui
