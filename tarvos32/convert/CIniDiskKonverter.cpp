/*
 * Converts one disk in a fixed order that Convert drives: find the disk, detect its model, create
 * the project, then machine data, NC programs, R-parameter files and curves, and last the report.
 * The steps share their state through the members: the folders and the model are set first, and
 * x_result with one code per step records what failed. Machine data goes through a marked
 * temporary folder before it reaches the controller's folder. A failure there skips everything up
 * to the report, and curves are converted only while x_result is still kOk. The names read from
 * the kMaschineSys file decide which programs get the fixed target names.
 */
#include "tarvos32/convert/CIniDiskKonverter.h"

#include "curves/core/CKUDoc.h"
#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "tarvos32/convert/IniDiskConstants.h"
#include "tarvos32/convert/IniDiskNcLine.h"
#include "project/model/Messages.h"
#include "project/model/ProjKonfig.h"
#include "project/model/ZeilenListe.h"
#include "tarvos32/convert/CProjektKonverter.h"

namespace tarvos32::convert {

namespace fs = platform::fs;
namespace R = IniDiskResult;

namespace {

// Notes and texts of the machine-data operations come from the language
// library through the message sink.
class SinkParamDefHost : public ParamDefHost {
 public:
  std::string LoadText(int id) const override { return project::model::textById(id); }
  void ShowMessage(const std::string& message, bool stopIcon) override {
    // The finished text goes in as a literal, so it is shown as it stands and not looked up by an
    // id.
    project::model::Message m = project::model::Message().literal(message);
    m.icon = stopIcon ? project::model::MessageIcon::Stop : project::model::MessageIcon::None;
    project::model::showMessage(m);
  }
};

// An empty folder stays empty, since adding a slash would turn it into the root of the file
// system. "disk" becomes "disk/", and "disk/" is left alone.
std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// A file of the disk as it is spelled there; empty when it is missing.
std::string DiskFile(const std::string& folder, const std::string& name) {
  // A directory of that name counts as missing, so callers can test the result for empty and then
  // open it as a file.
  const auto found = fs::findExisting(folder + name);
  return found && !fs::isDirectory(*found) ? *found : std::string();
}

// The "_D" file of an extension before the "_E" file.
std::string MachineDataFile(const std::string& folder, const char* extension) {
  const std::string german = DiskFile(folder, std::string("_D.") + extension);
  return german.empty() ? DiskFile(folder, std::string("_E.") + extension) : german;
}

}  // namespace

// The host is kept by reference and used again in the destructor, so it must outlive this object.
CIniDiskKonverter::CIniDiskKonverter(IniDiskHost& host) : x_host(host) {}

// Resets the kind on every way out of a conversion, including the early returns of Convert, so the
// application does not stay in a disk model's mode.
CIniDiskKonverter::~CIniDiskKonverter() { x_host.SetConversionKind(kNoConversion); }

// Only the axis 1 file decides. MD1 is tried first, so a folder holding both sets counts as model
// one.
int CIniDiskKonverter::DetectModel(const std::string& dataFolder) {
  const std::string folder = WithSlash(dataFolder);
  if (!MachineDataFile(folder, "MD1").empty()) return kModelOne;
  if (!MachineDataFile(folder, "MK1").empty()) return kModelTwo;
  return kNoConversion;
}

int CIniDiskKonverter::Convert(int drive) {
  // The results of an earlier run are cleared, because ReportLines and FailureLines print whatever
  // codes, notes and lost curves they find here.
  x_result = R::kOk;
  x_machineDataCode = x_adaptationCode = x_ncCode = x_curveCode = 0;
  x_notes.clear();
  x_lostCurves.clear();
  x_copyError.clear();
  x_reportPath.clear();
  const int which = drive == kDriveA ? kDriveA : kDriveB;
  std::string root = x_host.DriveFolder(which);
  // Without a folder named for the drive the user shows where the disk is;
  // the choice is kept only for a folder that holds one.
  const bool chosen = root.empty();
  if (chosen) root = x_host.ChooseDriveFolder(which);
  // Giving up the folder choice ends without a message; no project has been created by then.
  if (root.empty()) return chosen ? R::kCancelled : R::kNoMaschineSys;
  x_diskRoot = WithSlash(root);
  if (DiskFile(x_diskRoot, kMaschineSys).empty()) {
    x_result = R::kNoMaschineSys;
    ShowFailure(false);
    return x_result;
  }
  // File names are appended directly to x_dataFolder later on, so kDataFolder has to end with a
  // slash.
  x_dataFolder = x_diskRoot + kDataFolder;
  x_model = DetectModel(x_dataFolder);
  if (x_model == kNoConversion) {
    x_result = R::kStepFailed;
    ShowFailure(false);
    return x_result;
  }
  if (chosen) x_host.RememberDriveFolder(which, root);
  // Set before CreateProject, so the kind is already in force while the host makes the project.
  x_host.SetConversionKind(x_model);
  project::model::CProjKonfig* konfig = x_host.CreateProject() == 0 ? x_host.Project() : nullptr;
  if (konfig == nullptr || !konfig->HasCurrentController()) {
    // A project without a current controller is closed again, because the target folder below is
    // built from the controller's name.
    if (konfig != nullptr) x_host.CloseProject();
    x_result = R::kNoProject;
    ShowFailure(false);
    return x_result;
  }
  x_projectFolder = WithSlash(konfig->Environment().GetProjectDir());
  x_projectFile = konfig->Environment().GetProjectFile();
  x_prefix = konfig->Environment().GetSprache();
  x_controllerFolder = x_projectFolder + konfig->GetOrdnername() + "/";
  // ReadProgramNames has to come first, since TargetOf and CopyRParamFiles work with the names it
  // fills in. A failed NC program does not stop the R-parameter copies, but either failure keeps
  // the curves from being converted.
  if (ConvertMachineData(*konfig) == 0) {
    ReadProgramNames();
    ConvertNcPrograms();
    CopyRParamFiles();
    if (x_result == R::kOk) ConvertCurves();
  }
  FinishReport(*konfig);
  // Checked after FinishReport, which can still change x_result. Only a negative code closes the
  // project and removes its file; the folder itself stays, and ShowFailure asks the user to delete
  // it.
  if (x_result < 0) {
    x_host.CloseProject();
    fs::removeFile(x_projectFile);
    ShowFailure(true);
  }
  return x_result;
}

// --- machine data --------------------------------------------------------------

// The conversion's own temporary folder, made afresh with its marker.
int CIniDiskKonverter::PrepareTempFolder() {
  const std::string temp = x_projectFolder + kTempFolder;
  if (fs::isDirectory(temp)) {
    // A folder without the marker was not made by a conversion, so it is left untouched and the
    // step fails.
    if (!fs::exists(temp + kTempMarker)) return -1;
    RemoveTempFolder();
    // RemoveTempFolder reports nothing, so its success is seen only by looking again.
    if (fs::isDirectory(temp)) return -1;
  }
  if (fs::makeFolder(temp) != 0) return -1;
  return fs::writeAtomic(temp + kTempMarker, "conversion work folder\r\n") == 0 ? 0 : -1;
}

// Without the marker nothing is deleted, which protects a folder of the same name that belongs to
// someone else.
void CIniDiskKonverter::RemoveTempFolder() const {
  const std::string temp = x_projectFolder + kTempFolder;
  if (!fs::exists(temp + kTempMarker)) return;
  for (const std::string& name : fs::list(temp, "*", true, false)) fs::removeFile(temp + name);
  fs::removeFolder(temp);
}

int CIniDiskKonverter::ConvertMachineData(project::model::CProjKonfig& konfig) {
  if (PrepareTempFolder() != 0) {
    x_result = R::kStepFailed;
    x_machineDataCode = MachineDataStep::kNoTempFolder;
    return x_result;
  }
  AxisFiles names;
  konfig.GetAchsText(0, names.x);
  konfig.GetAchsText(1, names.axis1);
  // For model one names.axis2 stays empty, so the axis 2 paths built below are no usable file
  // names. Copying and merging touch axis 2 only for model two.
  if (x_model == kModelTwo) konfig.GetAchsText(2, names.axis2);
  // The axis files take the names the project file gives, as names on disk.
  for (std::string* name : {&names.x, &names.axis1, &names.axis2}) *name = fs::diskName(*name);
  const bool two = x_model == kModelTwo;
  const AxisFiles disk{MachineDataFile(x_dataFolder, two ? "MKX" : "MDX"),
                       MachineDataFile(x_dataFolder, two ? "MK1" : "MD1"),
                       two ? MachineDataFile(x_dataFolder, "MK2") : std::string()};
  const std::string temp = x_projectFolder + kTempFolder;
  const AxisFiles tempFiles{temp + names.x, temp + names.axis1, temp + names.axis2};
  const AxisFiles target{x_controllerFolder + names.x, x_controllerFolder + names.axis1,
                         x_controllerFolder + names.axis2};
  if (CopyMachineData(disk, tempFiles) != 0) return x_result;
  return MergeMachineData(disk, tempFiles, target);
}

// All copies are tried even after one fails, and the last failing step is the one reported: if X
// and axis 1 both fail, the code is kCopyAxis1.
int CIniDiskKonverter::CopyMachineData(const AxisFiles& disk, const AxisFiles& temp) {
  const auto copy = [this](const std::string& from, const std::string& to, int step) {
    // A file that the disk does not have is no error here; the copy is skipped and counts as done.
    if (from.empty() || fs::copyFile(from, to, true) == 0) return true;
    x_result = R::kStepFailed;
    x_machineDataCode = step;
    return false;
  };
  copy(disk.x, temp.x, MachineDataStep::kCopyX);
  copy(disk.axis1, temp.axis1, MachineDataStep::kCopyAxis1);
  if (x_model == kModelTwo) copy(disk.axis2, temp.axis2, MachineDataStep::kCopyAxis2);
  return x_result;
}

int CIniDiskKonverter::MergeMachineData(const AxisFiles& disk, const AxisFiles& temp,
                                        const AxisFiles& target) {
  SinkParamDefHost texts;
  const CProjektKonverter converter(texts, x_prefix, x_model);
  // The adaptation of the whole set runs before any merge. A code other than 0 is kept apart in
  // x_adaptationCode, because the report prints it as the number of the machine datum.
  const int adapted = converter.ConvertMachineData(x_notes, x_model, {temp.x, temp.axis1, temp.axis2},
                                                   {target.x, target.axis1, target.axis2});
  const auto fail = [this](int step) {
    x_result = R::kStepFailed;
    x_machineDataCode = step;
    return x_result;
  };
  if (adapted != 0) {
    x_adaptationCode = adapted;
    return fail(MachineDataStep::kAdaptation);
  }
  if (converter.MergeMachineData(temp.x, target.x, x_notes) != 0) return fail(MachineDataStep::kMergeX);
  if (!disk.axis1.empty() && converter.MergeMachineData(temp.axis1, target.axis1, x_notes) != 0)
    return fail(MachineDataStep::kMergeAxis1);
  if (x_model == kModelTwo && !disk.axis2.empty() &&
      converter.MergeMachineData(temp.axis2, target.axis2, x_notes) != 0)
    return fail(MachineDataStep::kMergeAxis2);
  return R::kOk;
}

// --- NC programs ------------------------------------------------------------------

void CIniDiskKonverter::ReadProgramNames() {
  // If the file cannot be read the names stay empty. Every program then keeps its own lower-case
  // name, and no R-parameter file is copied.
  x_axis1Program.clear();
  x_axis2Program.clear();
  x_xProgram.clear();
  project::model::CZeilenListe lines;
  if (lines.Read(DiskFile(x_diskRoot, kMaschineSys)) != 0) return;
  // Line numbers count from 1, so number 3 reads Lines()[2]. A file that is too short gives an
  // empty name, which TargetOf ignores.
  const auto line = [&lines](int number) {
    return number <= lines.GetCount() ? platform::text::toLowerAscii(lines.Lines()[number - 1])
                                      : std::string();
  };
  x_axis1Program = line(kAxis1ProgramLine);
  if (x_model == kModelTwo) x_axis2Program = line(kAxis2ProgramLine);
  x_xProgram = line(kXProgramLine);
}

// Expects a lower-case name, as the stored program names are lower case too. If one program is
// named for several axes, axis 1 wins over axis 2 and axis 2 over X. For model two the axis 1
// program becomes "1k7.ncp"; an unassigned "Test.ncp" arrives as "test.ncp" and keeps that name.
std::string CIniDiskKonverter::TargetOf(const std::string& lowerName) const {
  const bool one = x_model == kModelOne;
  if (!x_axis1Program.empty() && lowerName == x_axis1Program) return one ? "1k4.ncp" : "1k7.ncp";
  if (!x_axis2Program.empty() && lowerName == x_axis2Program) return "2k7.ncp";
  if (!x_xProgram.empty() && lowerName == x_xProgram) return one ? "xk4.ncp" : "xk7.ncp";
  return lowerName;
}

void CIniDiskKonverter::ConvertNcPrograms() {
  // Each program is durable by the end of the loop; one sync for them all.
  const fs::DeferredSync sync;
  for (const std::string& name : fs::list(x_dataFolder, kNcPattern, true, false)) {
    const std::string lower = platform::text::toLowerAscii(name);
    if (ConvertNcProgram(x_dataFolder + name, x_controllerFolder + TargetOf(lower)) == NcProgramResult::kOk)
      continue;
    x_result = R::kStepFailed;
    // Tests the names in the same order as TargetOf, so the code names the axis whose target was
    // being written. The loop goes on after a failure, and a later one replaces the code.
    if (!x_axis1Program.empty() && lower == x_axis1Program)
      x_ncCode = NcStep::kAxis1;
    else if (!x_axis2Program.empty() && lower == x_axis2Program)
      x_ncCode = NcStep::kAxis2;
    else if (!x_xProgram.empty() && lower == x_xProgram)
      x_ncCode = NcStep::kX;
    else
      x_ncCode = NcStep::kAdditional;
  }
}

int CIniDiskKonverter::ConvertNcProgram(const std::string& source, const std::string& target) {
  std::string bytes;
  const auto found = fs::findExisting(source);
  if (!found || fs::readFile(*found, bytes) != 0) return NcProgramResult::kCannotRead;
  std::string converted;
  // Leaves a sixteenth of room for growth: 1600 bytes reserve 1700. It only saves reallocations,
  // and longer output still fits.
  converted.reserve(bytes.size() + bytes.size() / 16);
  ConvertNcText(bytes, converted);
  return fs::writeAtomic(target, converted) == 0 ? NcProgramResult::kOk : NcProgramResult::kCannotWrite;
}

void CIniDiskKonverter::CopyRParamFiles() {
  const bool one = x_model == kModelOne;
  CopyRParamFile(x_xProgram, kXRParamExtension, one ? "xk4.fhr" : "xk7.fhr", NcStep::kCopyRParamX);
  CopyRParamFile(x_axis1Program, kRParamExtension, one ? "1k4.fhr" : "1k7.fhr", NcStep::kCopyRParamAxis1);
  CopyRParamFile(x_axis2Program, kRParamExtension, "2k7.fhr", NcStep::kCopyRParamAxis2);
}

void CIniDiskKonverter::CopyRParamFile(const std::string& program, const char* extension, const char* target,
                                       int step) {
  // An axis without a named program has no R-parameter file to look for, so this is no failure.
  if (program.empty()) return;
  const std::size_t dot = program.rfind('.');
  // Only the last extension is replaced: "a.b.ncp" gives "a.b." plus the new extension, and a name
  // without a dot just gets it added.
  const std::string name = (dot == std::string::npos ? program : program.substr(0, dot)) + "." + extension;
  const std::string from = x_dataFolder + name;
  const std::string to = x_controllerFolder + target;
  // Only a plain name of the disk's folder is looked up there.
  const std::string found = fs::isPlainName(name) ? DiskFile(x_dataFolder, name) : std::string();
  // Once a program is named, a missing file counts as a failed copy just like a write error. A
  // further failure replaces the text and the code of the one before.
  if (!found.empty() && fs::copyFile(found, to, true) == 0) return;
  x_copyError = "Error file copy: " + fs::textName(from) + " to " + fs::textName(to);
  x_result = R::kCopyFailed;
  x_ncCode = step;
}

// --- curves -------------------------------------------------------------------------

void CIniDiskKonverter::ConvertCurves() {
  curves::CKUDoc document = curves::CKUDoc::ForConversion();
  const int read = document.ReadOldCurveFile(x_dataFolder + kOldCurveFile);
  // kCurvesLost is accepted as a partial success: the new file is still written and x_result stays
  // kOk.
  if (read != curves::OldFileResult::kOk && read != curves::OldFileResult::kCurvesLost) {
    x_curveCode = CurveStep::kCannotOpen;
    x_result = R::kStepFailed;
    return;
  }
  // Curves that could not get their points are named in the report; the
  // others are converted.
  x_lostCurves = document.LostCurves();
  if (document.WriteCurveFile(x_controllerFolder + kNewCurveFile) != 0) {
    x_curveCode = CurveStep::kCannotSave;
    x_result = R::kStepFailed;
  }
}

}  // namespace tarvos32::convert
