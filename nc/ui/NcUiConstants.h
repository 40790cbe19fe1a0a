#pragma once
// Numbers of the NC windows' dialogs and controls, with their units.

#include <cstdint>

namespace nc::ui {

namespace NcDlg {
inline constexpr std::uint32_t kCompare = 5516;      // the programs differ: fetch, send or cancel
inline constexpr std::uint32_t kArchivePage = 5519;  // properties: archiving
inline constexpr std::uint32_t kHelpPage = 5520;     // properties: the editor's help functions
inline constexpr std::uint32_t kProgress = 5521;     // a transfer series runs
}  // namespace NcDlg

namespace NcCtl {
inline constexpr std::uint32_t kArchiveActive = 6555;
inline constexpr std::uint32_t kArchiveSource = 6556;
inline constexpr std::uint32_t kAutoParamInfo = 6557;
inline constexpr std::uint32_t kAutoHighlight = 6558;
inline constexpr std::uint32_t kMemoryReport = 6559;
inline constexpr std::uint32_t kProgressText = 6560;
inline constexpr std::uint32_t kCompareList = 6561;
inline constexpr std::uint32_t kFetch = 40057;
inline constexpr std::uint32_t kSend = 40058;
inline constexpr std::uint32_t kCancel = 40059;
}  // namespace NcCtl

// The help key of the NC windows.
inline constexpr const char* kNcHelpKey = "nc";

// Without the fetch, dialog 5516 closes up: send and cancel move up, the list down.
inline constexpr int kSendLiftPx = 30;
inline constexpr int kCancelLiftPx = 15;
inline constexpr int kListDropPx = 10;
// Tab stops of the memory report, in dialog units.
inline constexpr int kReportTabStopsDu[] = {120, 150};

}  // namespace nc::ui
