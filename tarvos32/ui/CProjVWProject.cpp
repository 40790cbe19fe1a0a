// CProjVW: copying and deleting the open project.
#include <QApplication>
#include <QStatusBar>
#include <QTimer>

#include "platform/ui/UiText.h"
#include "project/model/DateiHilfe.h"
#include "project/model/Messages.h"
#include "project/model/ModelConstants.h"
#include "project/model/ProjKonfig.h"
#include "project/model/SteuerungsDefinition.h"
#include "tarvos32/ui/CMainApp.h"
#include "tarvos32/ui/CMainFrame.h"
#include "tarvos32/ui/CProjVW.h"
#include "tarvos32/ui/CopyProjectUi.h"
#include "tarvos32/ui/ShellIds.h"

namespace tarvos32::ui {

namespace {

using project::model::Message;
using project::model::MessageButtons;
using project::model::showMessage;
namespace txt = project::model::txt;

bool AskYesNo(Message m) {
  m.buttons = MessageButtons::YesNo;
  m.icon = project::model::MessageIcon::Question;
  return showMessage(m) == project::model::kAnswerYes;
}

// Closes the project and deletes its folder; the project is closed whatever
// the deletion gives.
void DeleteClosedProject(CMainApp& app, const std::string& name, const std::string& folder) {
  // From here only the name and folder passed in are used, as they were read while the project was
  // still open.
  app.CloseProject(-1);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int result = project::model::DeleteProjectFolder(folder);
  // The normal cursor returns before either result box is shown, so the user does not answer it
  // under the wait cursor.
  QApplication::restoreOverrideCursor();
  if (app.GetMainFrame()) app.GetMainFrame()->statusBar()->clearMessage();
  if (result == 0) {
    showMessage(
        Message().text(txt::kDeleted).literal(" \"" + name + "\"  " + folder + " ").text(txt::kDeletedTail));
    return;
  }
  Message failed;
  failed.text(txt::kNotDeleted).literal(folder + " !");
  failed.icon = project::model::MessageIcon::Stop;
  showMessage(failed);
}

}  // namespace

void CProjVW::buildProjectCommands() {
  // Both commands act on the whole project and are therefore offered at the project level only,
  // whichever entry is selected.
  const auto projectLevel = [this](platform::ui::CommandUi& ui) { ui.Enable(m_app.IsProjectOpen() == 1); };
  m_commands.on(
      ids::kCopyProject, [this] { OnCopyProject(); }, projectLevel);
  m_commands.on(
      ids::kDeleteProject, [this] { OnDeleteProject(); }, projectLevel);
}

// The copying itself is left to CopyProject. This method asks first, fetches the software version
// from the catalogue and supplies the user interface that the copy works with.
void CProjVW::OnCopyProject() {
  if (!AskYesNo(Message().text(txt::kCopyProject).literal("?"))) return;
  std::string version;
  m_app.GetCatalogue()->GetPCSWVersion(version);
  CopyProjectUi host(m_app);
  std::string copy;
  project::model::CopyProject(*m_app.GetProjKonfig(), host, version, 1, copy);
}

// The controller windows are queried first and then the user is asked twice; a no at any point
// leaves the project open and its folder in place. The deletion runs later from the event loop.
void CProjVW::OnDeleteProject() {
  if (!m_app.QueryCloseControllerWindows()) return;
  Message first;
  first.text(txt::kAskDelete).literal("?");
  if (!AskYesNo(first)) return;
  // This text stays in the status bar during the second question. A no clears it below, a yes
  // leaves that to DeleteClosedProject.
  if (m_app.GetMainFrame())
    m_app.GetMainFrame()->statusBar()->showMessage(platform::ui::resString(txt::kAskDelete) + "?");
  // Copies, because the second question and the delayed deletion both need them, and the latter
  // uses them after the project has been closed.
  const std::string name = m_app.GetProjKonfig()->GetProjectName();
  const std::string folder = m_app.GetProjectDir();
  if (!AskYesNo(Message()
                    .text(txt::kAskDeleteAgain)
                    .literal(" \"" + name + "\"  " + folder + " ")
                    .text(txt::kAskDeleteAgainTail))) {
    if (m_app.GetMainFrame()) m_app.GetMainFrame()->statusBar()->clearMessage();
    return;
  }
  // The view goes with the project: the rest runs once this command has ended.
  QTimer::singleShot(0, &m_app, [app = &m_app, name, folder] { DeleteClosedProject(*app, name, folder); });
}

}  // namespace tarvos32::ui
