#pragma once
// Dialogs, controls, menus and commands of the mask windows (numbers of the
// language library).

#include <cstdint>

namespace masks::ui::ids {

inline constexpr std::uint32_t kParamInfoDialog = 1001;
inline constexpr std::uint32_t kProgressDialog = 1013;
inline constexpr std::uint32_t kCompareDialog = 1015;
inline constexpr std::uint32_t kConfigDialog = 1022;
inline constexpr std::uint32_t kCodeDialog = 1025;

inline constexpr std::uint32_t kInfoHeading = 1004;
// Label/value controls of the parameter information dialog, row by row.
inline constexpr std::uint32_t kInfoFields[] = {1007, 1020, 1008, 1009, 1010, 1012, 1014, 1016, 1018, 1019};
inline constexpr std::uint32_t kProgressText = 1011;
inline constexpr std::uint32_t kTakeController = 1006;
inline constexpr std::uint32_t kShowDifferences = 1017;
inline constexpr std::uint32_t kConfigList = 1023;
inline constexpr std::uint32_t kCodePrompt = 1005;
inline constexpr std::uint32_t kCodeMaster = 1002;
inline constexpr std::uint32_t kCodeEdit = 1026;

// The machine-data menu and its commands.
inline constexpr std::uint32_t kMdMenu = 1003;
inline constexpr std::uint32_t kCmdSave = 32700;
inline constexpr std::uint32_t kCmdShowMainWindow = 32706;
inline constexpr std::uint32_t kCmdAxisComparison = 32715;
inline constexpr std::uint32_t kCmdCloseAll = 32717;
inline constexpr std::uint32_t kCmdChangeConfiguration = 32719;

}  // namespace masks::ui::ids
