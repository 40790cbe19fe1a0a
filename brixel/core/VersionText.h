#pragma once
// The main number of a firmware version text ("5.04", "5_22"); versions are
// ordered by platform::text::compareVersions.

#include <string>

namespace brixel {

// The number the text begins with; -1 when it begins with no digit.
int VersionMajor(const std::string& version);

}  // namespace brixel
