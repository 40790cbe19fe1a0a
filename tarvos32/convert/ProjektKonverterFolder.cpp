// CProjektKonverter: the folder upgrade. The whole project tree is backed up
// beside the project folder first; when a step fails after that, the failed
// folder steps aside and the backup takes its place, so the project is as it
// was before the upgrade, sub-folders of controller folders included.
#include <string>
#include <vector>

#include "platform/fs/Fs.h"
#include "tarvos32/convert/CProjektKonverter.h"
#include "tarvos32/convert/ConvertConstants.h"
#include "tarvos32/convert/ProjectSteps.h"
#include "project/model/ControllerSetup.h"
#include "project/model/ConversionStore.h"
#include "project/model/DateiHilfe.h"
#include "project/model/Messages.h"
#include "project/model/PathText.h"
#include "project/model/ProjKonfig.h"

using namespace tarvos32::convert;
using project::model::CDateiHilfe;
using project::model::CProjKonfig;

namespace {

namespace U = UpgradeResult;

std::vector<std::string> SubFolders(const std::string& folder) {
  std::vector<std::string> names;
  CDateiHilfe().ListFolders(folder + "/*.*", names);
  // A link may point anywhere: only real folders belong to the project tree.
  std::erase_if(names, [&](const std::string& n) { return platform::fs::isSymbolicLink(folder + "/" + n); });
  return names;
}

// Puts the listed files of from into to: a second name of each file where
// the file system allows it, else a copy. Nothing in the upgrade changes a
// file in place (every rewrite is a new file renamed over the old name), so
// the backup's names keep the contents as they were. The number of files, or
// -1 after the first failure (its message shown).
int BackUpListedFiles(const std::string& from, const std::string& to, const std::vector<std::string>& names) {
  for (const auto& name : names) {
    if (const int err = platform::fs::linkOrCopy(from + name, to + name)) {
      CDateiHilfe().ShowFileError(to + name, err);
      return -1;
    }
  }
  return static_cast<int>(names.size());
}

// Backs up the files of from and, level by level, of every folder below it
// into to (which exists); false on the first failure. Each backup folder
// takes the mode of its original once it is filled, so that a restore gives
// back a read-only folder as read-only.
bool CopyTree(const std::string& from, const std::string& to) {
  CDateiHilfe files;
  std::vector<std::string> names;
  files.ListFiles(from + "/*.*", names);
  if (!names.empty() && BackUpListedFiles(from + "/", to + "/", names) < 0) return false;
  for (const auto& sub : SubFolders(from)) {
    if (files.CreateFolder(to + "/" + sub + "/") != 0) return false;
    if (!CopyTree(from + "/" + sub, to + "/" + sub)) return false;
  }
  return platform::fs::copyPermissions(from, to) == 0;
}

int FillBackup(const std::string& project, const std::string& backup) {
  CDateiHilfe files;
  std::vector<std::string> names;
  files.ListFiles(project + "/*.*", names);
  if (names.empty() || BackUpListedFiles(project + "/", backup + "/", names) < 1) return U::kBackupEmpty;
  int result = U::kOk;
  for (const auto& sub : SubFolders(project)) {
    int code = U::kOk;
    if (files.CreateFolder(backup + "/" + sub + "/") != 0)
      code = U::kBackupFolderFailed;
    else if (!CopyTree(project + "/" + sub, backup + "/" + sub))
      code = U::kBackupCopyFailed;
    if (result == U::kOk) result = code;
  }
  if (result == U::kOk && platform::fs::copyPermissions(project, backup) != 0) result = U::kBackupCopyFailed;
  return result;
}

void RemoveTree(const std::string& folder) {
  CDateiHilfe files;
  if (files.RemoveFolderTree(folder + "/*.*") >= 0) files.RemoveFolder(folder + "/");
}

int MakeBackup(const std::string& project, const std::string& backup) {
  // A backup folder left from an earlier run is refused by the folder helper
  // (with its message) and stays as it is.
  if (CDateiHilfe().CreateFolder(backup + "/") != 0) return U::kBackupNotCreated;
  const int result = FillBackup(project, backup);
  // An incomplete backup of our own is of no use to anyone.
  if (result != U::kOk) RemoveTree(backup);
  return result;
}

// The failed folder steps aside under the first free name of "_err",
// "_err2", ...: a folder of such a name that is not ours stays as it is.
// The name taken, or empty when the folder could not move.
std::string StepAside(const std::string& project) {
  for (int n = 1; n <= kMaxFailedNames; ++n) {
    const std::string name = project + kFailedSuffix + (n == 1 ? std::string() : std::to_string(n));
    const int err = platform::fs::renamePath(project, name);
    if (err == platform::fs::kOk) return name;
    if (err != platform::fs::kAlreadyExists && err != platform::fs::kFileExists) return {};
  }
  return {};
}

// The failed folder steps aside, the backup takes its name and only then is
// the failed one deleted. A move that fails stops it all and deletes nothing.
void RestoreFromBackup(const std::string& project, const std::string& backup) {
  const std::string failed = StepAside(project);
  const bool restored = !failed.empty() && platform::fs::renamePath(backup, project) == 0;
  if (!restored) {
    project::model::showMessage(project::model::Message().text(txt::kRestoreFailed, {project, backup}));
    return;
  }
  RemoveTree(failed);
}

void CompleteRecord(CProjKonfig& konfig, const std::string& typeStore, const std::string& hauptvers) {
  if (hauptvers.size() > kHauptversChars) {
    const std::string cut = hauptvers.substr(0, kHauptversChars);
    konfig.SetHauptversion(cut);
    konfig.SetSWVersion(cut);
  }
  project::model::Verbindung& line = konfig.GetCurrentRecord()->verbindung;
  if (line.baud.empty() || line.baud == kOldBaud) line.baud = kUpgradedBaud;
  if (konfig.GetCANBaudrateAnzahl() != 0) return;
  TypeDefaults d;
  CProjektKonverter::ReadTypeDefaults(typeStore + kTypeTemplateProject, d);
  // SetCANBaudraten keeps no list when the current number is outside it.
  konfig.SetCANBaudraten(d.canBaudraten, d.aktuelleCanBaudrate);
  konfig.SetNCHidden(d.ncHidden);
  konfig.SetNCHiddenAktiv(d.ncHiddenAktiv);
  konfig.SetSteuerungskennungstyp(d.steuerungskennungstyp);
  konfig.SetFirmwaremenu(d.firmwaremenu);
}

int LevelSteps(const std::string& folder, const std::string& typeStore, int level) {
  if (level <= 0) return U::kNoDataLevel;
  if (level == kLevelWithoutChanges || level == kLevelSix || level == kCurrentLevel) return U::kOk;
  if (level != kLevelWithMdTemplates) return U::kUnknownDataLevel;
  namespace F = project::model::FirmwareConversionResult;
  const int md = project::model::InstallMachineDataWindows(typeStore, folder,
                                                           {"*.txm", "md_wini.ini", "md_fenster.def"});
  if (md == F::kNoMdTemplate) return U::kNoMdTemplates;
  if (md != F::kOk) return U::kStandardNotRenamed;
  return U::kOk;
}

int UpgradeController(UpgradeContext& c) {
  CProjKonfig& konfig = c.konfig;
  std::string hauptvers = konfig.GetHauptversion();
  if (hauptvers.empty()) {
    hauptvers = konfig.GetSWVersion();
    konfig.SetHauptversion(hauptvers);
  }
  const std::string program = konfig.Environment().GetProgramDir();
  const std::string typeStore = project::model::withSlash(project::model::resolvedPath(
      program + kTypeStoreFolder + platform::fs::diskName(konfig.GetSteuerungstyp())));
  const std::string folder =
      project::model::resolvedPath(konfig.Environment().GetProjectDir() + konfig.GetOrdnername());
  if (!project::model::CopyFromConversionStore(typeStore, folder, {"*_rp_standard_itx.txm", kRParamTemplate}))
    return U::kNoRParamTemplates;
  if (const int code = LevelSteps(folder, typeStore, CProjektKonverter::ReadFolderPcVersion(folder)))
    return code;
  if (CProjektKonverter::UpdateRParamWindows(konfig, c.generators) != 0) return U::kRParamWindowsFailed;
  CompleteRecord(konfig, typeStore, hauptvers);
  return U::kOk;
}

int UpgradeControllers(UpgradeContext& c) {
  if (!EnsureProjectRead(c)) return U::kNotRead;
  if (!CopyIniTemplates(c, c.konfig.Environment().GetProjectDir())) return U::kNoIniTemplates;
  for (int i = 0; i < c.konfig.GetControllerCount(); ++i) {
    if (c.konfig.SelectController(i) != 0) return U::kNotRead;
    if (const int code = UpgradeController(c)) return code;
  }
  c.konfig.SelectController(0);
  return U::kOk;
}

}  // namespace

int CProjektKonverter::UpgradeProjectFolder(UpgradeContext& c) {
  const std::string project =
      project::model::resolvedPath(project::model::withoutSlash(c.konfig.Environment().GetProjectDir()));
  const std::string backup = project + kBackupSuffix;
  {
    // The backup's files reach the disk as one batch, before anything changes.
    const platform::fs::DeferredSync batch;
    if (const int code = MakeBackup(project, backup)) return code;
  }
  int result = U::kOk;
  {
    const platform::fs::DeferredSync batch;
    result = UpgradeControllers(c);
  }
  if (result != U::kOk) {
    RestoreFromBackup(project, backup);
    return result;
  }
  c.konfig.SetVersionNumber(c.programVersion);
  RemoveTree(backup);
  return U::kOk;
}
