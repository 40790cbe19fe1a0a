/*
 * Collects a project name and parent folder in x_paths and lets the dialog end only once the
 * project has been created. Browsing and OK both copy the controls into x_paths first, so typed
 * text is not lost.
 */
#include "tarvos32/ui/CNewProjectDlg.h"

#include <QDir>

#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"
#include "project/model/ModelConstants.h"
#include "tarvos32/ui/CFolderSelectDlg.h"
#include "tarvos32/ui/ShellIds.h"

namespace tarvos32::ui {

CNewProjectDlg::CNewProjectDlg(QWidget* parent, const QString& caption)
    : ResourceDialog(ids::kNewProjectDialog, parent) {
  setWindowTitle(caption);
  connect(this, &ResourceDialog::buttonClicked, this, [this](int id) {
    if (id == static_cast<int>(ids::kBrowseFolder)) OnBrowse();
  });
  centreOnScreen();
}

void CNewProjectDlg::SetVersion(const QString& version) { setControlText(ids::kNewProjectVersion, version); }

void CNewProjectDlg::SetProjectName(const QString& name) { setControlText(ids::kNewProjectName, name); }

void CNewProjectDlg::TakeFields() {
  x_paths.name = controlText(ids::kNewProjectName).toStdString();
  x_paths.folder = controlText(ids::kNewProjectFolder).toStdString();
}

void CNewProjectDlg::OnBrowse() {
  TakeFields();
  // With no folder typed yet, browsing starts in the process's current directory.
  const std::string start = x_paths.folder.empty() ? QDir::currentPath().toStdString() : x_paths.folder;
  CFolderSelectDlg select(this, start, 0, platform::ui::resString(project::model::txt::kBrowseCaption));
  if (platform::ui::execModal(select) != QDialog::Accepted) return;
  x_paths.folder = select.ChosenFolder();
  setControlText(ids::kNewProjectFolder, QString::fromStdString(x_paths.folder));
}

// The upper-cased name goes into x_paths, not back into the control. Any result but kCreated
// leaves the dialog open, so the user can change the fields and press OK again.
void CNewProjectDlg::accept() {
  TakeFields();
  x_paths.name = QString::fromStdString(x_paths.name).toUpper().toStdString();
  if (project::model::AcceptNewProject(x_paths) == project::model::NewProjectFormResult::kCreated)
    ResourceDialog::accept();
}

}  // namespace tarvos32::ui
