#pragma once
// Firmware version texts ("5.04", "5_22", "5_22a") compared by their
// numeric parts.

#include <string>

namespace brixel {

// The number the text begins with; -1 when it begins with no digit.
int VersionMajor(const std::string& version);
// Negative, 0 or positive as a is older than, as old as or newer than b:
// parts split on '.' and '_' compare as numbers where both are numbers
// ("5.9" before "5.10"), otherwise as texts without regard to case; a
// version with more parts is the newer when all others are equal.
int CompareVersions(const std::string& a, const std::string& b);

}  // namespace brixel
