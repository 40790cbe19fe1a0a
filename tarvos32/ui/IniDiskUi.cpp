/*
 * Lets the INI disk conversion work through the application: drive folders are kept in the main
 * INI, and projects are created and closed by the application's own steps. The conversion has to
 * use CreateProject's result before relying on Project(), which is null while no project is open.
 * Cancelled dialogs and missing entries come back as empty folders.
 */
#include "tarvos32/ui/IniDiskUi.h"

#include <QApplication>
#include <QDir>

#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"
#include "tarvos32/convert/IniDiskConstants.h"
#include "project/model/DateiHilfe.h"
#include "project/model/Messages.h"
#include "project/model/ModelConstants.h"
#include "tarvos32/ui/CFolderSelectDlg.h"
#include "tarvos32/ui/CMainApp.h"
#include "tarvos32/ui/CMainFrame.h"

namespace tarvos32::ui {

namespace {
// A drive folder is a Linux path, not a Windows one of 260 characters.
constexpr std::size_t kDrivePathBytes = 4096;

// Every drive other than kDriveA uses key B.
const char* driveKey(int drive) { return drive == tarvos32::convert::kDriveA ? "A" : "B"; }

}  // namespace

std::string IniDiskUi::DriveFolder(int drive) const {
  const std::string value = platform::profile::getString(
      x_app.GetMainIniPath(), kDrivesSection, driveKey(drive), project::model::kProfileLeer, kDrivePathBytes);
  // The default passed to the lookup doubles as the marker for a missing entry and is turned into
  // an empty path here, so callers never see it as a folder.
  return value == project::model::kProfileLeer ? std::string() : platform::fs::fromStored(value);
}

std::string IniDiskUi::ChooseDriveFolder(int drive) {
  const QString caption = platform::ui::fromCp1252(project::model::formatText(
      platform::ui::resBytes(tarvos32::convert::IniDiskText::kChooseDriveFolder),
      {std::string(tarvos32::convert::kDriveNames[drive == tarvos32::convert::kDriveA ? 0 : 1])}));
  CFolderSelectDlg dialog(x_app.GetMainFrame(), QDir::homePath().toStdString(), 0, caption);
  if (platform::ui::execModal(dialog) != QDialog::Accepted) return {};
  return dialog.ChosenFolder();
}

void IniDiskUi::RememberDriveFolder(int drive, const std::string& folder) {
  const int err =
      platform::profile::writeString(x_app.GetMainIniPath(), kDrivesSection, driveKey(drive), folder);
  if (err != 0) project::model::CDateiHilfe().ShowFileError(x_app.GetMainIniPath(), err);
}

void IniDiskUi::SetConversionKind(int kind) { x_app.SetConversionKind(kind); }

// Returns 0 only when a different project is open afterwards. If "/a/x" was open before and is
// still open after a result of 0, the paths are equal and 1 is returned; with no project open
// before, the comparison is against an empty path.
int IniDiskUi::CreateProject() {
  const std::string before = x_app.IsProjectOpen() != 0 ? x_app.GetProjectFile() : std::string();
  project::model::NeuProjektVorgabe& presets = x_app.GetNeuProjektVorgabe();
  // The presets are shared with the data fetch, which sets this flag to 1; clearing it keeps an
  // earlier fetch from presetting this project.
  presets.flag = 0;
  const int result = x_app.NewProject(presets);
  if (result != 0) return result;
  // Nothing new was made when the open project stayed open or no firmware is installed.
  if (x_app.IsProjectOpen() == 0 || x_app.GetProjKonfig() == nullptr || x_app.GetProjectFile() == before)
    return 1;
  return 0;
}

project::model::CProjKonfig* IniDiskUi::Project() {
  return x_app.IsProjectOpen() != 0 ? x_app.GetProjKonfig() : nullptr;
}

void IniDiskUi::CloseProject() { x_app.CloseProject(-1); }

int IniDiskUi::UpdateRParamWindows(project::model::CProjKonfig& konfig) {
  project::model::RParamWindowBuilder* rebuild = x_app.RParamRebuild();
  // Tested before the wait cursor is set, so that this return leaves no override cursor behind.
  if (rebuild == nullptr) return -1;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int result = rebuild->UpdateRParamWindows(konfig);
  QApplication::restoreOverrideCursor();
  return result;
}

}  // namespace tarvos32::ui
