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

// The NC editor's dialogs, menu and controls.
namespace NcEditorId {
inline constexpr std::uint32_t kContextMenu = 5004;
inline constexpr std::uint32_t kFunctionList = 5518;     // dialog
inline constexpr std::uint32_t kFunctionListBox = 6551;  // its list box
inline constexpr std::uint32_t kFindDialog = 5530;       // find
inline constexpr std::uint32_t kReplaceDialog = 5531;    // find and replace
inline constexpr std::uint32_t kFindWhat = 1152;         // edit: text to find
inline constexpr std::uint32_t kReplaceWith = 1153;      // edit: replacement
inline constexpr std::uint32_t kMatchCase = 1041;        // check box
inline constexpr std::uint32_t kWholeWord = 1040;        // check box
inline constexpr std::uint32_t kFindNext = 1;            // button
inline constexpr std::uint32_t kReplaceOne = 1024;       // button
inline constexpr std::uint32_t kReplaceAll = 1025;       // button
}  // namespace NcEditorId

// Commands of the NC editor (menu 5004 and keys).
namespace NcCmd {
inline constexpr std::uint32_t kCloseNcWindows = 40001;
inline constexpr std::uint32_t kFunctionList = 40011;
inline constexpr std::uint32_t kRParamDefinitions = 40015;  // the definition editor
inline constexpr std::uint32_t kSaveAndCompile = 40017;     // comes with compiling
inline constexpr std::uint32_t kNcProperties = 40018;
inline constexpr std::uint32_t kCompileResult = 40019;      // comes with the result window
inline constexpr std::uint32_t kNcManagement = 40024;       // comes with the management window
inline constexpr std::uint32_t kDefinitionsDialog = 40026;  // the list of definitions
inline constexpr std::uint32_t kPrintPreview = 40050;
inline constexpr std::uint32_t kPrint = 40051;
inline constexpr std::uint32_t kIntroduction = 40053;
inline constexpr std::uint32_t kTrackLine = 40054;
inline constexpr std::uint32_t kProgramHelp = 40055;
inline constexpr std::uint32_t kContextHelp = 40056;
inline constexpr std::uint32_t kClose = 57602;
inline constexpr std::uint32_t kSave = 57603;
inline constexpr std::uint32_t kSaveAs = 57604;
inline constexpr std::uint32_t kFilePrint = 57607;
inline constexpr std::uint32_t kCut = 57635;
inline constexpr std::uint32_t kFind = 57636;
inline constexpr std::uint32_t kPaste = 57637;
inline constexpr std::uint32_t kReplace = 57641;
inline constexpr std::uint32_t kUndo = 57643;
inline constexpr std::uint32_t kHelpIndex = 57666;
inline constexpr std::uint32_t kFont = 57696;
}  // namespace NcCmd

// Texts of the NC editor.
namespace NcText {
inline constexpr int kSaveQuestion = 6016;  // %s: the program's display name
inline constexpr int kPage = 6020;          // the footer's page label
inline constexpr int kNotFound = 6021;
inline constexpr int kReplaced = 6022;
inline constexpr int kCannotWrite = 6112;  // %s: the file's name and extension
inline constexpr int kNcWindowsRefused = 6115;
inline constexpr int kOpenRefused = 6116;
inline constexpr int kReadOnlyOnline = 6137;  // our own: the caption's reason while online
inline constexpr int kNcPrograms = 16001;     // the document title
inline constexpr int kFileNotLoaded = 16119;  // followed by the path
}  // namespace NcText

// The editor's font, pop-up colours and sizes.
inline constexpr const char* kEditorFontFace = "Courier";
inline constexpr int kEditorFontPt = 10;
inline constexpr std::uint32_t kParamInfoBackgroundRgb = 0xFFFFE1;  // light yellow
inline constexpr int kParamInfoFontPt = 9;
inline constexpr int kParamInfoMarginLeftPx = 1;
inline constexpr int kParamInfoMarginRightPx = 5;
inline constexpr int kParamInfoMarginTopPx = 0;
inline constexpr int kParamInfoMarginBottomPx = 3;
inline constexpr int kFunctionListLinesInitial = 6;
inline constexpr int kFunctionListLinesEditor = 8;
// Help contexts of a program: (slot + kHelpSlotBase) * kHelpSlotFactor + keyword.
inline constexpr std::uint32_t kHelpSlotBase = 1501;
inline constexpr std::uint32_t kHelpSlotFactor = 100;
// Printing, in device units of the print rectangle.
inline constexpr int kPrintIndentLeft = 150;
inline constexpr int kPrintIndentTop = 100;
inline constexpr int kPrintIndentBottom = 200;
inline constexpr int kPrintFooterAboveBottom = 100;
inline constexpr int kPrintDateRightGap = 80;
inline constexpr double kPageMarginMm = 20.0;

// The help key of the NC windows.
inline constexpr const char* kNcHelpKey = "nc";

// Without the fetch, dialog 5516 closes up: send and cancel move up, the list down.
inline constexpr int kSendLiftPx = 30;
inline constexpr int kCancelLiftPx = 15;
inline constexpr int kListDropPx = 10;
// Tab stops of the memory report, in dialog units.
inline constexpr int kReportTabStopsDu[] = {120, 150};

// The NC program management window: its template (and context menu) number.
inline constexpr std::uint32_t kManagementTemplate = 6118;
// The compile result window: its dialog, controls and layout.
namespace NcResultId {
inline constexpr std::uint32_t kDialog = 5508;
inline constexpr std::uint32_t kOk = 1;       // jump to the chosen error
inline constexpr std::uint32_t kList = 6520;  // the result lines
}  // namespace NcResultId
// The result window's list keeps this distance from every edge.
inline constexpr int kResultListMarginPx = 5;
// The R-parameter definition dialogs.
namespace RParamId {
inline constexpr std::uint32_t kEditor = 5507;  // dialog: one definition
inline constexpr std::uint32_t kList = 5509;    // dialog: all definitions
inline constexpr std::uint32_t kPrompt = 5511;  // dialog: the number of a new definition
inline constexpr std::uint32_t kNumber = 6502;
inline constexpr std::uint32_t kKind = 6503;
inline constexpr std::uint32_t kText = 6504;
inline constexpr std::uint32_t kShortText = 6505;
inline constexpr std::uint32_t kGroup = 6506;
inline constexpr std::uint32_t kFirstSwitch = 6507;
inline constexpr std::uint32_t kMinimum = 6508;
inline constexpr std::uint32_t kMaximum = 6509;
inline constexpr std::uint32_t kValue = 6510;
inline constexpr std::uint32_t kPrevious = 6511;
inline constexpr std::uint32_t kNext = 6512;
inline constexpr std::uint32_t kApply = 6513;
inline constexpr std::uint32_t kChoose = 6514;
inline constexpr std::uint32_t kSecondSwitch = 6515;
inline constexpr std::uint32_t kDelete = 6517;
inline constexpr std::uint32_t kNew = 6518;
inline constexpr std::uint32_t kHandMade = 6519;
inline constexpr std::uint32_t kPromptNumber = 6521;
inline constexpr std::uint32_t kPromptRange = 6523;
inline constexpr std::uint32_t kListBox = 6530;
// Our own: the R-parameter windows of %s could not be rebuilt (%d: the code).
inline constexpr int kTextWindowsNotRebuilt = 6015;
}  // namespace RParamId

}  // namespace nc::ui
