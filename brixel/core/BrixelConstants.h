#pragma once
// Result codes, text numbers and limits of the firmware conversion.

#include <cstddef>

#include "platform/text/Text.h"
#include "project/model/ConversionFolders.h"

namespace brixel {

// UpdateFirmware: 0 converted; otherwise the step that failed.
namespace UpdateResult {
inline constexpr int kOk = 0;
inline constexpr int kBackupNotCreated = -1;       // "Original" not created empty
inline constexpr int kNewWorkNotCreated = -2;      // "tempneu" not created empty
inline constexpr int kOldWorkNotCreated = -3;      // "tempori" not created empty
inline constexpr int kBackupNotCopied = -4;        // controller folder into "Original"
inline constexpr int kOldWorkNotCopied = -5;       // controller folder into "tempori"
inline constexpr int kVersionNotCopied = -6;       // version folder into "tempneu"
inline constexpr int kCarryOverFailed = -8;        // a definition file's values not carried over
inline constexpr int kProjectNotWritten = -9;      // the version keys of the project file
inline constexpr int kControllerNotCopied = -11;   // "tempneu" into the controller folder
inline constexpr int kWindowFilesFailed = -12;     // RebuildWindowFiles (its code is the sub-code)
inline constexpr int kRules4To5Failed = -13;       // Apply4To5Rules
inline constexpr int kNoGeneration = -16;          // controller folder: [Version] "PC" absent or not above 0
inline constexpr int kArchiveSourceNotSet = -17;   // pj.ini [Archivierung] "NC-Quelle"
inline constexpr int kArchiveActiveNotSet = -18;   // pj.ini [Archivierung] "Aktiv"
inline constexpr int kNewGenerationMissing = -19;  // new controller folder: "PC" absent or not above 0
inline constexpr int kCopyListFailed =
    -20;  // "Datei_kopieren": nothing copied, a copy failed or a bad pattern
inline constexpr int kNoVersionOrNotDeleted =
    -21;  // "Vers" absent, a "Datei_loeschen" delete failed or a bad pattern
// Our own: the controller type or the version text names no single folder.
inline constexpr int kBadVersionFolder = -22;
// Our own: the report "convert.txt" could not be written.
inline constexpr int kReportNotWritten = -23;
}  // namespace UpdateResult

// CarryOverValues.
namespace CarryOverResult {
inline constexpr int kOk = 0;
inline constexpr int kOldUnreadable = -1;
inline constexpr int kNewUnreadable = -2;
inline constexpr int kNewUnwritable = -3;
inline constexpr int kTextFileUnreadable = -4;  // a language text file on either side
}  // namespace CarryOverResult

// Apply4To5Rules; a positive result is the number of the parameter that
// was missing, not a number or not writable.
namespace RulesResult {
inline constexpr int kOk = 0;
inline constexpr int kOldCommonUnreadable = -1;  // A: old entry "x"
inline constexpr int kNewCommonUnreadable = -2;  // B: new entry "x"
inline constexpr int kOldAxisUnreadable = -3;    // C: old axis 1
inline constexpr int kNewAxisUnreadable = -4;    // D: new axis 1
inline constexpr int kNewCommonUnwritable = -5;
inline constexpr int kNewAxisUnwritable = -6;
inline constexpr int kOldCommonUnwritable = -7;
inline constexpr int kOldAxisUnwritable = -8;
}  // namespace RulesResult

// GetFLValue and SetFLValue.
namespace FLResult {
inline constexpr int kOk = 0;
inline constexpr int kNoRecord = -1;
inline constexpr int kNotFL = -2;
}  // namespace FLResult

// RebuildWindowFiles.
namespace RebuildResult {
inline constexpr int kOk = 0;
inline constexpr int kTemplatesNotCopied = -1;  // generation below 8: R-parameter templates
inline constexpr int kRParamWindowsFailed = -2;
inline constexpr int kMdTemplatesNotCopied = -3;  // generation 7
inline constexpr int kRenameFailed = -4;          // generation 7: "standard.bin"
inline constexpr int kTooOld = -5;                // generation 1 to 4
inline constexpr int kNoGeneration = -6;
}  // namespace RebuildResult

// RebuildRParamWindows; the last failure wins, every entry is processed.
namespace RParamResult {
inline constexpr int kOk = 0;
inline constexpr int kTemplateUnreadable = -1;
inline constexpr int kDefinitionUnreadable = -2;
inline constexpr int kWindowsNotBuilt = -4;  // built or written
}  // namespace RParamResult

// CProjKonfig::Read and WriteVersion.
namespace ProjectResult {
inline constexpr int kOk = 0;
inline constexpr int kWriteFailed = -1;  // WriteVersion
inline constexpr int kNoProjectName = -2;
inline constexpr int kNoCurrent = -3;  // WriteVersion
inline constexpr int kBadCount = -4;   // "Steuerungsanzahl" outside 1 to 128
inline constexpr int kBadConnection = -5;
inline constexpr int kCanBaudrateMissing = -16;
// Our own: "Name Inhaltsverzeichnis" is no single plain folder name.
inline constexpr int kBadFolderName = -17;
// Our own: "Achsanzahl" beyond what a controller can hold.
inline constexpr int kBadAxisCount = -18;
}  // namespace ProjectResult

// Texts of the language library.
namespace txt {
inline constexpr int kReportTitle = 16008;  // %s: the version
inline constexpr int kReportOffer = 16009;  // %s: the report's path
inline constexpr int kReportLine1 = 16010;
inline constexpr int kFailedHead = 16011;
inline constexpr int kFailedTail = 16012;
inline constexpr int kReportLine3 = 16015;
inline constexpr int kReportLine2 = 16016;
inline constexpr int kReportChanges = 16017;
inline constexpr int kNotReadable = 16022;
inline constexpr int kOnlyOld = 16023;
inline constexpr int kBelowLower = 16024;
inline constexpr int kOldValue = 16025;
inline constexpr int kNewLimit = 16026;
inline constexpr int kAboveUpper = 16027;
inline constexpr int kOnlyNew = 16028;
inline constexpr int kNotWritable = 16029;
inline constexpr int kBlockStart = 16032;
inline constexpr int kAxis = 16035;
inline constexpr int kGeneral = 16036;
inline constexpr int kTypesDiffer = 16046;   // %s: the tag
inline constexpr int kTextCut = 16047;       // %s %s %s: tag, old text, cut text
inline constexpr int kNotOurFolder = 16049;  // %s: a folder the conversion did not make
inline constexpr int kBackupKept = 16050;    // %s: the backup kept after a failed restore
inline constexpr int kNotANumber = 16051;    // %s %s: tag, value text
inline constexpr int kRunRestored = 16052;   // %s: the controller folder an unfinished run had replaced
inline constexpr int kRunBusy = 16053;       // %s: the project folder another run works in
// The conversion command.
inline constexpr int kQuestionTail = 16007;
inline constexpr int kQuestionHead = 16013;
inline constexpr int kQuestionMiddle = 16014;
inline constexpr int kNoVersion = 16021;  // %s: the main version
// Every text the conversion takes from the language library, with the
// kinds of its arguments.
inline constexpr platform::text::TextUse kEngineTexts[] = {
    {kReportTitle, "s"}, {kReportOffer, "s"},  {kReportLine1, ""},  {kFailedHead, ""},
    {kFailedTail, ""},   {kReportLine3, ""},   {kReportLine2, ""},  {kReportChanges, ""},
    {kNotReadable, ""},  {kOnlyOld, ""},       {kBelowLower, ""},   {kOldValue, ""},
    {kNewLimit, ""},     {kAboveUpper, ""},    {kOnlyNew, ""},      {kNotWritable, ""},
    {kBlockStart, ""},   {kAxis, ""},          {kGeneral, ""},      {kTypesDiffer, "s"},
    {kTextCut, "sss"},   {kNotOurFolder, "s"}, {kBackupKept, "s"},  {kNotANumber, "ss"},
    {kRunRestored, "s"}, {kRunBusy, "s"},      {18015, ""},         {18016, ""},
    {18017, ""},         {18018, ""},          {18019, ""},         {18020, ""},
    {18028, ""},         {kQuestionTail, ""},  {kQuestionHead, ""}, {kQuestionMiddle, ""},
    {kNoVersion, "s"}};
}  // namespace txt

// Work folders in the project folder and the file that marks them as made
// by a conversion (shared with tarvos32, which restores unfinished runs).
inline constexpr const char* kBackupFolder = project::model::conversion::kBackupFolder;
inline constexpr const char* kOldWorkFolder = project::model::conversion::kOldWorkFolder;
inline constexpr const char* kNewWorkFolder = project::model::conversion::kNewWorkFolder;
inline constexpr const char* kWorkMarker = project::model::conversion::kWorkMarker;
inline constexpr const char* kReportFile = "convert.txt";
inline constexpr const char* kVersionFile = "version.txt";
inline constexpr const char* kProjectIni = "pj.ini";

// [FirmwareAendern] defaults.
inline constexpr const char* kDefaultCopyList =
    "*.ncp|*.fhr|*.txf|*.ini|dg.txt|kurven.kuv|bustabelle.abs|*.gra|*.grf";
inline constexpr const char* kDefaultDeleteList = "*.cod|md_wini.ini";
inline constexpr const char* kDefaultCarryList = "*.md";

// Data generations ([Version] "PC").
inline constexpr int kArchiveGeneration = 8;     // from here on pj.ini carries the archive keys
inline constexpr int kMdTemplateGeneration = 7;  // machine-data windows come from the conversion folder
inline constexpr int kOldestGeneration = 5;

// Limits of the project file reader.
inline constexpr int kMaxControllers = 128;
inline constexpr int kMaxComPort = 4;
inline constexpr std::size_t kVersionChars = 256;
inline constexpr std::size_t kNameChars = 30;
inline constexpr std::size_t kFolderNameChars = 30;
inline constexpr long kMaxAxes = 255;

}  // namespace brixel
