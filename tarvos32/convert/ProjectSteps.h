#pragma once
// Helpers that the upgrade steps and the 4.x conversion share.

#include <string>

#include "tarvos32/convert/CProjektKonverter.h"

namespace tarvos32::convert {

// Reads the project file into the configuration unless a step of the same
// chain already did; false when it cannot be read.
bool EnsureProjectRead(UpgradeContext& c);
// Copies every file of the program folder's "Ini/" into targetFolder
// (ending in '/'), overwriting; false when none was copied or a copy failed.
bool CopyIniTemplates(const UpgradeContext& c, const std::string& targetFolder);

}  // namespace tarvos32::convert
