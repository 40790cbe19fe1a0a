#pragma once
// Numbers of the process diagnostics: list names and limits, the window
// messages of the monitoring, the commands, dialogs and texts by id.

#include <cstddef>
#include <cstdint>

namespace masks::diag {

// Lists of "dg.ini" and their catalogue sections.
inline constexpr int kParamList = 1;  // "DGPR", the parameter window
inline constexpr int kFlagList = 2;   // "DGEA", the I/O window
inline constexpr const char* kParamListName = "DGPR";
inline constexpr const char* kFlagListName = "DGEA";
inline constexpr const char* kCatalogueSection = "PARA";
inline constexpr const char* kDgIni = "dg.ini";
inline constexpr const char* kDgTxt = "dg.txt";
inline constexpr const char* kEmpty = "GetProfileLeer";  // read default: counts as missing

// Window kinds of a diagnostics document.
inline constexpr int kKindNone = 0;
inline constexpr int kKindParams = 1;
inline constexpr int kKindFlags = 2;

// Limits. Our own: counts read from a file are capped by what is present;
// a diagnostics list holds at most 256 entries (the tab order is a byte array).
inline constexpr std::size_t kMaxListEntries = 256;
inline constexpr std::size_t kMaxTextEntries = 65535;
inline constexpr std::size_t kMaxCatalogueEntries = 65535;
inline constexpr std::size_t kMaxOptions = 255;
inline constexpr std::size_t kTextChars = 60;
inline constexpr std::size_t kLabelChars = 79;
inline constexpr std::size_t kTriggerChars = 30;
inline constexpr int kUnset = -10000;           // layout value not yet measured or placed
inline constexpr std::uint8_t kNoDigits = 255;  // digits or decimals not applicable
// Our own: value texts are formatted with bounded widths (digits and
// decimals come from files).
inline constexpr int kMaxValueWidth = 40;
inline constexpr int kMaxValuePrecision = 17;

// Geometry of the view, logical units.
inline constexpr int kMarginX = 4;
inline constexpr int kRowGap = 2;
inline constexpr int kValueGap = 4;   // between value and unit
inline constexpr int kUnitGap = 12;   // name width + value width + 12 = unit x
inline constexpr int kColumnGap = 8;  // between identifier columns of the I/O window
inline constexpr int kSquareGap = 2;  // between square and name

// Window messages of the monitoring (completion and listener messages).
inline constexpr std::uint32_t WM_DG_PARAMS_READ = 0x720;
inline constexpr std::uint32_t WM_DG_IO_READ = 0x721;
inline constexpr std::uint32_t WM_DG_PARAM_WRITTEN = 0x722;
inline constexpr std::uint32_t WM_DG_IO_WRITTEN = 0x723;
inline constexpr std::uint32_t WM_DG_SWITCH_DONE = 0x724;
inline constexpr std::uint32_t WM_DG_LINK_PARAMS = 0x725;  // + 1 disconnect
inline constexpr std::uint32_t WM_DG_LINK_IO = 0x727;      // + 1 disconnect
inline constexpr std::uint32_t WM_DG_SWITCH_OFF_DONE = 0x729;
inline constexpr std::uint32_t WM_DG_DAW_READ = 0x72A;
inline constexpr std::uint32_t WM_DG_DAW_WRITTEN = 0x72B;
inline constexpr std::uint32_t WM_DG_WAIT_CLOSE = 0x72C;
inline constexpr std::uint32_t WM_DG_DAW_RESET = 0x72D;

// Request kinds of the link.
inline constexpr int kOnce = 0;
inline constexpr int kCyclic = 1;

// Commands of the diagnostics windows.
namespace DiagCommand {
inline constexpr int kParamWindow = 41000;
inline constexpr int kFlagWindow = 41001;
inline constexpr int kCloseAll = 41002;
inline constexpr int kPositioning = 41003;
inline constexpr int kEditFlagList = 41004;
inline constexpr int kEditParamList = 41005;
inline constexpr int kMonitoring = 41006;
inline constexpr int kAutoArrange = 41007;
inline constexpr int kOutputs = 41008;
inline constexpr int kCatalogueNames = 41009;
inline constexpr int kIntroHelp = 41010;
inline constexpr int kWriteDialog = 41011;
inline constexpr int kHelpIndex = 57666;  // the frame's help command
}  // namespace DiagCommand

// The help key of the diagnostics windows and their dialogs in the type's
// help table.
inline constexpr const char* kDiagHelpKey = "dg";

// Dialogs and their controls.
namespace DiagDialog {
inline constexpr int kTemplate = 7000;
inline constexpr int kWrite = 7001;
inline constexpr int kWriteCombo = 7003;
inline constexpr int kWriteNewLabel = 7005;
inline constexpr int kWriteNewValue = 7006;
inline constexpr int kWriteCurrent = 7007;
inline constexpr int kWriteUnitCurrent = 7008;
inline constexpr int kWriteUnitNew = 7009;
inline constexpr int kWriteButton = 7010;
inline constexpr int kWait = 7011;
inline constexpr int kWaitText = 7012;
inline constexpr int kWindows = 7015;
inline constexpr int kWindowsParams = 7017;
inline constexpr int kWindowsFlags = 7018;
inline constexpr int kList = 7019;
inline constexpr int kListCatalogue = 7021;
inline constexpr int kListIndex = 7023;
inline constexpr int kListName = 7026;
inline constexpr int kListUnit = 7028;
inline constexpr int kListDigits = 7030;
inline constexpr int kListDecimals = 7032;
inline constexpr int kListController = 7034;
inline constexpr int kListOption = 7036;
inline constexpr int kListEntries = 7038;
inline constexpr int kListApply = 7039;
inline constexpr int kListRemove = 7040;
inline constexpr int kDragCursor = 7041;
inline constexpr int kValueEntry = 7042;
inline constexpr int kValueEntryEdit = 7043;
// Labels of 7019 in the order of the catalogue's label keys.
inline constexpr int kListLabels[9] = {7020, 7022, 7035, 7033, 7025, 7027, 7029, 7031, 7037};
}  // namespace DiagDialog

// Texts of the language library.
namespace DiagText {
inline constexpr int kWriteFailed = 8201;  // + path
inline constexpr int kReadFailed = 8202;   // + path
inline constexpr int kLineHeight = 8203;   // used for its height only
inline constexpr int kParamTitle = 8204;
inline constexpr int kFlagTitle = 8205;
inline constexpr int kDocTitle = 8206;
inline constexpr int kBadNumberHead = 8207;  // + label
inline constexpr int kBadNumberTail = 8208;
inline constexpr int kInputTitle = 8209;
inline constexpr int kOutOfRange = 8210;
inline constexpr int kRangeLow = 8211;
inline constexpr int kRangeHigh = 8212;
inline constexpr int kDigitsBelowDecimals = 8213;
inline constexpr int kOutputsOff = 8217;
inline constexpr int kParamReadFailed = 8218;
inline constexpr int kFlagReadFailed = 8219;
inline constexpr int kParamWriteFailed = 8221;
inline constexpr int kSwitchFailed = 8222;
inline constexpr int kFlagWriteFailed = 8223;
inline constexpr int kListFull = 8224;
inline constexpr int kCatalogueProblem = 8225;
inline constexpr int kWaitReset = 8226;
inline constexpr int kWaitSwitchOff = 8227;
inline constexpr int kDawReadFailed = 8228;
inline constexpr int kDawWriteFailed = 8229;
inline constexpr int kDawResetFailed = 8230;
inline constexpr int kApplyQuestion = 8231;
inline constexpr int kKeepQuestion = 8232;
}  // namespace DiagText

}  // namespace masks::diag
