// CProjektKonverter: converting a 4.x project into a new project folder. All
// writing and deleting happens in the new folder; the old project is only
// read.
#include <algorithm>
#include <string>

#include "platform/fs/Fs.h"
#include "tarvos32/convert/CProjektKonverter.h"
#include "tarvos32/convert/ConvertConstants.h"
#include "tarvos32/convert/ProjectSteps.h"
#include "project/model/DateiHilfe.h"
#include "project/model/Messages.h"
#include "project/model/PathText.h"
#include "project/model/ProjKonfig.h"
#include "project/model/ProjectCopy.h"

using namespace tarvos32::convert;
using project::model::CDateiHilfe;
using project::model::CProjKonfig;
using project::model::Message;
using project::model::showMessage;

namespace {

namespace O = OldProjectResult;

// Both names come by value, so lowering them leaves the caller's strings alone. The lambda takes
// unsigned char because std::tolower is undefined for negative values, which a plain char can hold
// for bytes above 127.
bool SameNameIgnoringCase(std::string a, std::string b) {
  const auto lower = [](std::string& s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return std::tolower(ch); });
  };
  lower(a);
  lower(b);
  return a == b;
}

// Only the message depends on the version: one listed in kKnownOldVersions gets its own text,
// another one a text that also names the controller. The result is kNoStore either way, so the
// caller can return it directly.
int MissingStore(const std::string& version, const std::string& hauptvers, const std::string& name) {
  const std::string v = version.substr(0, kHauptversChars);
  const bool known = std::any_of(std::begin(kKnownOldVersions), std::end(kKnownOldVersions),
                                 [&](const char* k) { return v == k; });
  if (known)
    showMessage(Message().text(txt::kKnownStoreMissing, {hauptvers}));
  else
    showMessage(Message().text(txt::kStoreMissing, {hauptvers, name}));
  return O::kNoStore;
}

// Works on the selected controller's folder inside newFolder. The marker file proves the folder's
// version and must be found before anything there is deleted or overwritten.
int ConvertController(CProjKonfig& konfig, const std::string& newFolder) {
  const std::string name = konfig.GetName();
  std::string hauptvers = konfig.GetHauptversion();
  if (hauptvers.empty()) hauptvers = konfig.GetSWVersion();
  std::string version = hauptvers.substr(0, std::min(hauptvers.size(), kHauptversChars));
  const std::string folder = newFolder + konfig.GetOrdnername() + "/";
  CDateiHilfe files;
  const std::string marker = folder + "k4_v" + version + ".abs";
  if (files.FileExists(marker) != 1) {
    showMessage(Message().text(txt::kNoMarker, {name}));
    return O::kNoMarker;
  }
  files.DeleteSingleFile(marker);
  // The marker was looked up under the original version. From here on version and hauptvers hold
  // the replacement, which then picks the store folder.
  if (version == kReplacedVersion) {
    version = hauptvers = kReplacementVersion;
    konfig.SetHauptversion(kReplacementHauptvers);
    showMessage(Message().text(txt::kVersionReplaced, {name, name}));
  }
  const std::string program = konfig.Environment().GetProgramDir();
  const std::string store = program + kOldStoreFolder + kOldStorePrefix + version;
  if (files.FolderExists(store) != 1) return MissingStore(version, hauptvers, name);
  std::vector<std::string> names;
  files.ListFiles(project::model::withSlash(project::model::resolvedPath(store)) + "*.*", names);
  // An empty listing and a copy count below 1 both end as kStoreNotCopied.
  if (names.empty() || files.CopyListedFiles(project::model::withSlash(project::model::resolvedPath(store)),
                                             folder, names) < 1)
    return O::kStoreNotCopied;
  return O::kOk;
}

// The loop stops at the first controller that fails and keeps its code. Controller 0 is selected
// again after success and after a failed conversion, but not when SelectController itself fails.
int ConvertControllers(CProjKonfig& konfig, const std::string& newFolder) {
  int result = O::kOk;
  for (int i = 0; i < konfig.GetControllerCount() && result == O::kOk; ++i) {
    if (konfig.SelectController(i) != 0) return O::kNotRead;
    result = ConvertController(konfig, newFolder);
  }
  konfig.SelectController(0);
  return result;
}

}  // namespace

// newFolder is set as soon as the name dialog is confirmed, so the caller also learns the folder
// when a later step fails; after a cancel it is empty.
int CProjektKonverter::ConvertOldProject(UpgradeContext& c, OldProjectHost& host, std::string& newFolder) {
  newFolder.clear();
  CProjKonfig& konfig = c.konfig;
  const std::string oldFile = konfig.Environment().GetProjectFile();
  const std::string oldName = project::model::lastComponent(oldFile);
  // Drops the last four characters as the extension: "Line1.prj" has nine and gives "Line1". A
  // name of four characters or fewer gives an empty preset.
  const std::string preset = oldName.size() > 4 ? oldName.substr(0, oldName.size() - 4) : std::string();
  project::model::NewProjectPaths paths;
  if (!host.RunNameDialog(paths, c.programVersion, preset)) return O::kCancelled;
  newFolder = project::model::withSlash(paths.projectFolder);
  if (konfig.ReadProjectFile() != 0) return O::kNotRead;
  c.projectRead = true;
  if (const int copied = project::model::CopyProjectFiles(konfig, newFolder)) return copied;
  // Must follow ReadProjectFile, which reads the old project, and precede WriteProjectFile, which
  // has to write into the new folder.
  host.SetProjectFile(paths.projectFilePath);
  if (!SameNameIgnoringCase(paths.projectFileName, oldName))
    CDateiHilfe().DeleteSingleFile(newFolder + oldName);
  if (!CopyIniTemplates(c, newFolder)) return O::kNoIniTemplates;
  for (const char* loader : kOldLoaderFiles) {
    if (CDateiHilfe().FileExists(newFolder + loader) == 1) CDateiHilfe().DeleteSingleFile(newFolder + loader);
  }
  if (const int code = ConvertControllers(konfig, newFolder)) return code;
  // Reached only when every controller was converted; an earlier failure returns without the new
  // version number and without the write.
  konfig.SetVersionNumber(c.programVersion);
  if (konfig.WriteProjectFile() != 0) return O::kNotWritten;
  return O::kOk;
}
