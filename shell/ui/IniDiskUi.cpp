/*
 * Carries out the requests of the INI disk conversion through the application object, which owns
 * the project and the settings; nothing but a reference to it is used here.
 */
#include "shell/ui/IniDiskUi.h"

#include <QApplication>

#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "shell/model/ModelConstants.h"
#include "shell/ui/CMainApp.h"

namespace shell::ui {

namespace {
// A drive folder is a Linux path, not a Windows one of 260 characters.
constexpr std::size_t kDrivePathBytes = 4096;
}  // namespace

std::string IniDiskUi::DriveFolder(int drive) const {
  // The default text marks a missing entry, which becomes an empty folder name. Drive 0 reads "A",
  // any other number "B".
  const std::string value =
      platform::profile::getString(x_app.GetMainIniPath(), kDrivesSection, drive == 0 ? "A" : "B",
                                   shell::model::kProfileLeer, kDrivePathBytes);
  return value == shell::model::kProfileLeer ? std::string() : platform::fs::fromStored(value);
}

void IniDiskUi::SetConversionKind(int kind) { x_app.SetConversionKind(kind); }

int IniDiskUi::CreateProject() {
  // Empty when no project is open, so that any project file found afterwards counts as new.
  const std::string before = x_app.IsProjectOpen() != 0 ? x_app.GetProjectFile() : std::string();
  shell::model::NeuProjektVorgabe& presets = x_app.GetNeuProjektVorgabe();
  presets.flag = 0;
  // A result other than 0 is passed on; 1 can also mean that the call succeeded but left no new
  // project.
  const int result = x_app.NewProject(presets);
  if (result != 0) return result;
  // Nothing new was made when the open project stayed open or no firmware is installed.
  if (x_app.IsProjectOpen() == 0 || x_app.GetProjKonfig() == nullptr || x_app.GetProjectFile() == before)
    return 1;
  return 0;
}

shell::model::CProjKonfig* IniDiskUi::Project() {
  return x_app.IsProjectOpen() != 0 ? x_app.GetProjKonfig() : nullptr;
}

void IniDiskUi::CloseProject() { x_app.CloseProject(-1); }

int IniDiskUi::UpdateRParamWindows(shell::model::CProjKonfig& konfig) {
  // Without a builder the result is -1 and the cursor is untouched; past this point each set
  // cursor must be restored before returning.
  shell::model::RParamWindowBuilder* rebuild = x_app.RParamRebuild();
  if (rebuild == nullptr) return -1;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int result = rebuild->UpdateRParamWindows(konfig);
  QApplication::restoreOverrideCursor();
  return result;
}

}  // namespace shell::ui
