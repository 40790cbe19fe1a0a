// Data of older template generations in a controller folder, brought to the
// current level with the conversion store of the controller type.
#include <algorithm>
#include <initializer_list>

#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "platform/text/Text.h"
#include "shell/model/ControllerSetup.h"
#include "shell/model/DateiHilfe.h"
#include "shell/model/ModelConstants.h"
#include "shell/model/PathText.h"

namespace shell::model {
namespace {

namespace F = FirmwareConversionResult;

// [Version] "PC" of the folder's "version.txt": the number, -1 when absent.
int dataLevel(const std::string& folder) {
  const std::string v = platform::profile::getString(folder + "/version.txt", "Version", "PC", kProfileLeer,
                                                     kShortValueChars + 1);
  if (v == kProfileLeer) return -1;
  return static_cast<int>(platform::text::toLong(v));
}

// Copies the store's files that match any of the patterns; false when none
// was copied or a copy failed.
bool copyMatching(const std::string& store, const std::string& folder,
                  std::initializer_list<const char*> patterns) {
  CDateiHilfe files;
  std::vector<std::string> names;
  for (const char* pattern : patterns) files.ListFiles(store + pattern, names);
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return !names.empty() && files.CopyListedFiles(store, folder + "/", names) >= 1;
}

// Level 7 keeps its machine data in "md_standard.bin".
int convertMachineData(const std::string& store, const std::string& folder) {
  if (!copyMatching(store, folder, {"*.txm", "md_wini.ini", "md_fenster.def"})) return F::kNoMdTemplate;
  CDateiHilfe files;
  files.DeleteFilesForced(folder + "/*_fmdtxt.txm");
  if (files.FileExists(folder + "/standard.bin") != 1) return F::kOk;
  if (platform::fs::exists(folder + "/md_standard.bin")) return F::kStandardNotRenamed;
  const auto standard = platform::fs::findExisting(folder + "/standard.bin");
  if (!standard || platform::fs::renamePath(*standard, folder + "/md_standard.bin") != 0)
    return F::kStandardNotRenamed;
  return F::kOk;
}

}  // namespace

int ConvertFirmwareFolder(const std::string& controllerFolder, const std::string& conversionStore,
                          RParamWindowBuilder* rebuild, CProjKonfig& konfig) {
  const std::string folder = resolvedPath(withoutSlash(controllerFolder));
  const int level = dataLevel(folder);
  if (level <= 0) return F::kNoDataLevel;
  if (level >= kCurrentDataLevel) return F::kOk;
  if (level < kOldestConvertibleLevel) return F::kTooOld;
  const std::string store = withSlash(resolvedPath(conversionStore));
  if (!copyMatching(store, folder, {"*_rp_standard_itx.txm", "rpwin_muster.ini"}))
    return F::kNoRParamTemplate;
  if (level == kLevelWithMdTemplates) {
    const int md = convertMachineData(store, folder);
    if (md != F::kOk) return md;
  }
  if (!rebuild || rebuild->UpdateRParamWindows(konfig) != 0) return F::kRParamWindowsFailed;
  return F::kOk;
}

}  // namespace shell::model
