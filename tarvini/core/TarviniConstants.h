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
// How often a running terminal program is looked at (ours).
inline constexpr int kTerminalWatchMs = 100;

// Messages posted to the view by the command line.
inline constexpr int kMsgStartInitialisation = 0x59D;
inline constexpr int kMsgStartFirmwareCheck = 0x59F;

// Completion and step messages of the initialisation run, private to the
// view; each carries the request's result code and value.
namespace runmsg {
inline constexpr int kCloseProgress = 0x590;
inline constexpr int kIdentified = 0x591;
inline constexpr int kInitStarted = 0x592;
inline constexpr int kAxisDefinitionsSent = 0x593;
inline constexpr int kAxis0DefinitionsSent = 0x594;
inline constexpr int kNcProgramSent = 0x595;
inline constexpr int kFaultDialogSent = 0x597;
inline constexpr int kFaultTextsSent = 0x598;
inline constexpr int kProcessMaskSent = 0x599;
inline constexpr int kCurvesSent = 0x59A;
inline constexpr int kProjectIdSent = 0x59B;
inline constexpr int kInitEnded = 0x59C;
inline constexpr int kDefinitionsStart = 0x5A1;
inline constexpr int kBusTableThroughTerminal = 0x5A3;
inline constexpr int kSwitchedToTransferBaud = 0x5A4;
inline constexpr int kSendBusTable = 0x5A5;
inline constexpr int kSwitchedBackBaud = 0x5A6;
inline constexpr int kWorkingBaudConfirmed = 0x5A7;
inline constexpr int kBusTableSent = 0x5A8;
inline constexpr int kStation0Identified = 0x5A9;
inline constexpr int kCheckCommandDone = 0x5AA;
inline constexpr int kRunEnd = 0x5AB;
inline constexpr int kCheckIdentified = 0x59E;  // firmware check: identification at station 0
inline constexpr int kAnswerReceived = 0x5A0;   // firmware check: the terminal program answered
inline constexpr int kSyncRunSent = 0x5AC;
inline constexpr int kTerminalEnded = 0x5AD;  // firmware check: the terminal program is gone (ours)
}  // namespace runmsg

// Exports of the interface library that choose the run's path.
inline constexpr const char* kBusTableExport = "_BustabelleSendenS@20";
inline constexpr const char* kBaudExport = "_SetzeBaudrateS@16";
// Stations above this are not addressed directly: the run uses station 0.
inline constexpr int kMaxDirectStation = 32;
inline constexpr std::size_t kIdentificationBytes = 2048;
inline constexpr std::size_t kCheckReplyBytes = 20;
inline constexpr std::size_t kFailureTextChars = 99;  // formatted failure texts are cut
inline constexpr const char* kDefaultTransferBaud = "9600";
inline constexpr char kBaudChange = '0';  // to the named rate
inline constexpr char kBaudBack = '1';    // back to the named rate
inline constexpr int kInitStart = 1;
inline constexpr int kInitEnd = 0;
inline constexpr int kCurveSendMode = 4;  // every curve with its points
// Files of the controller folder that a run sends.
inline constexpr const char* kBusTableFile = "Bustabelle.abs";
inline constexpr const char* kCurveFile = "kurven.kuv";
inline constexpr const char* kFaultDialogFile = "qp7.dlg";    // after the language prefix
inline constexpr const char* kFaultTextsFile = "qp7.stx";     // after the language prefix
inline constexpr const char* kProcessMaskFile = "k4qp7.prm";  // after the language prefix

// Language-library texts.
namespace txt {
inline constexpr int kProjectNotRead = 16029;      // first line of the read-error box
inline constexpr int kProjectNotReadPath = 16028;  // before the quoted path
// Our own: "/n:" names no controller of the project (the project file, the
// number asked for, the highest number the project has).
inline constexpr int kNoSuchController = 16089;
inline constexpr int kOpenProjectTitle = 16007;
inline constexpr int kOpenProjectFilter = 16038;
inline constexpr int kNoProjectChosen = 18000;
inline constexpr int kNoLanguageLibrary = 18999;  // own text, before the library's path
inline constexpr int kTitle = 57344;              // own text "TARVINI"
// The initialisation run.
inline constexpr int kRunCaption = 16064;
inline constexpr int kRunFirstText = 16000;
inline constexpr int kStationMismatch1 = 16001;
inline constexpr int kStationMismatchInit = 16002;
inline constexpr int kStationMismatchEnd = 16003;
inline constexpr int kStationMismatchSaved = 16004;
inline constexpr int kStationMismatchReported = 16005;
inline constexpr int kAxesTooFew = 16012;
inline constexpr int kWrongFirmware = 16011;
inline constexpr int kFirmwareHead = 16015;
inline constexpr int kFirmwareMid = 16016;
inline constexpr int kStartingInit = 16017;
inline constexpr int kDefinitionsUnreadable = 16018;
inline constexpr int kAxisDefinitions = 16019;
inline constexpr int kSendingDefinitions = 16020;
inline constexpr int kSendingNcProgram = 16021;
inline constexpr int kCodeOutdated = 16022;
inline constexpr int kParameterFileUnreadable = 16025;
inline constexpr int kNcProgramOfAxis = 16026;
inline constexpr int kSendingFaultDialog = 16027;
inline constexpr int kSendingFaultTexts = 16030;
inline constexpr int kSendingProcessMask = 16031;
inline constexpr int kSendingCurves = 16032;
inline constexpr int kCurveFileUnreadable = 16033;
inline constexpr int kEndingInit = 16034;
inline constexpr int kSendingProjectId = 16035;
inline constexpr int kAxis0Definitions = 16036;
inline constexpr int kDefinitionTextsUnreadable = 16037;
inline constexpr int kNcProgramOfAxis0 = 16045;
inline constexpr int kAbortBeforeInit = 16046;
inline constexpr int kAbortInInit = 16047;
inline constexpr int kIdentificationFailed = 16048;
inline constexpr int kInitStartFailed = 16049;
inline constexpr int kDefinitionsFailed = 16050;
inline constexpr int kNcProgramFailed = 16051;
inline constexpr int kFaultDialogFailed = 16053;
inline constexpr int kFaultTextsFailed = 16054;
inline constexpr int kProcessMaskFailed = 16055;
inline constexpr int kCurvesFailed = 16056;
inline constexpr int kProjectIdFailed = 16057;
inline constexpr int kInitEndFailed = 16058;
inline constexpr int kSendingBusTable = 16062;
inline constexpr int kQuestionBusTable = 16069;
inline constexpr int kNoFirmwareReported = 16070;
inline constexpr int kTerminalBusTableFailed = 16071;
inline constexpr int kSwitchingBaud = 16072;
inline constexpr int kBaudSwitchFailed = 16073;
inline constexpr int kPortBaudFailed = 16074;
inline constexpr int kConfirmingBaud = 16075;
inline constexpr int kBusTableFailed = 16076;
inline constexpr int kBaudConfirmFailed = 16077;
inline constexpr int kQuestionVersion = 16078;
inline constexpr int kQuestionAddress = 16079;
inline constexpr int kAskingStation0 = 16080;
inline constexpr int kStation0Failed = 16081;
inline constexpr int kBusTableUnreadable = 16082;
inline constexpr int kCheckFailed = 16083;
inline constexpr int kCheckIncomplete = 16084;
inline constexpr int kCheckScriptMissing = 16085;
inline constexpr int kRunningCheck = 16086;
inline constexpr int kSyncRunFailed = 16087;
inline constexpr int kSendingSyncRun = 16088;
inline constexpr int kConnectFailed = 10004;
// The firmware check.
inline constexpr int kCheckCaption = 16065;
inline constexpr int kCheckQuestion1 = 16039;  // also the mismatch question's second text
inline constexpr int kCheckQuestion2 = 16040;
inline constexpr int kCheckQuestion3 = 16041;
inline constexpr int kCheckMismatchEnd = 16010;
inline constexpr int kTerminalNotStarted = 16042;
inline constexpr int kVersionCheckFailed = 16059;
inline constexpr int kVersionScriptMissing = 16060;
inline constexpr int kRunningVersionCheck = 16066;
inline constexpr int kAbortCheck = 16067;
inline constexpr int kAbortCheckFailed = 16068;
}  // namespace txt

}  // namespace tarvini
