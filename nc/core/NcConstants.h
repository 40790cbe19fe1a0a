#pragma once
// Numbers of the NC side's files: archive results and limits, "nc.ini"
// sections, keys and defaults, syntax definition limits and the reserved
// keyword numbers of the program check.

#include <cstddef>
#include <cstdint>

namespace nc {

// Results of CZipArchiv.
namespace ZipResult {
inline constexpr int kOk = 0;
inline constexpr int kNotStarted = -2;      // the archive could not be started
inline constexpr int kFileMissing = -3;     // a listed file is missing; nothing packed
inline constexpr int kArchiveMissing = -4;  // the archive file does not exist
inline constexpr int kTargetMissing = -5;   // the target folder does not exist
// Our own (the packing kit's results beyond 0):
inline constexpr int kArchiveDamaged = -6;  // not a ZIP archive, truncated, damaged or inconsistent entry
inline constexpr int kEntryRefused =
    -7;  // an entry with a folder, "..", an absolute name, a link or a duplicate name
inline constexpr int kEncrypted = -8;       // an encrypted entry
inline constexpr int kTooLarge = -9;        // more than kMaxUnpackedBytes unpacked in all
inline constexpr int kReadFailed = -10;     // a listed file could not be read
inline constexpr int kWriteFailed = -11;    // the archive or an unpacked file could not be written
inline constexpr int kNothingToPack = -12;  // the list named no file
}  // namespace ZipResult

// An archive that unpacks to more than this is refused whole.
inline constexpr std::uint64_t kMaxUnpackedBytes = 16ull * 1024 * 1024;
inline constexpr int kZipDeflateLevel = 9;

// "nc.ini".
inline constexpr const char* kSettingsFileName = "nc.ini";
inline constexpr const char* kColourSection = "NCEDITOR_COLORS";
inline constexpr const char* kKeywordSection = "NCEDITOR_KEYWORDS";
inline constexpr const char* kSyntaxSection = "NCEDITOR_SYNTAX";
inline constexpr const char* kToolTipSection = "ToolTips";
inline constexpr const char* kOpenEditorSection = "Ncaktiv";
inline constexpr const char* kDefaultKey = "DEFAULT";
inline constexpr const char* kCommentKey = "COMMENTAR";
inline constexpr const char* kKeyKey = "KEY";
inline constexpr const char* kErrorKey = "ERROR";
inline constexpr const char* kLabelHiliteKey = "LABEL_HILITE";
inline constexpr const char* kAutoHiliteKey = "AUTO_HILITE";
inline constexpr const char* kAutoParamInfoKey = "AutoParamInfo";
inline constexpr const char* kOpenCountKey = "anzahl";
inline constexpr const char* kNoOpenEditor = "-2";

// Colours as red + 256 green + 65536 blue.
inline constexpr std::uint32_t kDefaultTextColour = 0x000000;
inline constexpr std::uint32_t kDefaultCommentColour = 0xFF0000;  // (0, 0, 255)
inline constexpr std::uint32_t kDefaultKeyColour = 0x0000FF;      // (255, 0, 0)
inline constexpr std::uint32_t kDefaultErrorColour = 0x000080;    // (128, 0, 0)

// A keyword line is read with a buffer of this many bytes.
inline constexpr std::size_t kKeywordLineBufferBytes = 256;
// A written keyword line is closed once its length with the terminating zero
// is above this.
inline constexpr std::size_t kKeywordLineLimitBytes = 41;

// Syntax definitions are read in pieces of at most this many characters.
inline constexpr std::size_t kSdfPieceChars = 1021;

// Colouring examines the first kColourLineChars characters of a line.
inline constexpr std::size_t kColourLineChars = 1000;

// The program check: lines of kAnalyseLineChars or more are errors at column 0.
inline constexpr std::size_t kAnalyseLineChars = 990;
// A number of type 'l' without a digit count must end within this many characters.
inline constexpr std::size_t kFreeIntegerChars = 10;

// Keyword numbers that are found but never checked.
inline constexpr int kEmptyKeyword = 999;
inline constexpr int kUncheckedKeyword = 990;

// Parameters of kind kUseKindBase or more are uses, below it definitions.
inline constexpr int kUseKindBase = 100;

// Error list of the program check.
namespace CheckError {
inline constexpr int kSyntaxKind = 1;
inline constexpr int kDefinitionKind = 2;
inline constexpr int kLabelKind = 3;
inline constexpr int kSyntaxCode = 1;
inline constexpr int kDefinitionConflictCode = 2;
inline constexpr int kLabelUndefinedCode = 31;
inline constexpr int kLabelTwiceCode = 32;
}  // namespace CheckError

}  // namespace nc

// The NC communication window: its messages on the link, the texts it shows
// and the codes of the synchronisation at connect.
namespace nc::komm {

inline constexpr std::uint32_t kListenerBase = 0x65F;       // the link's listener base
inline constexpr std::uint32_t kConnectMessage = 0x65F;     // wParam: ack message, lParam: link window
inline constexpr std::uint32_t kDisconnectMessage = 0x660;  // wParam: ack message, lParam: link window
inline constexpr std::uint32_t kSendDone = 0x65D;           // wParam: result code, lParam: value
inline constexpr std::uint32_t kFetchDone = 0x669;          // wParam: result code, lParam: value

// The words a fetch fills beside the definition count: code size, archive size.
inline constexpr std::uint32_t kFetchResultWords = 2;

// The interface library's export that makes fetching possible.
inline constexpr const char* kFetchExport = "_HoleNCProgrammZipS@20";
inline constexpr const char* kRParamTemplateOverview = "Uebersicht";
inline constexpr const char* kRParamTemplateGroup = "Gruppe";

// Results of SendNextProgram and FetchProgramZip beside the link's codes.
namespace TransferResult {
inline constexpr int kQueued = 0;
inline constexpr int kNoCodeFile = -1;     // the slot names no code file
inline constexpr int kNoDefinitions = -4;  // the definition file does not load
}  // namespace TransferResult

// Choices of the transfer dialog.
namespace Choice {
inline constexpr int kCancel = 0;
inline constexpr int kSend = 1;
inline constexpr int kFetch = 2;
}  // namespace Choice

// Codes of message 6130.
namespace SyncError {
inline constexpr int kNoArchiveItem = 1;        // the identification has no "z" item for the slot
inline constexpr int kShortArchiveItem = 2;     // the "z" item has fewer than two characters
inline constexpr int kBackupFailed = 3;         // a backup copy failed
inline constexpr int kDeleteFailed = 4;         // a program file could not be deleted
inline constexpr int kFetchFailed = 5;          // the fetch series failed; the backups are restored
inline constexpr int kUnpackFailed = 7;         // an archive did not unpack
inline constexpr int kSizesFailed = 8;          // the memory-area sizes could not be written
inline constexpr int kRParamWindowsFailed = 9;  // the R-parameter windows could not be rebuilt
}  // namespace SyncError

// Results of RebuildRParamWindows.
namespace RebuildResult {
inline constexpr int kOk = 0;
inline constexpr int kNoTemplate = -1;
inline constexpr int kNoDefinitions = -2;
inline constexpr int kBuildFailed = -3;
inline constexpr int kWriteFailed = -4;
}  // namespace RebuildResult

// Kinds of the memory-area sizes in the archive settings.
inline constexpr int kSizeCode = 0;
inline constexpr int kSizeArchive = 1;
inline constexpr int kSizeDefinitions = 2;

// Which windows the project view closes (lParam of its window request).
inline constexpr int kCloseNcWindows = 1;
inline constexpr int kCloseRParamWindows = 2;

// Texts.
inline constexpr int kTextNotCreated = 6103;  // connect before the window exists
inline constexpr int kTextAckFailed = 6104;   // the connect acknowledgement could not be posted
inline constexpr int kTextDisconnectAckFailed = 6105;
inline constexpr int kTextCompileFirst = 6113;  // %s: the programs to compile or save first
inline constexpr int kTextNoTemplate = 6114;    // "rpwin_muster.ini" does not read
inline constexpr int kTextPropertiesCaption = 6123;
inline constexpr int kTextSendGeneral = 6126;
inline constexpr int kTextSendAxis = 6127;  // %s: the slot's title
inline constexpr int kTextFetchGeneral = 6128;
inline constexpr int kTextFetchAxis = 6129;  // %s: the slot's title
inline constexpr int kTextSyncError = 6130;  // %d: the code
inline constexpr int kTextRestoreFailed = 6131;
inline constexpr int kTextFetchWithSource = 6132;
inline constexpr int kTextFetchWithoutSource = 6133;
inline constexpr int kTextFetchNoArchive = 6134;
inline constexpr int kTextTextsNotTaken = 6135;
inline constexpr int kTextRecompileAll = 6136;
inline constexpr int kTextAxisTitle = 16035;
inline constexpr int kTextGeneralTitle = 16036;
inline constexpr int kTextDefinitionsNotLoaded = 16160;  // %s: the path
inline constexpr const char* kTextNoCodeFile = "System Error: Nc-File-Name";

}  // namespace nc::komm

// The NC program management window: its window file and template sections,
// the layout keys in "nc.ini", the view's messages and the texts it shows.
namespace nc::verw {

inline constexpr const char* kSummaryFile = "nc1_standard.bin";
inline constexpr const char* kMainSection = "NC-Hauptfenster";
inline constexpr const char* kFallbackSection = "Uebergeordnet";
inline constexpr int kSummaryMode = 1;  // the top window without the comparison window
inline constexpr const char* kLayoutCountKey = "AnzF";
inline constexpr const char* kLayoutWindowKey = "Fenster";
inline constexpr int kFirstWindow = 1;
inline constexpr int kFirstListWindow = 1000;  // numbers from here on are no mask windows
// The action "FensterOeffnen" opens window 10 x (slot + 1): slot s's program.
inline constexpr int kWindowsPerSlot = 10;
inline constexpr int kOpenWindowAction = 4;  // its place in the mask engine's action table

// Messages of the view: the link's notifications (as the editor's), and
// what its buttons post.
inline constexpr std::uint32_t kLinkConnect = 0x65F;     // wParam: ack message
inline constexpr std::uint32_t kLinkDisconnect = 0x660;  // wParam: ack message
inline constexpr std::uint32_t kTabFromButton = 0x665;   // wParam: the button's id
inline constexpr std::uint32_t kBackwardOn = 0x666;      // Shift pressed in a button
inline constexpr std::uint32_t kBackwardOff = 0x667;     // Shift released
inline constexpr std::uint32_t kCommand = 0x111;         // WM_COMMAND: wParam id | code << 16
inline constexpr std::uint32_t kClicked = 0;             // BN_CLICKED
// A button with this style bit does not take the first focus.
inline constexpr std::uint32_t kNoFirstFocusStyle = 0x4;
// Help contexts of a window: its help id plus this.
inline constexpr std::uint32_t kHelpIdBase = 0x20000;
// The caption of a button whose program file is missing.
inline constexpr const char* kMissingCaption = "X";

// Load error states of the document (the state, the code beside it).
namespace LoadError {
inline constexpr int kOk = 0;
inline constexpr int kNoSummaryFile = 3;  // "nc1_standard.bin" missing; code kMissingFileCode
inline constexpr int kUnreadable = 4;     // Our own: the file does not read; code: the reader's
inline constexpr int kLayout = 5;         // "nc.ini" layout; code: the reader's
inline constexpr int kNoAxisTexts = 6;    // the axis texts could not be filled; code 0
inline constexpr int kMissingFileCode = 42;
}  // namespace LoadError

// What opening the window found (PrepareManagementWindow).
namespace Prepare {
inline constexpr int kReady = 0;
inline constexpr int kNoProgram = 1;    // no slot with an active program: nothing opens
inline constexpr int kNoTemplate = 2;   // neither template section reads (6120 shown)
inline constexpr int kBuildFailed = 3;  // the window file was not built (6119 shown)
}  // namespace Prepare

inline constexpr const char* kErrorDetail = ": %d:  %d";  // the state and the code
inline constexpr int kTextNoTemplate = 6114;
inline constexpr int kTextRefused = 6115;
inline constexpr int kTextSummaryFailed = 6119;
inline constexpr int kTextNoSection = 6120;
inline constexpr int kTextLoadFailed = 6121;
inline constexpr int kTextLayoutFailed = 6122;
inline constexpr int kTextTitle = 16001;

}  // namespace nc::verw
