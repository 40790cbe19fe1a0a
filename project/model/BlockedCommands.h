#pragma once
// Menu commands a controller's firmware blocks: "version.txt" [Menuepunkte]
// of the controller folder; tarvos32 and tarvini disable them.

#include <cstdint>
#include <string>
#include <vector>

namespace project::model {

// Empty when the file or the section is missing.
std::vector<std::uint32_t> ReadBlockedMenuCommands(const std::string& versionTxt);

}  // namespace project::model
