#pragma once
// Numbers of tarvini's windows: commands, dialogs and their controls, the
// view's messages and the texts the windows show.

#include <cstdint>

namespace tarvini::ui {

inline constexpr std::uint32_t kMenuMain = 17001;
inline constexpr std::uint32_t kCmdInitialise = 45006;
inline constexpr std::uint32_t kCmdFirmwareCheck = 45008;
inline constexpr std::uint32_t kCmdController = 45021;
inline constexpr std::uint32_t kCmdAbout = 57664;
inline constexpr std::uint32_t kCmdExit = 57665;
inline constexpr std::uint32_t kCmdHelpContents = 57666;

// The progress dialog of a run.
inline constexpr std::uint32_t kDlgProgress = 15001;
inline constexpr std::uint32_t kCtlProgressText = 15003;

// The controller dialog.
inline constexpr std::uint32_t kDlgController = 15002;
inline constexpr std::uint32_t kCtlMainVersion = 15106;
inline constexpr std::uint32_t kCtlFolderName = 15111;
inline constexpr std::uint32_t kCtlOrderNumber = 15112;
inline constexpr std::uint32_t kCtlAddress = 15113;
inline constexpr std::uint32_t kCtlCom = 15114;
inline constexpr std::uint32_t kCtlAxes = 15115;
inline constexpr int kDialogOffsetXPx = 3;
inline constexpr int kDialogOffsetYPx = 5;

// Messages of the project view.
inline constexpr std::uint32_t kMsgEndProgress = 0x590;
inline constexpr std::uint32_t kMsgStartInitialisation = 0x59D;
inline constexpr std::uint32_t kMsgStartFirmwareCheck = 0x59F;
// Completions and steps of the runs, handed to the running run.
inline constexpr std::uint32_t kMsgFirstRun = 0x591;
inline constexpr std::uint32_t kMsgLastRun = 0x5AD;

// Texts of the language library.
inline constexpr int kTextAxis = 16044;
inline constexpr int kTextCommonProgram = 16045;
inline constexpr int kTextRunFirst = 16000;
inline constexpr int kTextInitialisationCaption = 16064;
inline constexpr int kTextFirmwareCheckCaption = 16065;
inline constexpr int kTextHelpKeyMissing = 16146;
inline constexpr int kTextHelpEnglishMissing = 16137;
inline constexpr int kTextHelpBothMissing = 16138;
inline constexpr int kTextHelpFailed = 16139;

// tarvini's own help file among the general ones of "main.ini": the first
// is tarvos32's, whose dialog topics carry the same template numbers.
inline constexpr int kTarviniHelpFile = 2;

}  // namespace tarvini::ui
