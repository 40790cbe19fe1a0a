/*
 * Connects the new-project steps to the application: closing the old project, asking for paths,
 * opening the new one and supplying its controller dialogs. A false from either of the first two
 * means the user or the application did not go along.
 */
#include "tarvos32/ui/NewProjectUi.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"
#include "project/model/ModelConstants.h"
#include "tarvos32/ui/CMainApp.h"
#include "tarvos32/ui/CMainFrame.h"
#include "tarvos32/ui/CNewProjectDlg.h"

namespace tarvos32::ui {

bool NewProjectUi::CloseOpenProject() { return x_app.IsProjectOpen() == 0 || x_app.CloseProject(1) != 0; }

bool NewProjectUi::RunNewProjectDialog(project::model::NewProjectPaths& paths) {
  CNewProjectDlg dialog(x_app.GetMainFrame(),
                        platform::ui::resString(project::model::txt::kNewProjectCaption));
  if (platform::ui::execModal(dialog) != QDialog::Accepted) return false;
  paths = dialog.Paths();
  return true;
}

int NewProjectUi::SetProjectFile(const std::string& path) { return x_app.SetProjectFile(path); }

void NewProjectUi::OpenProject() { x_app.OpenProject(); }

// The dialogs work on the given configuration, not the open project's. This object owns them, and
// the next call destroys the previous set, so an older pointer must not be kept.
project::model::ControllerDialogs* NewProjectUi::DialogsFor(project::model::CProjKonfig& konfig) {
  x_dialogs = std::make_unique<ControllerDialogsUi>(x_app, &konfig);
  return x_dialogs.get();
}

}  // namespace tarvos32::ui
