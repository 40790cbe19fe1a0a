#pragma once
// Command, resource and text numbers of tarvos32's own windows.

#include <cstddef>
#include <cstdint>

#include "platform/text/Text.h"

namespace tarvos32::ui::ids {

// Resources of the language library.
inline constexpr std::uint32_t kFrameResource = 17001;  // menu and title
inline constexpr std::uint32_t kAboutDialog = 17002;
inline constexpr std::uint32_t kLanguageDialog = 17003;
inline constexpr std::uint32_t kLanguageList = 17004;
inline constexpr std::uint32_t kHelpOptionsDialog = 17006;
inline constexpr std::uint32_t kHelpOptionsCheck = 17007;
inline constexpr std::uint32_t kVersionDialog = 17017;
inline constexpr std::uint32_t kVersionProgram = 17019;
inline constexpr std::uint32_t kVersionProject = 17020;
inline constexpr std::uint32_t kUpgradeCopy = 17113;
inline constexpr std::uint32_t kUpgradeInPlace = 17114;
// The wait dialog of the firmware conversion program.
inline constexpr std::uint32_t kToolWaitDialog = 15007;
inline constexpr std::uint32_t kToolWaitText = 15144;
// The companion programs of the project level.
inline constexpr std::uint32_t kTarviniInit = 45006;
inline constexpr std::uint32_t kTarviniFirmwareCheck = 45008;
inline constexpr std::uint32_t kBrixelConvert = 45024;
inline constexpr std::uint32_t kAboutSplit = 17021;
inline constexpr std::uint32_t kAboutMore = 17022;

// Application commands.
inline constexpr std::uint32_t kNewProject = 46000;
inline constexpr std::uint32_t kOpenProject = 46001;
inline constexpr std::uint32_t kCloseProject = 46002;
inline constexpr std::uint32_t kOpenRParam = 46009;
inline constexpr std::uint32_t kShowProject = 46010;
inline constexpr std::uint32_t kOpenMachineData = 46011;
inline constexpr std::uint32_t kOpenNc = 46012;
inline constexpr std::uint32_t kOpenDiagnostics = 46013;
inline constexpr std::uint32_t kOpenRecording = 46014;
inline constexpr std::uint32_t kOpenCurves = 46015;
inline constexpr std::uint32_t kOpenFieldbus = 46016;
inline constexpr std::uint32_t kConnect = 46017;
inline constexpr std::uint32_t kToggleLevel = 46018;
inline constexpr std::uint32_t kConvertOld = 46022;
inline constexpr std::uint32_t kLanguage = 46023;
inline constexpr std::uint32_t kHelpStart = 46024;
inline constexpr std::uint32_t kDatenHolen = 46025;  // the data fetch, from the presence check
inline constexpr std::uint32_t kProjektKennungHolen =
    46026;                                              // the data fetch, from the project identification
inline constexpr std::uint32_t kSchnittstelle = 46027;  // the connection-selection dialog
inline constexpr std::uint32_t kRecentFirst = 57616;
inline constexpr std::uint32_t kRecentLast = 57619;
inline constexpr std::uint32_t kAbout = 57664;
inline constexpr std::uint32_t kExit = 57665;
inline constexpr std::uint32_t kHelpIndex = 57666;

// Project document and view commands.
inline constexpr std::uint32_t kDocOpenMachineData = 45009;
inline constexpr std::uint32_t kDocOpenNc = 45010;
inline constexpr std::uint32_t kDocOpenRParam = 45005;
inline constexpr std::uint32_t kDocOpenDiagnostics = 45011;
inline constexpr std::uint32_t kDocOpenRecording = 45023;
inline constexpr std::uint32_t kDocOpenCurves = 45012;
inline constexpr std::uint32_t kDocOpenFieldbus = 45004;
inline constexpr std::uint32_t kDocConnect = 45003;
inline constexpr std::uint32_t kViewToggleLevel = 45016;
inline constexpr std::uint32_t kViewHelpEntry2 = 45015;
inline constexpr std::uint32_t kViewHelpStart = 45022;
inline constexpr std::uint32_t kInsertController = 45018;
inline constexpr std::uint32_t kRemoveController = 45002;
inline constexpr std::uint32_t kChangeController = 45001;
inline constexpr std::uint32_t kControllerProperties = 45021;
inline constexpr std::uint32_t kCopyProject = 46003;
inline constexpr std::uint32_t kDeleteProject = 46004;

// The controller dialogs: type (15001) and settings (15002) with their controls.
inline constexpr std::uint32_t kControllerTypeDialog = 15001;
inline constexpr std::uint32_t kTypeDescription = 15134;
inline constexpr std::uint32_t kTypeList = 15135;
inline constexpr std::uint32_t kControllerDialog = 15002;
inline constexpr std::uint32_t kOrderNumbers = 15100;
inline constexpr std::uint32_t kFolderName = 15101;
inline constexpr std::uint32_t kBusAddresses = 15102;
inline constexpr std::uint32_t kComPorts = 15103;
inline constexpr std::uint32_t kInactiveAxes = 15104;
inline constexpr std::uint32_t kCanRates = 15106;
inline constexpr std::uint32_t kActiveAxes = 15107;
inline constexpr std::uint32_t kActivateAxis = 15108;
inline constexpr std::uint32_t kDeactivateAxis = 15109;
inline constexpr std::uint32_t kFirmwareVersions = 15110;
inline constexpr std::uint32_t kSwitchGroup = 15136;
inline constexpr std::uint32_t kSwitchS1 = 15137;
inline constexpr std::uint32_t kSwitchOffset = 15138;
inline constexpr std::uint32_t kSwitchS2 = 15139;
inline constexpr std::uint32_t kActiveAxesLabel = 15140;
inline constexpr std::uint32_t kInactiveAxesLabel = 15141;
inline constexpr std::uint32_t kHiddenAxesNote = 15142;
// The project dialogs: new project (15003) and folder selection (15006).
inline constexpr std::uint32_t kNewProjectDialog = 15003;
inline constexpr std::uint32_t kBrowseFolder = 15119;
inline constexpr std::uint32_t kNewProjectVersion = 15120;
inline constexpr std::uint32_t kNewProjectFolder = 15121;
inline constexpr std::uint32_t kNewProjectName = 15123;
inline constexpr std::uint32_t kFolderSelectDialog = 15006;
inline constexpr std::uint32_t kFolderTree = 15132;
inline constexpr std::uint32_t kChosenFolder = 15133;
inline constexpr std::uint32_t kProjectFileTitle = 16050;
inline constexpr std::uint32_t kProjectFileFilter = 16056;
// The synchronous-run dialog (15009) and its master selection (15008).
inline constexpr std::uint32_t kSyncRunCommand = 40006;
inline constexpr std::uint32_t kSyncRunDialog = 15009;
inline constexpr std::uint32_t kSyncParticipants = 15143;
inline constexpr std::uint32_t kSyncMasterButton = 15145;
inline constexpr std::uint32_t kSyncMode1 = 15146;
inline constexpr std::uint32_t kSyncMode2 = 15147;
inline constexpr std::uint32_t kSyncMasterName = 15148;
inline constexpr std::uint32_t kMasterDialog = 15008;
inline constexpr std::uint32_t kMasterList = 15149;
inline constexpr int kMasterDialogLowerPx = 23;  // the master selection opens this much below the centre
// Layout changes of dialog 15002: without any visible axis, and in view mode.
inline constexpr int kAllHiddenShrinkPx = 125;
inline constexpr int kViewModeMoveUpPx = 100;

// Messages of the project view: completion of the identification request,
// the link's connect and disconnect notices (listener base 0x591), and the
// window command that the controller's windows post to it.
inline constexpr std::uint32_t WM_PROJ_IDENTIFICATION = 0x590;
inline constexpr std::uint32_t WM_PROJ_LINK_CONNECT = 0x591;
inline constexpr std::uint32_t WM_PROJ_LINK_DISCONNECT = 0x592;
inline constexpr std::uint32_t WM_PROJ_WINDOW_COMMAND = 0x595;
// Window command actions (wParam); lParam names the window kind.
inline constexpr std::uintptr_t kWindowReopen = 0;
inline constexpr std::uintptr_t kWindowResetReconnect = 1;
inline constexpr std::uintptr_t kWindowClose = 2;

// The identification buffer: (axis count + 1) x 51 + 318 bytes.
inline constexpr std::size_t kIdentPerAxisBytes = 51;
inline constexpr std::size_t kIdentFixedBytes = 318;

// Status-bar indicators after the message pane.
inline constexpr std::uint32_t kPaneRecording = 59144;
inline constexpr std::uint32_t kPaneCaps = 59137;
inline constexpr std::uint32_t kPaneNum = 59138;
inline constexpr std::uint32_t kPaneEmpty = 59140;
inline constexpr std::uint32_t kPaneBlanks = 59143;

// Help.
inline constexpr std::uint32_t kIntroductionContext = 83535;
inline constexpr std::uint32_t kHelpOptionsText = 17024;
// Our own: what the introduction box says when it offers the introduction
// by itself and when the user asked for it, and the project window's name
// in its caption (the other window kinds take their group's caption).
inline constexpr std::uint32_t kIntroductionOffered = 18033;
inline constexpr std::uint32_t kIntroductionAsked = 18034;
inline constexpr std::uint32_t kProjectWindowName = 18035;

// The language library's strings that tarvos32's windows fetch by number,
// with the kinds of the arguments they fill in ("" for none: such a text is
// shown as it stands or joined with other pieces).
inline constexpr platform::text::TextUse kTexts[] = {
    {10000, ""},
    {10001, ""},
    {10002, ""},
    {10006, ""},
    {10007, ""},
    {10008, ""},
    {10009, ""},
    {10010, ""},
    {10011, ""},
    {10012, ""},
    {10013, ""},
    {10014, ""},
    {10060, ""},
    {10015, ""},
    {10016, ""},
    {18030, ""},
    {18031, "dd"},
    {18032, ""},
    {18033, ""},
    {18034, ""},
    {18035, ""},
    {16037, ""},
    {16039, ""},
    {16040, ""},
    {16047, ""},
    {10004, ""},
    {16000, ""},
    {16001, ""},
    {16002, ""},
    {16003, ""},
    {16004, ""},
    {16018, ""},
    {16019, ""},
    {16020, ""},
    {16021, ""},
    {16033, ""},
    {16042, ""},
    {16064, ""},
    {16065, ""},
    {16066, ""},
    {16067, ""},
    {16072, ""},
    {16073, ""},
    {16085, ""},
    {16086, ""},
    {16090, ""},
    {16100, ""},
    {16135, "ss"},
    {16136, "ssss"},
    {16137, "s"},
    {16138, "ss"},
    {16139, "ssdd"},
    {16140, "ss"},
    {16145, ""},
    {16146, "s"},
    {16147, ""},
    {16148, "ssss"},
    {16149, "s"},
    {16155, "ss"},
    {18023, "s"},
    {18024, ""},
    {18025, ""},
    {18026, ""},
    {18080, "s"},
    {18081, ""},
    {18082, ""},
    {18083, ""},
    {18084, "d"},
    {18085, "d"},
    {18086, "d"},
    {18087, ""},
    {18088, ""},
    {18089, "s"},
    {18090, "s"},
    {18091, ""},
    {18092, "d"},
    // Port failures in words, what a project file read found wrong.
    {10070, "ss"},
    {10071, ""},
    {10072, "s"},
    {10073, ""},
    {10074, ""},
    {10075, "d"},
    {10076, ""},
    {10077, ""},
    {10078, "s"},
    {10079, "ssd"},
    // Adding, changing and removing controllers.
    {16005, ""},
    {16024, ""},
    {16026, ""},
    {16027, ""},
    {16074, ""},
    {16075, ""},
    {16076, ""},
    {16077, ""},
    {16080, ""},
    {16151, ""},
    {16152, ""},
    {16156, ""},
    {16200, ""},
    {16201, ""},
    {16202, ""},
    {16203, ""},
    {16204, ""},
    {16205, ""},
    {16206, ""},
    // Project dialogs.
    {16050, ""},
    {16056, ""},
    // Older projects.
    {16101, "s"},
    {16102, ""},
    // The companion programs.
    {16005, ""},
    {16048, ""},
    {16059, "d"},
    {16080, ""},
    {16084, ""},
    {16127, ""},
    {16128, ""},
    {16129, ""},
    {16130, "d"},
    {16186, ""},
    {16187, ""},
    {16188, ""},
    {16193, "s"},
    {16194, "s"},
};

}  // namespace tarvos32::ui::ids
