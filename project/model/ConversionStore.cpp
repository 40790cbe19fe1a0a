/*
 * Fills a controller folder from a store of window files. Names are gathered per pattern and
 * copied in one call, and the machine-data step runs this copy first, so that nothing in the
 * target is deleted or renamed when the copy fails.
 */
#include "project/model/ConversionStore.h"

#include <algorithm>

#include "platform/fs/Fs.h"
#include "project/model/ControllerSetup.h"
#include "project/model/DateiHilfe.h"

namespace project::model {

namespace F = FirmwareConversionResult;

bool CopyFromConversionStore(const std::string& store, const std::string& folder,
                             const std::vector<std::string>& patterns) {
  CDateiHilfe files;
  std::vector<std::string> names;
  for (const auto& pattern : patterns) files.ListFiles(store + pattern, names);
  // unique drops only equal neighbours, so the sort must come first; a file matched by two
  // patterns is then copied once.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return !names.empty() && files.CopyListedFiles(store, folder + "/", names) >= 1;
}

int InstallMachineDataWindows(const std::string& store, const std::string& folder,
                              const std::vector<std::string>& mdPatterns) {
  if (!CopyFromConversionStore(store, folder, mdPatterns)) return F::kNoMdTemplate;
  CDateiHilfe files;
  files.DeleteFilesForced(folder + "/*_fmdtxt.txm");
  if (files.FileExists(folder + "/standard.bin") != 1) return F::kOk;
  // An existing md_standard.bin is not overwritten.
  if (platform::fs::exists(folder + "/md_standard.bin")) return F::kStandardNotRenamed;
  const auto standard = platform::fs::findExisting(folder + "/standard.bin");
  if (!standard || platform::fs::renamePath(*standard, folder + "/md_standard.bin") != 0)
    return F::kStandardNotRenamed;
  return F::kOk;
}

}  // namespace project::model
