#pragma once
// Numbers of the terminal's windows: resource and command ids, status-bar
// panes, the settings keys and their defaults.

#include <cstdint>

#include "platform/ui/KeyLocks.h"

namespace kvxtty::ui {

inline constexpr std::uint32_t kMainFrameId = 1000;
inline constexpr std::uint32_t kTerminalTemplateId = 1001;
inline constexpr std::uint32_t kAboutDialogId = 100;

// The terminal's dialogs in the language library.
inline constexpr std::uint32_t kSetComDatenDialogId = 101;        // CSetComDaten
inline constexpr std::uint32_t kSetTabulatorDialogId = 133;       // CSetTabulator
inline constexpr std::uint32_t kAddressRangeDialogId = 141;       // CAddressRange
inline constexpr std::uint32_t kSendeArtDialogId = 142;           // CSendeArt
inline constexpr std::uint32_t kQp7SimulationDialogId = 146;      // CQp7Simulation
inline constexpr std::uint32_t kSendeBinaereDatenDialogId = 159;  // CSendeBinaereDaten
inline constexpr std::uint32_t kAddressBeginDialogId = 160;       // CAddressBegin
inline constexpr std::uint32_t kScriptDialogId = 162;             // CScriptDlg
inline constexpr std::uint32_t kMoniBefehleDialogId = 165;        // CMoniBefehle
inline constexpr std::uint32_t kKvxAdresseDialogId = 167;         // CKvxAdresse
// Controls that both address dialogs have.
inline constexpr std::uint32_t kRangeTextId = 1015;
inline constexpr std::uint32_t kFileTextId = 1013;

// Status-bar panes after the message pane, and what the lock panes show
// while their key is locked (blank otherwise).
inline constexpr std::uint32_t kCaretPaneId = 59135;
inline constexpr std::uint32_t kCapsPaneId = 59137;
inline constexpr std::uint32_t kNumPaneId = 59138;
inline constexpr std::uint32_t kScrollPaneId = 59139;
inline constexpr const char* kCapsPaneText = platform::ui::kCapsLockPaneText;
inline constexpr const char* kNumPaneText = platform::ui::kNumLockPaneText;
inline constexpr const char* kScrollPaneText = platform::ui::kScrollLockPaneText;

// Commands of the main menu.
inline constexpr std::uint32_t ID_APP_ABOUT = 57664;
inline constexpr std::uint32_t ID_APP_EXIT = 57665;
inline constexpr std::uint32_t ID_HELP_INDEX = 57666;

// The terminal's help, in the program folder's general help ("d_" or "e_"
// in front), and the suite's window icon.
inline constexpr const char* kHelpFolder = "Hilfe/Allgemein/";
inline constexpr const char* kHelpFileName = "kvxtty.chm";
inline constexpr const char* kProgramIconFile = "tarvos32.png";

// Controls of the about box.
inline constexpr std::uint32_t kAboutDateId = 17004;
inline constexpr std::uint32_t kAboutRightsId = 17006;
inline constexpr std::uint32_t kAboutVersionId = 17007;
inline constexpr std::uint32_t kAboutProductId = 17008;

inline constexpr const char* kProgramTitle = "kvxtty";
inline constexpr const char* kDocumentName = "Monitor screen";

// [Settings] and [Font] of the settings file.
inline constexpr const char* kSettingsSection = "Settings";
inline constexpr const char* kFontSection = "Font";
inline constexpr const char* kKeyTabStops = "TabStops";
inline constexpr const char* kKeyLanguage = "Language";
inline constexpr const char* kKeyWindowPos = "WindowPos";
inline constexpr const char* kKeyMainWindowPos = "MainWindowPos";
inline constexpr const char* kDefaultWindowPos = "0,1,-1,-1,-1,-1,0,0,621,327";
inline constexpr const char* kDefaultMainWindowPos = "0,1,-1,-1,-1,-1,0,0,800,400";
inline constexpr int kTabStopsRead = 8;  // dialog units, when the key is missing
inline constexpr int kTabStopsInitial = 16;
inline constexpr int kDialogUnitsPerChar = 4;

// The display font, as the settings file keeps it.
inline constexpr int kFontHeight = -12;
inline constexpr int kFontWeight = 400;
inline constexpr const char* kFontFace = "Courier New";
inline constexpr const char* kFontFaceRead = "System";
inline constexpr int kFontFaceMaxChars = 31;
inline constexpr int kFontOutPrecision = 3;
inline constexpr int kFontClipPrecision = 2;
inline constexpr int kFontQuality = 1;
inline constexpr int kFontPitchAndFamily = 49;

inline constexpr const char* kOverrunTrace = "Com Message overrun (ncvview)";
inline constexpr const char* kMonitorWindowMustBeOpen = "Monitor window must be open";

}  // namespace kvxtty::ui
