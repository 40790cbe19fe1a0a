#include "brixel/ui/CMainFrame.h"

#include <QMdiArea>
#include <QStatusBar>
#include <QToolBar>

#include "brixel/ui/BrixelUiIds.h"

namespace brixel::ui {

CMainFrame::CMainFrame(QWidget* parent) : MdiFrame(parent) {
  loadMenu(kMenuMain);
  for (auto* bar : findChildren<QToolBar*>()) bar->hide();
  statusBar()->show();
}

// The MDI area outlives this part of the frame while it closes its windows;
// it must not call the frame back then.
CMainFrame::~CMainFrame() { mdiArea()->disconnect(this); }

}  // namespace brixel::ui
