#pragma once
// Numbers of the curve tables: window messages, result codes, limits, file
// names and the language-library texts the curve window shows.

#include <cstddef>
#include <cstdint>

#include "platform/text/Text.h"

namespace curves {

// Messages of the curve view (posted by the link; wParam result code,
// lParam result value, 0 = success).
inline constexpr std::uint32_t WM_KU_SENDCURVE_DONE = 0x52C;
inline constexpr std::uint32_t WM_KU_SENDCURVE3_DONE = 0x52D;
inline constexpr std::uint32_t WM_KU_DEFREAD_DONE = 0x52E;
inline constexpr std::uint32_t WM_KU_LINK_CONNECT = 0x52F;  // listener base message
inline constexpr std::uint32_t WM_KU_LINK_DISCONNECT = 0x530;
inline constexpr std::uint32_t WM_KU_SENDALL_DONE = 0x531;
inline constexpr std::uint32_t WM_KU_DEFS_DONE = 0x532;
inline constexpr std::uint32_t WM_KU_POINTS_DONE = 0x533;

// Send modes of the link's curve send.
namespace SendMode {
inline constexpr int kAll = 0;
inline constexpr int kCurrent = 1;
inline constexpr int kCurrentDirect = 3;
}  // namespace SendMode

// Codes of the ku.def read.
namespace DefResult {
inline constexpr int kOk = 0;
inline constexpr int kBadName = -1;
inline constexpr int kNoYMin = -2;
inline constexpr int kNoYMax = -3;
inline constexpr int kNoXMin = -4;
inline constexpr int kNoXMax = -5;
inline constexpr int kNoGeberAuflMin = -6;
inline constexpr int kNoGeberAuflMax = -7;
inline constexpr int kNoDateiname = -8;
inline constexpr int kNoKurvenanzahl = -9;
inline constexpr int kTooManyCurves = -10;
inline constexpr int kBadAktivstatus = -11;
inline constexpr int kNoDigGeberNrMin = -12;
inline constexpr int kNoDigGeberNrMax = -13;
inline constexpr int kNoAnalogGeberNrMin = -14;
inline constexpr int kNoAnalogGeberNrMax = -15;
// Our own: MaxKurvenAnzahl or MaxKurvenPunkte below 1, or beyond what a
// controller can hold.
inline constexpr int kBadSize = -16;
// Our own: Dateiname is not a plain file name inside the controller folder.
inline constexpr int kBadDateiname = -17;
}  // namespace DefResult

// Codes of the curve file read.
namespace FileResult {
inline constexpr int kOk = 0;
inline constexpr int kNoKurvenanz = -1;
inline constexpr int kBadKurvenanz = -2;
inline constexpr int kNoPunktanz = -3;
inline constexpr int kBadYTyp = -4;
inline constexpr int kNoYUmrech = -5;
inline constexpr int kNoYMin = -6;
inline constexpr int kNoYMax = -7;
inline constexpr int kBadXTyp = -8;
inline constexpr int kNoXUmrech = -9;
inline constexpr int kNoXMin = -10;
inline constexpr int kNoXMax = -11;
inline constexpr int kBadPoint = -12;
inline constexpr int kTooManyPoints = 13;
// Added by the load: the file's Kurvenanz does not fit ku.def's Kurvenanzahl.
inline constexpr int kCountMismatch = -101;
// Write: the file could not be written (the old one stays whole).
inline constexpr int kWriteFailed = -1;
}  // namespace FileResult

// Codes of the old binary curve file read.
namespace OldFileResult {
inline constexpr int kOk = 0;
inline constexpr int kCannotOpen = 1;
inline constexpr int kShortHeader = 2;
inline constexpr int kBadHeader = 3;
inline constexpr int kShortRecords = 4;
inline constexpr int kShortPoints = 5;
// Our own: a curve's first index plus count lies beyond the file's total.
inline constexpr int kBadCurveRange = 6;
// Our own: one or more curves could not get their points (LostCurves names
// them); the others were read.
inline constexpr int kCurvesLost = 7;
}  // namespace OldFileResult

// Codes of the point operations.
namespace PointResult {
inline constexpr int kOk = 0;
inline constexpr int kTotalTooLarge = -1;
inline constexpr int kNegativeCount = -2;
inline constexpr int kBadCurve = -3;
}  // namespace PointResult

// Results of the chart check.
namespace ChartCheck {
inline constexpr int kOk = 0;        // chart values may be taken over
inline constexpr int kGoOn = 1;      // the user chose not to take them over
inline constexpr int kStop = -1;     // the user stays to correct a point
inline constexpr int kNoChart = -2;  // no chart (headless)
}  // namespace ChartCheck

// Choices of the comparison dialog 13007.
namespace Abgleich {
inline constexpr int kTakeOver = 1;
inline constexpr int kSend = 2;
}  // namespace Abgleich

inline constexpr int kDefaultMaxKurvenPunkte = 400;
inline constexpr int kDefaultMaxKurvenAnzahl = 10;
// What a controller can hold: a curve's number travels in one byte, its
// point count in 15 bits. ku.def sizes beyond these are refused before any
// memory is taken for them.
inline constexpr int kControllerMaxCurves = 255;
inline constexpr int kControllerMaxCurvePoints = 32767;
inline constexpr std::size_t kDefValueBufferBytes = 81;
inline constexpr std::size_t kAktivstatusBufferBytes = 125;
inline constexpr double kPointEpsilon = 0.001;
inline constexpr double kNewPointY = 0.1;
inline constexpr const char* kDefSentinel = "leer";
inline constexpr const char* kDefFileName = "ku.def";
inline constexpr const char* kIniFileName = "ku.ini";
inline constexpr const char* kOldFileName = "kurven._fh";
inline constexpr const char* kDefaultCurveFileName = "kurven.kuv";
inline constexpr int kPlacementWindowNumber = 1;
inline constexpr const char* kPlacementName = "KU";

// The old binary file: 6-byte header, a 20-byte block, 10 records of 58
// bytes, then total x 16 bytes of points.
inline constexpr int kOldVersion = 1;
inline constexpr int kOldCurveCount = 10;
inline constexpr int kOldMaxPoints = 400;
inline constexpr std::size_t kOldHeaderBytes = 6;
inline constexpr std::size_t kOldBlockBytes = 20;
inline constexpr std::size_t kOldRecordBytes = 58;
inline constexpr std::size_t kOldPointBytes = 16;
inline constexpr int kOldTenthFirstCurve = 6;  // curves 6..9 hold x in tenths
inline constexpr double kOldTenth = 0.1;

// Shift dialog range.
inline constexpr double kShiftMin = -10.0;
inline constexpr double kShiftMax = 10.0;
// Report column widths in characters.
inline constexpr int kReportLabelWidth = 30;
inline constexpr int kReportValueWidth = 25;

// Texts of the language library.
namespace KuText {
inline constexpr int kKurve = 14000;  // "Kurve " followed by the number
inline constexpr int kRangeFrom = 14001;
inline constexpr int kRangeTo = 14002;
inline constexpr int kXTypGeber = 14003;
inline constexpr int kXTypMs = 14004;
inline constexpr int kXTypS = 14005;
inline constexpr int kXTypMin = 14006;
inline constexpr int kYTypGesteuert = 14007;
inline constexpr int kYScaleLabel = 14008;
inline constexpr int kDefineCaption = 14009;
inline constexpr int kYTypGeber = 14010;
inline constexpr int kShiftCaption = 14011;
inline constexpr int kClearQuestion = 14012;
inline constexpr int kLoadFailed = 14013;
inline constexpr int kOverwriteQuestion = 14014;
inline constexpr int kSaveFailed = 14015;
inline constexpr int kParamCaption = 14016;
inline constexpr int kPointRange = 14017;
inline constexpr int kSaveQuestion = 14018;
inline constexpr int kNoCurve = 14019;
inline constexpr int kOnlyValue = 14020;
inline constexpr int kOnlyValueTail = 14021;
inline constexpr int kPointsFull = 14022;
inline constexpr int kTooFewPoints = 14023;
inline constexpr int kXRefused = 14024;
inline constexpr int kYRefused = 14025;
inline constexpr int kSendFailed = 14026;
inline constexpr int kSend3Failed = 14027;
inline constexpr int kReadFailed = 14028;
inline constexpr int kReportCaption = 14029;
inline constexpr int kReportEqual = 14030;
inline constexpr int kReportFile = 14031;
inline constexpr int kReportController = 14032;
inline constexpr int kReportYTyp = 14033;
inline constexpr int kReportXTyp = 14034;
inline constexpr int kReportPointCount = 14035;
inline constexpr int kReportPoint = 14036;
inline constexpr int kReportNoDifference = 14037;
inline constexpr int kBusy = 14038;
inline constexpr int kGeberNr = 14039;
inline constexpr int kNoRoom = 14040;
inline constexpr int kSendAllFailed = 14041;
inline constexpr int kYTypGeschw = 14042;
inline constexpr int kCheckPoint = 14043;
inline constexpr int kCheckRange = 14044;
inline constexpr int kCheckCurve = 14045;
inline constexpr int kCheckQuestion = 14046;
inline constexpr int kCheckNoRoomPoint = 14047;
inline constexpr int kCheckNoRoomCurve = 14048;
inline constexpr int kCheckNoRoomQuestion = 14049;
inline constexpr int kRepaired = 14050;
inline constexpr int kWindowTitle = 14051;
// Our own: a controller curve of a type the curve file cannot store.
inline constexpr int kTypeNotStorable = 14052;
inline constexpr int kOpenTitle = 16054;
inline constexpr int kSaveTitle = 16055;
inline constexpr int kFileFilter = 16057;

// Every text the curve window fetches, with the arguments it fills in.
inline constexpr platform::text::TextUse kUsed[] = {
    {14000, ""}, {14001, ""},   {14002, ""},   {14003, ""},  {14004, ""},  {14005, ""},  {14006, ""},
    {14007, ""}, {14008, ""},   {14009, "d"},  {14010, ""},  {14011, "d"}, {14012, "d"}, {14013, ""},
    {14014, ""}, {14015, ""},   {14016, "d"},  {14017, ""},  {14018, ""},  {14019, ""},  {14020, ""},
    {14021, ""}, {14022, ""},   {14023, ""},   {14024, ""},  {14025, ""},  {14026, ""},  {14027, ""},
    {14028, ""}, {14029, ""},   {14030, ""},   {14031, ""},  {14032, ""},  {14033, ""},  {14034, ""},
    {14035, ""}, {14036, ""},   {14037, ""},   {14038, ""},  {14039, ""},  {14040, ""},  {14041, ""},
    {14042, ""}, {14043, "ss"}, {14044, "ss"}, {14045, "s"}, {14046, ""},  {14047, "s"}, {14048, "s"},
    {14049, ""}, {14050, "s"},  {14051, ""},   {14052, "d"}, {16054, ""},  {16055, ""},  {16057, ""}};
}  // namespace KuText

}  // namespace curves
