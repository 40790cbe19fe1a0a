// Data of older template generations in a controller folder, brought to the
// current level with the conversion store of the controller type.
#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "platform/text/Text.h"
#include "project/model/ControllerSetup.h"
#include "project/model/ConversionStore.h"
#include "project/model/ModelConstants.h"
#include "project/model/PathText.h"

namespace project::model {
namespace {

namespace F = FirmwareConversionResult;

// [Version] "PC" of the folder's "version.txt": the number, -1 when absent.
int dataLevel(const std::string& folder) {
  const std::string v = platform::profile::getString(folder + "/version.txt", "Version", "PC", kProfileLeer,
                                                     kShortValueChars + 1);
  if (v == kProfileLeer) return -1;
  return static_cast<int>(platform::text::toLong(v));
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
  if (!CopyFromConversionStore(store, folder, {"*_rp_standard_itx.txm", "rpwin_muster.ini"}))
    return F::kNoRParamTemplate;
  if (level == kLevelWithMdTemplates) {
    const int md = InstallMachineDataWindows(store, folder, {"*.txm", "md_wini.ini", "md_fenster.def"});
    if (md != F::kOk) return md;
  }
  if (!rebuild || rebuild->UpdateRParamWindows(konfig) != 0) return F::kRParamWindowsFailed;
  return F::kOk;
}

}  // namespace project::model
