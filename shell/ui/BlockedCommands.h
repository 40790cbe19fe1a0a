#pragma once
// Menu commands a controller's firmware blocks: "version.txt" [Menuepunkte]
// of the controller folder. No widgets.

#include <cstdint>
#include <string>
#include <vector>

namespace shell::ui {

// Empty when the file or the section is missing.
std::vector<std::uint32_t> ReadBlockedMenuCommands(const std::string& versionTxt);

}  // namespace shell::ui
