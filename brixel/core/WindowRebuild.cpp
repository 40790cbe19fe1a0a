/*
 * Rebuilds the window files of a controller folder and reports the outcome as a result code.
 * RebuildWindowFiles first fetches the templates an older generation needs, then has
 * RebuildRParamWindows build and write a window file for each entry, and last installs the
 * machine-data windows if the folder's generation calls for them. The order matters: the entries
 * are built from the template that the first step may just have copied.
 */
#include "brixel/core/WindowRebuild.h"

#include "brixel/core/BrixelConstants.h"
#include "brixel/core/CProjKonfig.h"
#include "masks/core/CRParamFensterGenerator.h"
#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "platform/text/Text.h"
#include "records/CParamDefTabelle.h"
#include "project/model/ConversionStore.h"
#include "project/model/Messages.h"
#include "project/model/ModelConstants.h"

namespace brixel {
namespace {

namespace RB = RebuildResult;
namespace P = RParamResult;

masks::RParamGeneratorInput generatorInput(const CProjKonfig& konfig, const std::string& folder) {
  masks::RParamGeneratorInput input;
  input.folder = folder;
  // The bound is inclusive because entry 0 holds the general parameters: two axes give entries 0,
  // 1 and 2. Inactive entries are added too, so that an entry's index stays its number.
  for (int i = 0; i <= konfig.GetAchsanzahl(); ++i) {
    masks::RParamAxisEntry entry;
    entry.active = konfig.GetAchse(i, entry.fileName) == 1;
    entry.displayName = i == 0 ? project::model::textById(txt::kGeneral)
                               : project::model::textById(txt::kAxis) + " " + std::to_string(i);
    input.axes.push_back(entry);
  }
  return input;
}

// The entry's R-parameter definition file: its NC program name with "fhr"
// in place of the last three characters.
std::string definitionFile(const std::string& programName) {
  // "xk4.ncp" becomes "xk4.fhr"; a name of three characters or fewer becomes just "fhr".
  const std::size_t keep = programName.size() > 3 ? programName.size() - 3 : 0;
  return programName.substr(0, keep) + "fhr";
}

int rebuildEntry(const CProjKonfig& konfig, const std::string& folder, int entry) {
  std::string program;
  konfig.GetAchse(entry, program);
  masks::CRParamFensterGenerator generator(generatorInput(konfig, folder));
  if (generator.ReadFullTemplate(masks::kRParamTemplateFile, "Uebergeordnet", "Gruppe") != 0)
    return P::kTemplateUnreadable;
  CParamDefTabelle table;
  if (table.Load(folder + platform::fs::diskName(definitionFile(program))) != 0)
    return P::kDefinitionUnreadable;
  if (generator.BuildAxisWindows(entry, table) != 0) return P::kWindowsNotBuilt;
  // A window file that could not be written is as much a failure as one not built.
  if (generator.WriteAxisFile(entry) != 0) return P::kWindowsNotBuilt;
  return P::kOk;
}

}  // namespace

int GenerationOf(const std::string& folder) {
  const std::string v =
      platform::profile::getString(folder + kVersionFile, "Version", "PC", project::model::kLeer);
  // The default doubles as the mark for a missing key, so a key holding that same text also counts
  // as absent.
  if (v == project::model::kLeer) return -1;
  return static_cast<int>(platform::text::toLong(v));
}

int RebuildRParamWindows(const CProjKonfig& konfig, const std::string& folder) {
  // A failed entry does not stop the others; with several failures the code of the last one is
  // returned.
  int result = P::kOk;
  for (int i = 0; i <= konfig.GetAchsanzahl(); ++i)
    if (const int code = rebuildEntry(konfig, folder, i)) result = code;
  return result;
}

int RebuildWindowFiles(const CProjKonfig& konfig, const std::string& folder, const std::string& store,
                       int generation) {
  // Only generations below kArchiveGeneration take their templates from the store; this must
  // precede the rebuild, which reads them.
  if (generation < kArchiveGeneration &&
      !project::model::CopyFromConversionStore(store, folder,
                                               {"*_rp_standard_itx.txm", masks::kRParamTemplateFile}))
    return RB::kTemplatesNotCopied;
  if (RebuildRParamWindows(konfig, folder) != 0) return RB::kRParamWindowsFailed;
  // From here the generation recorded in the folder decides, not the parameter. An absent one (-1)
  // and 0 both end in kNoGeneration.
  const int current = GenerationOf(folder);
  if (current <= 0) return RB::kNoGeneration;
  if (current < kOldestGeneration) return RB::kTooOld;
  if (current != kMdTemplateGeneration) return RB::kOk;
  return project::model::InstallMachineDataWindows(
      store, folder, {"*_md_standard_itx.txm", "md_wini.ini", "md_fenster.def"});
}

}  // namespace brixel
