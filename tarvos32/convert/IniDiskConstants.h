#pragma once
// Numbers, names and texts of the conversion of an old INI disk (series 1X)
// into a new project.

#include <cstddef>

#include "platform/text/Text.h"
#include "tarvos32/convert/ConvertConstants.h"

namespace tarvos32::convert {

// Results of CIniDiskKonverter::Convert.
namespace IniDiskResult {
inline constexpr int kOk = 0;
inline constexpr int kNoMaschineSys = -1;  // the disk has no "maschine.sys"
inline constexpr int kNoProject = -2;      // the new project was not created
inline constexpr int kStepFailed = -3;     // no machine-data file set, or a conversion step failed
inline constexpr int kCopyFailed = -4;     // an R-parameter file could not be copied
inline constexpr int kRParamWindows = -5;  // the R-parameter windows could not be rebuilt
// Our own: no folder was named for the drive and the user cancelled its choice.
inline constexpr int kCancelled = 1;
}  // namespace IniDiskResult

// Results of CIniDiskKonverter::ConvertNcProgram.
namespace NcProgramResult {
inline constexpr int kOk = 0;
inline constexpr int kCannotRead = -1;   // the source cannot be opened for reading
inline constexpr int kCannotWrite = -2;  // the target cannot be created
}  // namespace NcProgramResult

// Step codes of the machine-data group, kept for the report.
namespace MachineDataStep {
inline constexpr int kNoFileSet = -1;     // no valid machine-data file found
inline constexpr int kNoTempFolder = -2;  // the temporary folder could not be made
inline constexpr int kCopyX = -3;         // copying the x axis's file failed
inline constexpr int kCopyAxis1 = -4;     // copying axis 1's file failed
inline constexpr int kCopyAxis2 = -5;     // copying axis 2's file failed
inline constexpr int kAdaptation = -6;    // adapting 4_14 to 5_01 failed (its own code follows)
inline constexpr int kMergeX = -7;        // merging the x axis failed
inline constexpr int kMergeAxis1 = -8;    // merging axis 1 failed
inline constexpr int kMergeAxis2 = -9;    // merging axis 2 failed
}  // namespace MachineDataStep

// Step codes of the NC-program group.
namespace NcStep {
inline constexpr int kAxis1 = -1;       // the axis-1 program failed
inline constexpr int kAxis2 = -2;       // the axis-2 program failed
inline constexpr int kX = -3;           // the x-axis program failed
inline constexpr int kAdditional = -4;  // an additional program failed
inline constexpr int kCopyRParamX = -5;
inline constexpr int kCopyRParamAxis1 = -6;
inline constexpr int kCopyRParamAxis2 = -7;
}  // namespace NcStep

// Step codes of the curve group.
namespace CurveStep {
inline constexpr int kCannotOpen = -1;  // the old curve file cannot be read
inline constexpr int kCannotSave = -2;  // the new curve file cannot be written
}  // namespace CurveStep

// The application's conversion kind: the disk model while a disk is converted.
inline constexpr int kNoConversion = 0;
inline constexpr int kModelOne = 1;  // one axis and the x axis
inline constexpr int kModelTwo = 2;  // two axes and the x axis

// Drive choice of Convert.
inline constexpr int kDriveA = 0;
inline constexpr int kDriveB = 1;

// Drive names as the texts give them.
inline constexpr const char* kDriveNames[] = {"a:", "b:"};

// Files on the disk.
inline constexpr const char* kMaschineSys = "maschine.sys";
inline constexpr const char* kDataFolder = "00/";
inline constexpr const char* kOldCurveFile = "kurven._fh";
inline constexpr const char* kNcPattern = "*.nc?";
inline constexpr const char* kXRParamExtension = "fhx";
// Lines of "maschine.sys" (1 based) naming the programs of axis 1, axis 2 and
// the x axis.
inline constexpr int kAxis1ProgramLine = 7;
inline constexpr int kAxis2ProgramLine = 8;
inline constexpr int kXProgramLine = 9;

// Files and folders of the new project.
inline constexpr const char* kTempFolder = "tempori/";
// Marks the temporary folder as this conversion's own: a folder of that name
// without it is never wiped.
inline constexpr const char* kTempMarker = ".conversion-work";
inline constexpr const char* kNewCurveFile = "kurven.kuv";
inline constexpr const char* kReportFile = "convert1x.txt";

// Old curve files hold ten curves of at most 400 points together.
inline constexpr int kCurveCount = 10;
inline constexpr int kCurvePoints = 400;

// NC programs: a line (with its line end) is read in pieces of at most this
// many characters.
inline constexpr std::size_t kNcLineChars = 199;
// Old text files end at this character (the DOS end-of-file mark).
inline constexpr char kEndOfFileMark = '\x1A';

// Language texts.
namespace IniDiskText {
inline constexpr int kAskDrive = 16022;      // followed by " a: ?" or " b: ?"
inline constexpr int kFailed = 16023;        // the conversion failed
inline constexpr int kErrorCode = 16064;     // followed by the code
inline constexpr int kShowReport = 16092;    // takes the report path
inline constexpr int kCheckMachine = 16093;  // lines of a successful report
inline constexpr int kCheckCurves = 16098;
inline constexpr int kCheckPrograms = 16103;
inline constexpr int kNotesFollow = 16104;  // heads the machine-data notes
// Our own: a curve of the old file that could not be converted; takes its number.
inline constexpr int kCurveLost = 16225;
// Our own: caption of the choice of a drive's folder; takes "a:" or "b:".
inline constexpr int kChooseDriveFolder = 16226;

// Every text above with the kinds of the arguments it is filled with.
inline constexpr platform::text::TextUse kUsed[] = {
    {kAskDrive, ""},           {kFailed, ""},       {kErrorCode, ""},
    {kShowReport, "s"},        {kCheckMachine, ""}, {kCheckCurves, ""},
    {kCheckPrograms, ""},      {kNotesFollow, ""},  {kCurveLost, "d"},
    {kChooseDriveFolder, "s"},
};
}  // namespace IniDiskText

}  // namespace tarvos32::convert
