#pragma once
// The viewer program's numbers and fixed names, with their units: window
// sizes, the hand-over limits and wait, the bus names of the running
// program, the settings key and the help contexts.

#include <QtGlobal>

#include <chrono>

#include "viewer/client/ViewerBus.h"

namespace viewer::ui {

// Settings: every value below this key path (one settings file of the user).
inline constexpr const char* kKurvanaKeyPath = "\\Software\\Zandrel\\Kurvana\\V1.0\\";
inline constexpr const char* kOptionsSection = "Options";
inline constexpr const char* kStateSection = "State";
inline constexpr const char* kSeriesColourSection = "Series Color";
inline constexpr const char* kSeriesPrintingColourSection = "Series Printing Color";
inline constexpr const char* kOpenHistorySection = "OpenHistory";
inline constexpr int kRecentFilesMax = 5;
// The language of the texts, by the program's canonical path.
inline constexpr const char* kLocalesKeyPath = "\\Software\\Borland\\Locales";
inline constexpr const char* kLanguageGerman = "EXE";
inline constexpr const char* kLanguageEnglish = "ENU";
// The English text library in the program folder.
inline constexpr const char* kEnglishTextLibrary = "e_kurvana.dll";
// Our own: the program's icon in the program folder, for its windows.
inline constexpr const char* kProgramIconFile = "Kurvana.png";

// Window sizes in pixels.
inline constexpr int kMainWidthPx = 640;
inline constexpr int kMainHeightPx = 480;
inline constexpr int kRecordingWidthPx = 709;
inline constexpr int kRecordingHeightPx = 419;
inline constexpr int kChartMarginRightPx = 25;
inline constexpr int kChartMarginTopPx = 10;
inline constexpr int kDefaultWindowLimit = 9;

// Single instance: the running program owns this name on the user's session
// bus; a second start hands its files over through kInstanceInterface.
// Our own: the version in the name keeps other versions apart, as the file
// version in the name of the shared block did.
using client::kBusName;
inline constexpr const char* kBusObjectPath = "/Kurvana";
inline constexpr const char* kInstanceInterface = "de.zandrel.Kurvana.Instance";
inline constexpr int kHandOverMaxArgs = 50;
inline constexpr int kHandOverMaxChars = 300;
inline constexpr std::chrono::milliseconds kHandOverWait{30000};

// Help: the help contexts of the menus, windows and pages. The pages lie in
// the program folder under the help file's stem, a text of the language
// ("KurvanaD" in German).
inline constexpr int kHelpMain = 320;
inline constexpr int kHelpDatei = 110;
inline constexpr int kHelpBearbeiten = 120;
inline constexpr int kHelpOptionen = 130;
inline constexpr int kHelpFenster = 140;
inline constexpr int kHelpHilfe = 150;
inline constexpr int kHelpTastatur = 330;
inline constexpr int kHelpKurveneinstellung = 200;
inline constexpr int kHelpKurveneinstellungSeiten[] = {210, 220, 230};  // Kurve, X-Achse, Y-Achse
inline constexpr int kHelpEinstellungen = 400;
inline constexpr int kHelpEinstellungenSeiten[] = {410, 420, 430, 440};  // Allgemein ... Dateiverknüpfungen

// File association the freedesktop way: our MIME types, the desktop entry
// and the MIME package in the user's data folder.
inline constexpr const char* kMimeGrf = "application/x-kurvana-grf";
inline constexpr const char* kMimeGra = "application/x-kurvana-gra";
inline constexpr const char* kDesktopFileName = "kurvana.desktop";
inline constexpr const char* kMimePackageName = "kurvana.xml";

// The printed report: one A4 page, landscape, with these margins; texts in
// points; the legend's symbols and their room, the lines' width and the
// room kept below the chart in report units (pixels at 96 dpi).
inline constexpr double kReportMarginMm = 12.7;
inline constexpr int kReportFontPt = 10;
inline constexpr int kReportSmallFontPt = 8;
inline constexpr int kReportUnitsPerInch = 96;
inline constexpr int kReportSymbolSize = 10;
inline constexpr int kReportSymbolRoom = 15;
inline constexpr int kReportLineWidth = 2;
inline constexpr double kReportChartGapMm = 1.0;
inline constexpr int kReportMetafileTrim = 30;

// Automation: the object that clients call on the running program's bus
// name, and the switches of the command line (after '-' or '/', any case).
// Only the user's session bus carries it, so only the same user can call.
using client::kComInterface;
using client::kComObjectPath;
inline constexpr const char* kSwitchAutomation = "AUTOMATION";
inline constexpr const char* kSwitchEmbedding = "EMBEDDING";
inline constexpr const char* kSwitchRegServer = "REGSERVER";
inline constexpr const char* kSwitchUnregServer = "UNREGSERVER";
// How long registering waits for the session bus to read its folders again.
inline constexpr int kBusReloadTimeoutMs = 5000;
// NewGraphics: the options when a client gives none, and their bits.
inline constexpr int kNewGraphicsDefaultOptions = 3;
inline constexpr int kNewGraphicsMinimised = 1;
inline constexpr int kNewGraphicsShowAxis = 2;
inline constexpr int kNewGraphicsShowAddress = 4;
inline constexpr int kNewGraphicsShowReserve = 8;
// Blocks of values stored by clients reach the chart once the client
// pauses this long; while it keeps sending, at the longest every
// kChartStreamRefresh or kChartStreamWorkFactor times the last update's
// time, whichever is longer (ChartNotifySchedule).
inline constexpr std::chrono::milliseconds kChartNotifyDelay{200};
inline constexpr std::chrono::milliseconds kChartStreamRefresh{1000};
inline constexpr int kChartStreamWorkFactor = 4;
// AddChannel keeps this many characters of the name and the unit.
inline constexpr int kChannelNameChars = 18;
inline constexpr int kChannelUnitChars = 10;
// Our own: handles start at an arbitrary value, so that a client cannot
// mistake a handle for an index.
inline constexpr qint32 kFirstWindowHandle = 0x4B560001;
inline constexpr qint32 kFirstChannelHandle = 0x4B430001;

}  // namespace viewer::ui
