// CIniDiskKonverter: the conversion report "convert1x.txt", the question that
// offers it, and the message of a failed conversion.
#include "platform/fs/Fs.h"
#include "platform/process/TextViewer.h"
#include "platform/text/Text.h"
#include "tarvos32/convert/CIniDiskKonverter.h"
#include "tarvos32/convert/IniDiskConstants.h"
#include "project/model/Messages.h"
#include "project/model/ProjKonfig.h"

namespace tarvos32::convert {

namespace {

using project::model::Message;
using project::model::textById;
namespace T = IniDiskText;

// Texts are Windows-1252, as the report is.
constexpr const char* kSuccessDe =
    "Die Konvertierung der INI-Diskette Serie 1X wurde erfolgreich durchgef\xFChrt.";
// The headline of a report is also the first line of the question in OfferReport, so a change here
// shows in both places.
constexpr const char* kSuccessEn = "The conversion of the INI-disk series 1X has been successfully finished.";
constexpr const char* kFailureDe = "Fehler bei der Konvertierung der INI-Diskette Serie 1X ";
constexpr const char* kFailureEn = "Error by converting INI-disk Serie 1X ";
// The text ends with a space because ShowFailure appends the quoted folder. A hex escape takes in
// every hex digit that follows, so a letter from a to f or a digit right after one needs the
// literal split there.
constexpr const char* kDeleteFolderDe =
    "\n\nBitte l\xF6schen Sie das von Ihnen angelegte Projektverzeichnis ";
constexpr const char* kDeleteFolderEn = "\n\nPlease delete your created project directory ";
constexpr const char* kNoViewerDe =
    "Es wurde kein Programm gefunden, das den Bericht anzeigen kann. Der Bericht steht in ";
constexpr const char* kNoViewerEn = "No program was found that can show the report. The report is in ";
constexpr const char* kLineEnd = "\r\n";

// Each text begins with "; " because FailureLines puts it straight after the error number. The
// texts are English in the German report as well, and an unknown code adds nothing.
const char* MachineDataText(int code) {
  switch (code) {
    case MachineDataStep::kNoFileSet:
      return "; No valid machine data file found";
    case MachineDataStep::kNoTempFolder:
      return "; Error by creating a temporary directory";
    case MachineDataStep::kCopyX:
      return "; Error by copying machine data file x axis from INI-disk to project directory";
    case MachineDataStep::kCopyAxis1:
      return "; Error by copying machine data file axis 1 from INI-disk to project directory";
    case MachineDataStep::kCopyAxis2:
      return "; Error by copying machine data file axis 2 from INI-disk to project directory";
    case MachineDataStep::kAdaptation:
      return "; Error by converting firmwareversion 4_14 t0 5_01";
    case MachineDataStep::kMergeX:
      return "; Error by creating conversion information file axis x";
    case MachineDataStep::kMergeAxis1:
      return "; Error by creating conversion information file axis 1";
    case MachineDataStep::kMergeAxis2:
      return "; Error by creating conversion information file axis 2";
    default:
      return "";
  }
}

const char* NcText(int code) {
  switch (code) {
    case NcStep::kX:
      return "; Error by converting NC-program x-axis";
    case NcStep::kAxis1:
      return "; Error by converting NC-program axis 1";
    case NcStep::kAxis2:
      return "; Error by converting NC-program axis 2";
    case NcStep::kAdditional:
      return "; Error by converting additional NC-program";
    default:
      // Serves the R-parameter copy steps, which have no case of their own. The trailing space is
      // there for x_copyError, which names the source and the target.
      return "; Error by copying R-Parameter ";
  }
}

const char* CurveText(int code) {
  // ConvertCurves sets only two codes, so whatever is not kCannotOpen is reported as a failed
  // save.
  return code == CurveStep::kCannotOpen ? "; Curve file can not be opened" : "; Curve file can not be saved";
}

}  // namespace

// Runs after success and failure alike. The R-parameter windows are rebuilt only for a conversion
// that went well so far, and a failure there turns the result into kRParamWindows before any line
// is composed.
void CIniDiskKonverter::FinishReport(project::model::CProjKonfig& konfig) {
  if (x_result == IniDiskResult::kOk && x_host.UpdateRParamWindows(konfig) != 0)
    x_result = IniDiskResult::kRParamWindows;
  const std::vector<std::string> lines = ReportLines();
  // After a failure the temporary folder is kept with its files. PrepareTempFolder clears it when
  // a later conversion uses the same project folder.
  if (x_result == IniDiskResult::kOk) RemoveTempFolder();
  // The lines are the suite's Windows-1252 texts; the report is read in the
  // desktop's text viewer, which takes UTF-8.
  std::string bytes;
  for (const std::string& line : lines) bytes.append(platform::text::cp1252ToUtf8(line)).append(kLineEnd);
  // A report that cannot be written is not offered; the result stands.
  const std::string path = x_controllerFolder + kReportFile;
  // x_reportPath is set only once the file exists, so ReportPath stays empty after a failed write.
  if (platform::fs::writeAtomic(path, bytes) != 0) return;
  x_reportPath = path;
  // front() needs at least one line; both the success and the failure branch of ReportLines start
  // with a headline.
  OfferReport(lines.front());
}

// Lost curves and notes appear only in the report of a successful conversion. After a failure
// FailureLines supplies the whole text and leaves them out.
std::vector<std::string> CIniDiskKonverter::ReportLines() const {
  if (x_result != IniDiskResult::kOk) return FailureLines();
  std::vector<std::string> lines = {German() ? kSuccessDe : kSuccessEn, "", textById(T::kCheckMachine),
                                    textById(T::kCheckPrograms), textById(T::kCheckCurves)};
  const std::vector<std::string> lost = LostCurveLines();
  lines.insert(lines.end(), lost.begin(), lost.end());
  // The heading for the notes is written only when there are notes to follow it.
  if (x_notes.empty()) return lines;
  lines.push_back(textById(T::kNotesFollow));
  lines.insert(lines.end(), x_notes.begin(), x_notes.end());
  return lines;
}

std::vector<std::string> CIniDiskKonverter::LostCurveLines() const {
  std::vector<std::string> lines;
  // The indexes count from 0 and the user's curve numbers from 1, so index 0 is reported as curve
  // 1.
  for (const int curve : x_lostCurves)
    lines.push_back(project::model::formatText(textById(T::kCurveLost), {static_cast<long long>(curve + 1)}));
  return lines;
}

// At most one of the three blocks adds a line, because Convert skips the NC step after a
// machine-data failure and the curves after any failure. With kRParamWindows no step code is set,
// and the headline stands alone.
std::vector<std::string> CIniDiskKonverter::FailureLines() const {
  const bool de = German();
  std::vector<std::string> lines = {de ? kFailureDe : kFailureEn};
  if (x_curveCode != 0)
    lines.push_back((de ? "Kurven Fehlernr.: " : "Curves Error No.: ") + std::to_string(x_curveCode) +
                    CurveText(x_curveCode));
  if (x_machineDataCode != 0) {
    std::string line = (de ? "Maschinendaten Fehlernr.: " : "Machine data Error No.: ") +
                       std::to_string(x_machineDataCode) + MachineDataText(x_machineDataCode);
    // Only the adaptation has a second number, the one MergeMachineData stored in
    // x_adaptationCode.
    if (x_machineDataCode == MachineDataStep::kAdaptation)
      line += "; No access to MD No. " + std::to_string(x_adaptationCode);
    lines.push_back(line);
  }
  if (x_ncCode != 0) {
    std::string line = (de ? "NC-Programm Fehlernr.: " : "NC-program data Error No.: ") +
                       std::to_string(x_ncCode) + NcText(x_ncCode);
    if (x_ncCode <= NcStep::kCopyRParamX) line += x_copyError;
    lines.push_back(line);
  }
  return lines;
}

// Expects x_reportPath to be set, as both the question and the viewer use it. After a success the
// question repeats the checks the user should make and names the lost curves, so they are seen
// even if the report is not opened.
void CIniDiskKonverter::OfferReport(const std::string& firstLine) const {
  Message question = Message().literal(firstLine);
  if (x_result == IniDiskResult::kOk) {
    question.literal("\n\n").text(T::kCheckMachine).literal("\n").text(T::kCheckPrograms);
    question.literal("\n").text(T::kCheckCurves);
    for (const int curve : x_lostCurves)
      question.literal("\n").text(T::kCurveLost, {static_cast<long long>(curve + 1)});
    question.literal("\n\n\n");
  } else {
    question.literal("\n\n");
  }
  question.text(T::kShowReport, {project::model::pathText(x_reportPath)});
  question.buttons = project::model::MessageButtons::YesNo;
  question.icon = project::model::MessageIcon::Question;
  // Any answer other than yes leaves the report unopened on disk.
  if (project::model::showMessage(question) != project::model::kAnswerYes) return;
  // If no viewer could be started, the user is told the path instead; the result of the conversion
  // does not change.
  if (platform::process::showTextFile(x_reportPath)) return;
  Message none = Message().literal(std::string(German() ? kNoViewerDe : kNoViewerEn) + "\"" +
                                   project::model::pathText(x_reportPath) + "\".");
  none.icon = project::model::MessageIcon::Information;
  project::model::showMessage(none);
}

// With projectExisted false only texts looked up by id and the number are shown. The early
// failures in Convert need this, because x_prefix, which German() tests, and x_projectFolder are
// set only after the project has been created.
void CIniDiskKonverter::ShowFailure(bool projectExisted) const {
  Message m = Message().text(T::kFailed).text(T::kErrorCode).literal(std::to_string(x_result));
  if (projectExisted)
    m.literal(std::string(German() ? kDeleteFolderDe : kDeleteFolderEn) + "\"" +
              project::model::pathText(x_projectFolder) + "\"");
  m.icon = project::model::MessageIcon::Stop;
  project::model::showMessage(m);
}

}  // namespace tarvos32::convert
