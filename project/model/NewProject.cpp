#include "project/model/NewProject.h"

#include "platform/fs/Fs.h"
#include "project/model/DateiHilfe.h"
#include "project/model/Messages.h"
#include "project/model/ModelConstants.h"
#include "project/model/ProjKonfig.h"
#include "project/model/ProjectEnvironment.h"
#include "project/model/SteuerungsDefinition.h"

namespace project::model {

namespace {

namespace NP = NewProjectResult;

int InstalledFirmwareCount(CSteuerungsDefinition& catalogue) {
  int total = 0;
  for (int t = 0; t < catalogue.GetTypAnzahl(); ++t) {
    int count = 0;
    if (catalogue.GetFirmwareAnzahl(t, count) == 0) total += count;
  }
  return total;
}

// Removes what was made of the project folder; a negative result is told
// unless the failed step has said why.
int DiscardFolder(const std::string& folder, int result, const MessagesShown& told) {
  const CDateiHilfe files;
  if (files.FolderExists(folder) && files.DeleteTree(folder + "*.*") >= 0) files.RemoveFolder(folder);
  if (result < 0 && told.Count() == 0) showMessage(Message().text(txt::kNewProjectFailed));
  return result;
}

// Folder, project file, first controller and "ini" files; 0 or the failure.
int MakeProject(NewProjectServices& s, const NewProjectPaths& paths, const std::string& folder,
                const NeuProjektVorgabe& presets) {
  const CDateiHilfe files;
  if (!files.FolderExists(folder)) {
    const int created = files.CreateFolder(folder);
    if (created != 0) return created == 1 ? NP::kCancelled : NP::kNoFolder;
  }
  if (const int set = s.host.SetProjectFile(paths.projectFilePath); set != 0) return set;
  CProjKonfig konfig(s.env);
  // The name was typed on this system; the project file keeps its text in the code page.
  konfig.SetProjectName(platform::fs::textName(paths.name));
  std::string version;
  s.catalogue.GetPCSWVersion(version);
  konfig.SetVersionNumber(version);
  konfig.SetControllerServices(&s.catalogue, s.host.DialogsFor(konfig), s.rparam);
  if (const int setup = konfig.SetupController(-2, presets); setup != 0) return setup;
  if (files.CopyAllFiles(s.env.GetProgramDir() + "ini/", folder) <= 0) return NP::kNoIniFiles;
  return NP::kOk;
}

}  // namespace

int NewProject(NewProjectServices& s, const NeuProjektVorgabe& presets) {
  if (InstalledFirmwareCount(s.catalogue) == 0) {
    showMessage(Message().text(txt::kNoFirmware));
    return NP::kOk;
  }
  if (!s.host.CloseOpenProject()) return NP::kOk;
  NewProjectPaths paths;
  if (!s.host.RunNewProjectDialog(paths)) return NP::kCancelled;
  const std::string folder = paths.projectFolder + "/";
  const MessagesShown told;
  const int made = MakeProject(s, paths, folder, presets);
  if (made != NP::kOk) return DiscardFolder(folder, made, told);
  s.host.OpenProject();
  return NP::kOk;
}

}  // namespace project::model
