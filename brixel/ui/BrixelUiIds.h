/*
 * Gives the numbers by which the windows look up menus, dialogs, controls and texts in the loaded
 * language library. A control is searched for by its number at run time, so a number that differs
 * from the library's shows up as a missing control or text and not as a compile error.
 */
#pragma once
// Numbers of brixel's windows: commands, dialogs and their controls, texts.

#include <cstdint>

namespace brixel::ui {

inline constexpr std::uint32_t kMenuMain = 17001;
inline constexpr std::uint32_t kCmdConvert = 46001;
inline constexpr std::uint32_t kCmdControllerInfo = 46002;
inline constexpr std::uint32_t kCmdAbout = 57664;
inline constexpr std::uint32_t kCmdExit = 57665;
inline constexpr std::uint32_t kCmdHelpContents = 57666;

inline constexpr std::uint32_t kDlgController = 15002;
inline constexpr std::uint32_t kCtlMainVersion = 15005;
inline constexpr std::uint32_t kCtlName = 15007;
inline constexpr std::uint32_t kCtlOrderNumber = 15008;
inline constexpr std::uint32_t kCtlAddress = 15009;
inline constexpr std::uint32_t kCtlCom = 15010;
inline constexpr std::uint32_t kCtlAxes = 15011;

inline constexpr std::uint32_t kDlgVersion = 15004;
inline constexpr std::uint32_t kCtlVersions = 15006;
inline constexpr std::uint32_t kCtlVersionHelp = 15012;
inline constexpr std::uint32_t kCtlCurrentVersion = 15013;

// The axis text goes directly before the number and carries its own blank: "Axis " and 2 give
// "Axis 2".
inline constexpr int kTextAxis = 16044;
inline constexpr int kTextCommonProgram = 16045;
inline constexpr int kTextProjectNotRead = 16003;
inline constexpr int kTextProjectFile = 16002;
inline constexpr int kTextBadCommandLine = 16048;
inline constexpr int kTextHelpMissing = 16137;

}  // namespace brixel::ui
