#pragma once
// Codes, limits and text numbers of the initialisation program.

#include <cstddef>

namespace tarvini {

// Results of reading the project file; 0 is success. The reader goes on
// after a code and returns the last one set.
namespace ReadResult {
inline constexpr int kOk = 0;
inline constexpr int kNoMemory = -1;           // a controller record could not be created
inline constexpr int kNoProjectName = -2;      // "Projektname" missing; nothing else is read
inline constexpr int kBadProjectFile = -3;     // the path is no "._pr" file in a folder (ours)
inline constexpr int kBadCount = -4;           // "Steuerungsanzahl" outside 1 to 128
inline constexpr int kBadConnection = -5;      // "Kommunikation" has too few words
inline constexpr int kGroupTooLarge = -8;      // a [Gleichlauf] count above "MaxAnzahlAchsen"
inline constexpr int kNoParticipant = -9;      // a numbered "Teilnehmer" key is missing
inline constexpr int kBadAddressList = -10;    // "Adressliste" does not scan
inline constexpr int kBadFolderName = -13;     // "Name Inhaltsverzeichnis" is no plain name (ours)
inline constexpr int kBadAxisCount = -14;      // "Achsanzahl" above kMaxAxes (ours)
inline constexpr int kNoSuchController = -15;  // Open: the controller is not in the list (ours)
}  // namespace ReadResult

// Results of reading "kurven.kuv"; 0 is success, the last code set counts.
namespace CurveResult {
inline constexpr int kOk = 0;
inline constexpr int kNoKurvenanz = -1;   // [Allg] "Kurvenanz" missing
inline constexpr int kBadKurvenanz = -2;  // "Kurvenanz" 0 or less
inline constexpr int kBadPunktanz = -3;   // "Punktanz" missing or negative
inline constexpr int kBadYTyp = -4;
inline constexpr int kNoYUmrech = -5;
inline constexpr int kNoYMin = -6;
inline constexpr int kNoYMax = -7;
inline constexpr int kBadXTyp = -8;
inline constexpr int kNoXUmrech = -9;
inline constexpr int kNoXMin = -10;
inline constexpr int kNoXMax = -11;
inline constexpr int kBadPoint = -12;  // a point line does not scan as two numbers
inline constexpr int kNoMemory = -13;  // too many curves or points to hold
}  // namespace CurveResult

// Results of selecting a controller.
namespace SelectResult {
inline constexpr int kOk = 0;
inline constexpr int kOutOfRange = -1;  // no such position; the selection is unchanged
}  // namespace SelectResult

// Results of the per-axis questions.
namespace AxisResult {
inline constexpr int kOutOfRange = -2;  // HasNcProgram: no such axis entry
inline constexpr int kNoProgram = -1;   // HasNcProgram: no NC program name; GetMdFile: no such entry
inline constexpr int kNotSent = 0;
inline constexpr int kSend = 1;
}  // namespace AxisResult

inline constexpr int kMinComPort = 1;
inline constexpr int kMaxComPort = 128;
inline constexpr int kMaxControllers = 128;
inline constexpr int kMaxAxes = 255;
inline constexpr long kMaxCurves = 1000;
inline constexpr long kMaxCurvePoints = 100000;

// Field capacities in bytes without the terminator.
inline constexpr std::size_t kTextChars = 256;
inline constexpr std::size_t kProjectNameChars = 124;
inline constexpr std::size_t kShortTextChars = 30;  // name, date identifier
inline constexpr std::size_t kStopBitsChars = 3;
inline constexpr std::size_t kCurveValueChars = 79;

// Files of the controller folder that a run reads.
inline constexpr const char* kCheckScriptName = "Pruefen.script";
inline constexpr const char* kVersionScriptPrefix = "k4_v";  // + "SW-VersionsNr."
inline constexpr const char* kVersionScriptSuffix = ".script";
// Digits a terminal answer may have (its code fits an int).
inline constexpr std::size_t kMaxAnswerDigits = 9;

// Messages posted to the view by the command line.
inline constexpr int kMsgStartInitialisation = 0x59D;
inline constexpr int kMsgStartFirmwareCheck = 0x59F;

// Language-library texts.
namespace txt {
inline constexpr int kProjectNotRead = 16029;      // first line of the read-error box
inline constexpr int kProjectNotReadPath = 16028;  // before the quoted path
inline constexpr int kOpenProjectTitle = 16007;
inline constexpr int kOpenProjectFilter = 16038;
inline constexpr int kNoProjectChosen = 18000;
inline constexpr int kNoLanguageLibrary = 18999;  // own text, before the library's path
inline constexpr int kTitle = 57344;              // own text "TARVINI"
}  // namespace txt

}  // namespace tarvini
