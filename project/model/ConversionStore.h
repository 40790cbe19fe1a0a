#pragma once
// Window files of older data levels brought up to date from the conversion
// store of a controller type ("Convert/<type>/" in the program folder). The
// add-controller path and the firmware conversion program share these steps.

#include <string>
#include <vector>

namespace project::model {

// Copies the store's files that match any of the patterns into folder; false
// when none was copied or a copy failed (its message shown).
bool CopyFromConversionStore(const std::string& store, const std::string& folder,
                             const std::vector<std::string>& patterns);

// Level 7: the machine-data window files matching mdPatterns come from the
// store, the old machine-data texts "*_fmdtxt.txm" go and "standard.bin"
// becomes "md_standard.bin". FirmwareConversionResult::kOk, kNoMdTemplate or
// kStandardNotRenamed.
int InstallMachineDataWindows(const std::string& store, const std::string& folder,
                              const std::vector<std::string>& mdPatterns);

}  // namespace project::model
