#pragma once
// Project format identifiers ("5_22m03n03d01x01k01v05") and the upgrade
// paths between them. No widgets.

#include <string>
#include <vector>

namespace tarvos32::ui {

// 1 same format, 0 older, -1 newer or not comparable, -2 a convertible 4.x
// project, -3 a 4.0 project. program first, project second.
int CompareVersionIds(const std::string& program, const std::string& project);

// The body that the program's format must have for upgrades to apply.
inline constexpr const char* kCurrentBody = "m03n03d01x01k01v05";
// The kinds of step that bring an older project up to the program's format.
enum class UpgradeStep { TemplatesAndVersion, VersionOnly, Folder };
// The steps for an older project's identifier, in order; empty when it cannot
// be upgraded.
std::vector<UpgradeStep> UpgradeChain(const std::string& programId, const std::string& projectId);
// Number of upgrade steps for an older project's body; 0 when it cannot be
// upgraded.
int UpgradeStepCount(const std::string& programId, const std::string& projectId);

}  // namespace tarvos32::ui
