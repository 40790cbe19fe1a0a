/*
 * Hosts the project view in an MDI frame, offers commands to view, document and frame in that
 * order, and turns a close request into closing the project.
 */
#include "tarvos32/ui/CMDIProjektWnd.h"

#include <QTimer>

#include "tarvos32/ui/CMainApp.h"
#include "tarvos32/ui/CProjDoc.h"
#include "tarvos32/ui/CProjVW.h"

namespace tarvos32::ui {

CMDIProjektWnd::CMDIProjektWnd(CMainApp& app, CProjDoc& doc, CProjVW* view)
    : m_app(app), m_doc(doc), m_view(view) {
  setObjectName("CMDIProjektWnd");
  setWidget(view);
  resize(520, 400);
}

std::vector<const platform::ui::CommandMap*> CMDIProjektWnd::commandRoute() const {
  return {&m_view->commands(), &m_doc.commands(), &commands()};
}

bool CMDIProjektWnd::CommandHelp(std::uint32_t helpId) {
  m_view->OpenContextHelp(helpId);
  return true;
}

bool CMDIProjektWnd::queryClose() {
  if (!m_app.IsProjectOpen() || !m_doc.CanCloseFrame()) return false;
  // The project closes the frame itself, after this close event has ended.
  QTimer::singleShot(0, &m_app, [app = &m_app] {
    // Asked again because the project may have closed between the close event and this call; a
    // second queued call then does nothing.
    if (app->IsProjectOpen()) app->CloseProject(1);
  });
  return false;
}

}  // namespace tarvos32::ui
