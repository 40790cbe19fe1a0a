#pragma once
// The numbers of the recording window: its messages, commands, dialogs,
// texts, the document's limits and colours, and its files.

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace curves {

// Messages of the recording view; completions carry the result code in
// wParam (0 success) and the result value in lParam.
inline constexpr std::uint32_t WM_XY_PROGRESS_CLOSE = 0x4C8;  // to the wait dialog: close
inline constexpr std::uint32_t WM_XY_INIT_DONE = 0x4C9;
inline constexpr std::uint32_t WM_XY_LINK_CONNECT = 0x4CA;  // listener base
inline constexpr std::uint32_t WM_XY_LINK_DISCONNECT = 0x4CB;
inline constexpr std::uint32_t WM_XY_STATUS_DONE = 0x4CC;
inline constexpr std::uint32_t WM_XY_SETTINGS_DONE = 0x4CD;
inline constexpr std::uint32_t WM_XY_DATA_DONE = 0x4CE;
inline constexpr std::uint32_t WM_XY_END_DONE = 0x4CF;

namespace XyCmd {
inline constexpr std::uint32_t kTrigger = 43003;   // trigger list, then the trigger settings
inline constexpr std::uint32_t kStatus = 43004;    // status dialog
inline constexpr std::uint32_t kDivider = 43005;   // sampling divider
inline constexpr std::uint32_t kEnd = 43006;       // end the recording
inline constexpr std::uint32_t kReadOut = 43009;   // read the recording out
inline constexpr std::uint32_t kStart = 43010;     // start the recording
inline constexpr std::uint32_t kClose = 43011;     // close the document
inline constexpr std::uint32_t kChannels = 43012;  // channel list
inline constexpr std::uint32_t kIntro = 43013;     // introduction help
inline constexpr std::uint32_t kShow = 43014;      // show "tmp.gra" again
inline constexpr std::uint32_t kHelp = 57666;      // help file at its start
}  // namespace XyCmd

namespace XyDlg {
inline constexpr int kDivider = 11001;
inline constexpr int kTrigger = 11002;
inline constexpr int kStatus = 11005;
inline constexpr int kWait = 11007;
inline constexpr int kTemplate = 11000;  // the window's menu
}  // namespace XyDlg

namespace XyText {
inline constexpr int kWriteFailed = 12000;     // "tmp.gra" not written; " %d" with the code
inline constexpr int kInvalidEntry = 12002;    // an entry is not a valid number
inline constexpr int kRangeTo = 12003;         // between the bounds of a range
inline constexpr int kModeEdgeRising = 12004;  // trigger modes 0 to 3
inline constexpr int kModeEdgeFalling = 12005;
inline constexpr int kModeLevelAbove = 12006;
inline constexpr int kModeLevelBelow = 12007;
inline constexpr int kLevel = 12009;
inline constexpr int kPostTrigger = 12010;
inline constexpr int kRangeFrom = 12013;  // before the bounds of a range
inline constexpr int kStartFailed = 12014;
inline constexpr int kTooManyValues = 12015;  // the result does not fit the document
inline constexpr int kStatusFailed = 12016;
inline constexpr int kReadOutFailed = 12017;
inline constexpr int kEndFailed = 12018;
inline constexpr int kTitle = 12019;
inline constexpr int kChannels = 12020;
inline constexpr int kNoChannels = 12021;
inline constexpr int kTrigger = 12022;
inline constexpr int kMode = 12023;
inline constexpr int kNoTrigger = 12024;
inline constexpr int kTimeBase = 12025;
inline constexpr int kDivider = 12026;
inline constexpr int kViewerFailed = 12027;  // " 3" with a bus error
inline constexpr int kViewerNotLoaded = 12028;
// Texts of our own beside the window's.
inline constexpr int kNotInCatalogue = 12029;   // a channel of the read-out is not in the catalogue
inline constexpr int kListsNotStored = 12030;   // catalogue, texts or "xy.ini" not readable or writable
inline constexpr int kTooManyChannels = 12031;  // more channels than one recording carries
inline constexpr int kViewerNotRunning = 12032;  // no viewer on the bus, and the bus cannot start one
}  // namespace XyText

// The document's own limits and the exchange's.
inline constexpr int kXyMaxChannels = 10;
inline constexpr int kXyValueBudget = 8000;  // (2 x channels + 1) x values per channel
inline constexpr int kXyMaxSentChannels = 4;
inline constexpr double kXyMaxPostTriggerPercent = 100.0;
inline constexpr long kXyMaxDivider = 2147483647;

// Channel colours by position.
struct XyColour {
  std::uint8_t red, green, blue;
};
inline constexpr XyColour kXyColours[kXyMaxChannels] = {
    {0, 255, 0}, {127, 0, 127}, {0, 255, 255}, {0, 127, 127}, {127, 0, 0},
    {0, 127, 0}, {0, 127, 127}, {127, 0, 127}, {0, 0, 0},     {0, 0, 0}};

// Files of the controller folder and the lists inside "xy.ini".
inline constexpr const char* kXyIni = "xy.ini";
inline constexpr const char* kXyGraFile = "tmp.gra";
inline constexpr int kXyChannelList = 1;
inline constexpr int kXyTriggerList = 2;
inline constexpr const char* kXyChannelListName = "DGXY";
inline constexpr const char* kXyTriggerListName = "DGTR";
inline constexpr int kXyWindowNumber = 1;
inline constexpr const char* kXyWindowName = "XY";
inline constexpr const char* kXyHelpKey = "xy";
// Our own: how long a hand-over waits for a viewer that is neither on the
// bus nor startable by it (one the user is starting) before saying so.
inline constexpr std::chrono::milliseconds kXyViewerStartWait{5000};

// Request kinds of the link.
inline constexpr int kXyOnce = 0;
inline constexpr int kXyCyclic = 1;

// GRA writer: results and the column layout.
namespace GraWrite {
inline constexpr int kOk = 0;
inline constexpr int kNotCreated = -1;
inline constexpr int kNoData = -2;
}  // namespace GraWrite
inline constexpr int kGraColumnChars = 31;
inline constexpr std::size_t kGraMaxTextChars = 30;

// Digits and decimals 255: not applicable; shown and written as these.
inline constexpr std::uint8_t kXyNotApplicable = 255;
inline constexpr std::uint8_t kXyDefaultDigits = 1;
inline constexpr std::uint8_t kXyDefaultDecimals = 0;

}  // namespace curves
