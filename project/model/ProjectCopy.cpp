/*
 * Copies an open project into a new folder and turns the copy into a project of its own.
 * CopyProject asks the host for the new name and folder, then runs CopyInto, which copies the
 * files, renames the project file and renews name and date identifiers, in that order. The
 * configuration passed in supplies the source paths and controllers, while the copied file is read
 * into a second configuration. A negative result makes CopyProject delete the new folder tree
 * again.
 */
#include "project/model/ProjectCopy.h"

#include <vector>

#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "platform/profile/Profile.h"
#include "project/model/DateiHilfe.h"
#include "project/model/Messages.h"
#include "project/model/ModelConstants.h"
#include "project/model/PathText.h"
#include "project/model/ProjKonfig.h"
#include "project/model/ProjectEnvironment.h"

namespace project::model {
namespace {

// A copy never follows a symbolic link out of the project: such entries are
// left out.
void dropEscapes(const std::string& folder, std::vector<std::string>& names) {
  std::erase_if(names, [&](const std::string& name) { return !platform::fs::confine(folder, name); });
}

// Walks the controllers by selecting each in konfig, so the caller has to restore the selection.
// Stops at the first failure: -4 for a controller or folder name that cannot be used, -5 for a
// target folder not created, -6 for files not completed or copied.
int copyControllers(CProjKonfig& konfig, const std::string& projectDir, const std::string& target) {
  CDateiHilfe helper;
  const long count = platform::text::toLong(konfig.GetControllerCountText());
  for (int i = 0; i < count; ++i) {
    if (konfig.SelectController(i) != 0) return -4;
    const std::string folder = konfig.GetOrdnername();
    if (!platform::fs::isPlainName(folder, kTextChars)) return -4;
    if (!platform::fs::confine(projectDir, folder)) return -4;
    // A save that a crash cut short is completed first: the copy holds the whole save.
    if (platform::fs::completeInterruptedWrites(projectDir + folder) != 0) return -6;
    std::vector<std::string> names;
    helper.ListFiles(projectDir + folder + "/*.*", names);
    dropEscapes(projectDir + folder, names);
    // The copy takes the name every other program reads, whatever an earlier build used.
    const std::string copy = target + platform::fs::diskName(konfig.GetCurrentRecord()->ordnername) + "/";
    if (helper.CreateFolder(copy) != 0) return -5;
    // Zero counts as failure here, so a controller folder without files ends the copy with -6.
    if (helper.CopyListedFiles(projectDir + folder + "/", copy, names) <= 0) return -6;
  }
  return 0;
}

}  // namespace

int CopyProjectFiles(CProjKonfig& konfig, const std::string& target) {
  CDateiHilfe helper;
  const std::string to = withSlash(target);
  const int created = helper.CreateFolder(to);
  // A positive value from CreateFolder becomes 1, which CopyInto reports as kOk without setting a
  // file name, so CopyProject asks nothing about opening.
  if (created != 0) return created > 0 ? 1 : -1;
  const std::string projectDir = withSlash(konfig.Environment().GetProjectDir());
  if (platform::fs::completeInterruptedWrites(projectDir) != 0) return -2;
  std::vector<std::string> names;
  helper.ListFiles(projectDir + "*.*", names);
  dropEscapes(projectDir, names);
  const int copied = helper.CopyListedFiles(projectDir, to, names);
  if (copied < 0) return -2;
  if (copied == 0) return 0;
  // copyControllers moves the selection; it is put back below whether that call succeeds or fails.
  const int saved = konfig.GetCurrentIndex();
  const int result = copyControllers(konfig, projectDir, to);
  konfig.SelectController(saved);
  return result;
}

namespace {

namespace C = CopyProjectResult;

// The new project's name and the controllers' date identifiers in the copy's
// own file, read into a configuration of its own.
int RenewCopy(CProjKonfig& konfig, CopyProjectHost& host, const NewProjectPaths& paths,
              const std::string& file) {
  const std::string origin = konfig.Environment().GetProjectFile();
  // Shows the detailed code to the user, with the original project's name and folder, and hands
  // back the result for the caller.
  const auto failed = [&](int result, int code) {
    showMessage(Message().text(txt::kIdentifierNotRenewed,
                               {lastComponent(origin), konfig.Environment().GetProjectDir(), code}));
    return result;
  };
  // The name goes in before the file is read, so the new configuration loads it.
  if (const int err = platform::profile::writeString(file, "Projekt", "Projektname", paths.name))
    return failed(C::kCopyFailed, err);
  SimpleProjectEnvironment env(file, konfig.Environment().GetProgramDir(), konfig.Environment().GetSprache());
  CProjKonfig copy(env);
  if (const int read = copy.ReadProjectFile(); read != 0) return failed(C::kIdentifierFailed, read);
  for (int i = 0; i < copy.GetControllerCount(); ++i) {
    // UpdateDatumskennung takes the identifier kind from the selected controller, so selecting
    // comes first. With 0 as last argument, kind 1 keeps its identifier; other kinds get a new
    // date and time stamp, which the pause below spaces out.
    int code = copy.SelectController(i);
    if (code == 0) code = copy.UpdateDatumskennung(i, file, 0);
    if (code != 0) return failed(C::kIdentifierFailed, code);
    host.Pause(kCopyPauseMs);
  }
  return C::kOk;
}

int CopyInto(CProjKonfig& konfig, CopyProjectHost& host, const NewProjectPaths& paths, std::string& file) {
  const std::string target = paths.projectFolder + "/";
  const int copied = CopyProjectFiles(konfig, target);
  if (copied < 0) return C::kCopyFailed;
  if (copied > 0) return C::kOk;
  file = target + paths.name + kProjectFileExtension;
  const std::string copiedFile = target + lastComponent(konfig.Environment().GetProjectFile());
  // Renamed before RenewCopy, which writes to the new name.
  if (copiedFile != file && platform::fs::renamePath(copiedFile, file) != 0) return C::kRenameFailed;
  return RenewCopy(konfig, host, paths, file);
}

}  // namespace

int CopyProject(CProjKonfig& konfig, CopyProjectHost& host, const std::string& pcVersion, int offerToOpen,
                std::string& newProjectFile) {
  newProjectFile.clear();
  NewProjectPaths paths;
  if (!host.RunNewProjectDialog(paths, pcVersion)) return C::kCancelled;
  host.SetBusy(true);
  const int result = CopyInto(konfig, host, paths, newProjectFile);
  host.SetBusy(false);
  if (result < 0) {
    // The whole new tree goes, whatever the copy had made of it.
    const std::string target = paths.projectFolder + "/";
    // The folder itself is removed only after its contents were deleted without error.
    if (CDateiHilfe().FolderExists(target) && CDateiHilfe().DeleteTree(target + "*.*") >= 0)
      CDateiHilfe().RemoveFolder(target);
    showMessage(Message().text(txt::kCopyFailed).literal(std::to_string(result)));
    return result;
  }
  if (offerToOpen != 1 || newProjectFile.empty()) return result;
  Message ask;
  ask.text(txt::kOpenCopy);
  ask.buttons = MessageButtons::YesNo;
  ask.icon = MessageIcon::Question;
  if (showMessage(ask) == kAnswerYes) host.OpenCopy(newProjectFile);
  return result;
}

}  // namespace project::model
