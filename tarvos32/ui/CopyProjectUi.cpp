/*
 * Gives the project copy its user interface: it asks for the target paths, shows the busy state
 * and finally switches the application to the copy. SetBusy(true) and SetBusy(false) have to come
 * in pairs, because the first saves the status text and stacks a cursor that the second restores.
 */
#include "tarvos32/ui/CopyProjectUi.h"

#include <QApplication>
#include <QStatusBar>
#include <QTimer>

#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"
#include "project/model/ModelConstants.h"
#include "tarvos32/ui/CMainApp.h"
#include "tarvos32/ui/CMainFrame.h"
#include "tarvos32/ui/CNewProjectDlg.h"

namespace tarvos32::ui {

namespace txt = project::model::txt;

bool CopyProjectUi::RunNewProjectDialog(project::model::NewProjectPaths& paths, const std::string& version) {
  CNewProjectDlg dialog(x_app.GetMainFrame(), platform::ui::resString(txt::kCopyCaption));
  dialog.SetVersion(platform::ui::fromCp1252(version));
  if (platform::ui::execModal(dialog) != QDialog::Accepted) return false;
  paths = dialog.Paths();
  return true;
}

void CopyProjectUi::SetBusy(bool busy) {
  QStatusBar* status = x_app.GetMainFrame() ? x_app.GetMainFrame()->statusBar() : nullptr;
  if (busy) {
    if (status) {
      x_status = status->currentMessage();
      status->showMessage(platform::ui::resString(txt::kCopyProject));
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return;
  }
  QApplication::restoreOverrideCursor();
  if (status) status->showMessage(x_status);
}

void CopyProjectUi::Pause(int milliseconds) { x_app.Sleep(milliseconds); }

void CopyProjectUi::OpenCopy(const std::string& projectFile) {
  // A zero timer runs only when control is back in the event loop, so the project is not closed
  // under the running command. The lambda holds the application and its own copy of the path, not
  // this object, which may be gone by then.
  QTimer::singleShot(0, &x_app, [app = &x_app, projectFile] {
    app->CloseProject(-1);
    if (app->SetProjectFile(projectFile) == 0) app->OpenProject();
  });
}

}  // namespace tarvos32::ui
