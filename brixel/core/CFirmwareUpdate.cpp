/*
 * Builds the converted controller folder in work folders and gives it the controller's name near
 * the end. Convert runs the steps in a fixed order and stops at the first code that is not 0:
 * "tempori" gets the old files, "tempneu" starts as the version folder's files and takes in user
 * files, carried values and sub-folders, and "Original" holds the backup with the run's journal.
 * UpdateFirmware wraps this in the project lock, recovers an unfinished run first, and uses the
 * flags in Run to decide what to roll back and clear. Report lines gather in x_report until
 * WriteReport saves them.
 */
#include "brixel/core/CFirmwareUpdate.h"

#include <algorithm>
#include <optional>

#include "brixel/core/BrixelConstants.h"
#include "brixel/core/CProjKonfig.h"
#include "brixel/core/ConversionUi.h"
#include "brixel/core/VersionText.h"
#include "brixel/core/WindowRebuild.h"
#include "masks/core/CRParamFensterGenerator.h"
#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "platform/text/Text.h"
#include "project/model/DateiHilfe.h"
#include "project/model/Messages.h"
#include "project/model/ModelConstants.h"
#include "project/model/PathText.h"

namespace brixel {

namespace U = UpdateResult;
using project::model::Message;
using project::model::textById;

namespace conversion = project::model::conversion;

// State of one UpdateFirmware call. Convert and its steps fill it, and UpdateFirmware reads it
// afterwards to roll back, clean up and report, so a flag must be set right after the change it
// stands for.
struct CFirmwareUpdate::Run {
  int code = U::kOk;
  // Filled only when RebuildWindowFiles fails; hasSubCode makes ReportFailure append it.
  int subCode = 0;
  bool hasSubCode = false;
  bool ours = false;     // the backup folder is this run's: its folders go at the end
  bool swapped = false;  // the converted folder holds the controller's name
  // After the backup is on disk, the work copies are synced once, before
  // the converted one takes the controller's name.
  std::optional<platform::fs::DeferredSync> laterSync;
  int oldGeneration = 0;
  // Both version texts go into the journal before the swap and into the project file after it.
  std::string vers;
  std::string hauptvers;
  conversion::Journal journal;
};

namespace {

constexpr std::size_t kListChars = 4096;
constexpr const char* kWorkFolderText = "conversion work folder\r\n";
constexpr const char* kChangeSection = "FirmwareAendern";

// An absent key and an empty one both give the default. A version file that wants no entries at
// all has to write "|", which is not empty here but splits into nothing.
std::string listKey(const std::string& versionFile, const char* key, const char* def) {
  const std::string v = platform::profile::getString(versionFile, kChangeSection, key, "", kListChars);
  return v.empty() ? std::string(def) : v;
}

// Only a star next to a dot makes an entry a pattern: "*.md" is expanded against the old files,
// while "dg.txt" is taken as one file name without looking whether it exists.
bool isPattern(const std::string& entry) {
  return entry.find(".*") != std::string::npos || entry.find("*.") != std::string::npos;
}

}  // namespace

// The min turns "no further bar" into the end of the text, so the last entry needs no special
// case. For "|a||b" the bars are found at 0, 2 and 3 and the end is 5: the pieces at 0 and 3 are
// empty and dropped, leaving "a" and "b".
std::vector<std::string> SplitPatternList(const std::string& list) {
  std::vector<std::string> entries;
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t bar = std::min(list.find('|', start), list.size());
    if (bar > start) entries.push_back(list.substr(start, bar - start));
    start = bar + 1;
  }
  return entries;
}

// Patterns are appended to a work folder's path, so a separator or ".." could lead out of that
// folder. The cast to unsigned char keeps Windows-1252 letters above 0x7F, which are negative
// where char is signed, from being taken for control characters.
bool IsSafePattern(const std::string& pattern) {
  if (pattern.empty() || pattern.find("..") != std::string::npos) return false;
  return std::none_of(pattern.begin(), pattern.end(), [](char c) {
    return c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20;
  });
}

CFirmwareUpdate::CFirmwareUpdate(CProjKonfig& konfig, std::string programFolder, std::string languagePrefix,
                                 ConversionUi& ui)
    : x_konfig(konfig),
      x_programFolder(project::model::withSlash(programFolder)),
      x_languagePrefix(std::move(languagePrefix)),
      x_ui(ui) {}

// ---- file operations ----

void CFirmwareUpdate::ListFiles(const std::string& pattern, std::vector<std::string>& names) const {
  // A marker picked up here would be copied over the one in the target folder, and in the backup
  // that one holds the journal. Names are appended, so a caller can collect several patterns in
  // one list.
  std::vector<std::string> found;
  project::model::CDateiHilfe().ListFiles(pattern, found);
  for (auto& name : found)
    if (name != kWorkMarker) names.push_back(std::move(name));
}

int CFirmwareUpdate::CopyFiles(const std::string& from, const std::string& to,
                               const std::vector<std::string>& names) const {
  return project::model::CDateiHilfe().CopyListedFiles(from, to, names);
}

int CFirmwareUpdate::DeleteFiles(const std::string& pattern) const {
  return project::model::CDateiHilfe().DeleteFiles(pattern) < 0 ? -2 : 0;
}

int CFirmwareUpdate::DeleteFilesForced(const std::string& pattern) const {
  return project::model::CDateiHilfe().DeleteFilesForced(pattern) < 0 ? -2 : 0;
}

int CFirmwareUpdate::RemoveFolder(const std::string& folder) const {
  return project::model::CDateiHilfe().RemoveFolder(folder);
}

int CFirmwareUpdate::CreateFolder(const std::string& folder, int report) const {
  return project::model::CDateiHilfe().CreateFolderEx(folder, report);
}

// ---- work folders ----

// The names come from the project file and version.txt (Windows-1252) and
// become folder names as they are on disk.
bool CFirmwareUpdate::SetPaths(const std::string& version) {
  // Every folder path ends in '/', because the steps append file names directly. The paths are set
  // even when the check at the end fails; UpdateFirmware then goes no further with them.
  const std::string project = x_konfig.GetProjectDir();
  const std::string type = platform::fs::diskName(x_konfig.GetSteuerungstyp());
  const std::string versionName = platform::fs::diskName("ver" + version);
  x_oldWork = project + kOldWorkFolder + "/";
  x_newWork = project + kNewWorkFolder + "/";
  x_backup = project + kBackupFolder + "/";
  x_controller = project::model::controllerFolder(project, x_konfig.GetOrdnername());
  x_versionFolder = x_programFolder + type + "/" + versionName + "/";
  x_store = x_programFolder + "Convert/" + type + "/";
  // The type and the version each name one folder of the program folder.
  return platform::fs::isPlainName(type) && platform::fs::isPlainName(versionName) &&
         platform::fs::isPlainName(x_konfig.GetOrdnername());
}

// A folder of the name that a conversion left (it carries the marker) is
// cleared; one that someone else made is left alone and the run refuses.
// The new one is made with its marker in one step.
int CFirmwareUpdate::PrepareWorkFolder(const std::string& folder, const std::string& marker,
                                       int failure) const {
  const std::string name = project::model::withoutSlash(folder);
  // Links are tested for separately, so one that does not lead to a directory is still handled
  // here rather than by the creation below.
  if (platform::fs::isDirectory(name) || platform::fs::isSymbolicLink(name)) {
    if (!conversion::DiscardMarkedFolder(name)) {
      x_ui.show(Message().text(txt::kNotOurFolder, {project::model::pathText(name)}));
      return failure;
    }
  }
  if (const int err = conversion::CreateMarkedFolder(name, marker)) {
    project::model::CDateiHilfe().ShowFileError(name, err);
    return failure;
  }
  return U::kOk;
}

// ---- the steps ----

int CFirmwareUpdate::PrepareWorkFolders(Run& run) {
  // The journal is filled before the backup folder is made, since its text becomes that folder's
  // marker.
  run.journal.controller = x_konfig.GetOrdnername();
  run.journal.projectFile = project::model::lastComponent(x_konfig.GetProjectFile());
  run.journal.section = x_konfig.GetCurrentSection();
  // Tested before PrepareWorkFolder, which would discard a marked folder of this name.
  if (platform::fs::exists(project::model::withoutSlash(x_backup))) {
    // What an unfinished run kept is never taken for a leftover.
    x_ui.show(
        Message().text(txt::kBackupKept, {project::model::pathText(project::model::withoutSlash(x_backup))}));
    return U::kBackupNotCreated;
  }
  if (const int c = PrepareWorkFolder(x_backup, conversion::JournalText(run.journal), U::kBackupNotCreated))
    return c;
  // Set as soon as the backup exists and not earlier: if one of the next two folders fails,
  // ClearRun has to remove this one, but a backup that was refused above must stay.
  run.ours = true;
  if (const int c = PrepareWorkFolder(x_newWork, kWorkFolderText, U::kNewWorkNotCreated)) return c;
  return PrepareWorkFolder(x_oldWork, kWorkFolderText, U::kOldWorkNotCreated);
}

int CFirmwareUpdate::CopyIntoWorkFolders(Run& run) {
  // A save that a crash cut short is completed first: the copies never hold
  // half of it, and the old folder goes with its journal.
  if (const int err = platform::fs::completeInterruptedWrites(x_controller)) {
    project::model::CDateiHilfe().ShowFileError(project::model::withoutSlash(x_controller), err);
    return U::kBackupNotCopied;
  }
  std::vector<std::string> names;
  ListFiles(x_controller + "*.*", names);
  int code = U::kOk;
  // Zero copied files counts as a failure too, so an empty controller folder is not converted. The
  // copies do not stop at a failure and a later one replaces the code: if both the backup and the
  // version copy fail, the result is -6, not -4.
  if (CopyFiles(x_controller, x_backup, names) <= 0) code = U::kBackupNotCopied;
  // Opened after the backup copy, which is therefore not deferred. It stays open over the
  // following steps until SwapInConverted closes it, or UpdateFirmware when a step fails before
  // that.
  run.laterSync.emplace();
  if (CopyFiles(x_controller, x_oldWork, names) <= 0) code = U::kOldWorkNotCopied;
  std::vector<std::string> version;
  ListFiles(x_versionFolder + "*.*", version);
  if (CopyFiles(x_versionFolder, x_newWork, version) <= 0) code = U::kVersionNotCopied;
  return code;
}

int CFirmwareUpdate::ReadVersionKeys(Run& run) {
  const std::string file = x_versionFolder + kVersionFile;
  run.vers = platform::profile::getString(file, "Version", "Vers", "", project::model::kTextChars + 1);
  if (run.vers.empty()) return U::kNoVersionOrNotDeleted;
  run.hauptvers =
      platform::profile::getString(file, "Version", "Hauptvers", "", project::model::kTextChars + 1);
  // A version file without "Hauptvers" uses its "Vers" text as the main version as well.
  if (run.hauptvers.empty()) run.hauptvers = run.vers;
  return U::kOk;
}

int CFirmwareUpdate::CopyUserFiles(const std::string& list) {
  const std::vector<std::string> patterns = SplitPatternList(list);
  // An empty list is fine, but a list whose patterns match no file ends as kCopyListFailed at the
  // last line.
  if (patterns.empty()) return U::kOk;
  std::vector<std::string> names;
  for (const auto& pattern : patterns) {
    if (!IsSafePattern(pattern)) return U::kCopyListFailed;
    ListFiles(x_oldWork + platform::fs::diskName(pattern), names);
  }
  // One file can match several entries, as pj.ini does in "*.ini|pj.ini"; sorting brings the
  // duplicates together so that unique leaves one.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  // The R-parameter windows are rebuilt from the template of the new
  // firmware; a list that held nothing else has nothing left to copy.
  if (platform::fs::exists(x_newWork + masks::kRParamTemplateFile)) {
    const std::size_t matched = names.size();
    std::erase_if(names, [](const std::string& n) {
      return platform::text::equalsNoCase(n, masks::kRParamTemplateFile);
    });
    // The count from before the erase separates two empty lists: one that matched only the
    // template succeeds, one that matched nothing goes on to CopyFiles and fails.
    if (matched > 0 && names.empty()) return U::kOk;
  }
  return CopyFiles(x_oldWork, x_newWork, names) <= 0 ? U::kCopyListFailed : U::kOk;
}

// Runs after CopyUserFiles and so also removes user files that were just copied in: with the
// default lists, md_wini.ini arrives through "*.ini" and is deleted again here. Read-only files go
// as well. Files deleted before a failure stay deleted, but only in "tempneu".
int CFirmwareUpdate::DeleteNewFiles(const std::string& list) {
  for (const auto& pattern : SplitPatternList(list)) {
    if (!IsSafePattern(pattern)) return U::kNoVersionOrNotDeleted;
    if (DeleteFilesForced(x_newWork + platform::fs::diskName(pattern)) != 0) return U::kNoVersionOrNotDeleted;
  }
  return U::kOk;
}

// Works on the files as the copy and delete steps left them. A bad entry or a failed file does not
// stop the loop; the remaining ones are still processed, and the code then ends Convert before the
// report is written.
int CFirmwareUpdate::CarryOverAll(const std::string& list) {
  int code = U::kOk;
  for (const auto& entry : SplitPatternList(list)) {
    if (!IsSafePattern(entry)) {
      code = U::kCarryOverFailed;
      continue;
    }
    std::vector<std::string> names;
    if (isPattern(entry))
      ListFiles(x_oldWork + platform::fs::diskName(entry), names);
    else
      names.push_back(platform::fs::diskName(entry));
    for (const auto& name : names)
      if (CarryOverValues(x_oldWork + name, x_newWork + name, x_languagePrefix, x_report,
                          x_controller + name) != 0)
        code = U::kCarryOverFailed;
  }
  return code;
}

// In UTF-8 for the desktop's text viewer; the texts come in the suite's code page.
int CFirmwareUpdate::WriteReport(const std::string& version) const {
  std::string text = project::model::formatText(textById(txt::kReportTitle), {version}) + "\r\n";
  text += "\r\n" + textById(txt::kReportLine1) + "\r\n" + textById(txt::kReportLine2) + "\r\n" +
          textById(txt::kReportLine3) + "\r\n";
  // The heading for changes appears only when the rules or the carry-over added lines.
  if (!x_report.empty()) {
    text += textById(txt::kReportChanges) + "\r\n";
    for (const auto& line : x_report) text += line + "\r\n";
  }
  // Written into the work folder, so the report reaches the controller folder with the swap, where
  // OfferReport looks for it.
  const std::string path = x_newWork + kReportFile;
  if (const int err = platform::fs::writeAtomic(path, platform::text::cp1252ToUtf8(text))) {
    project::model::CDateiHilfe().ShowFileError(path, err);
    return U::kReportNotWritten;
  }
  return U::kOk;
}

// Acts only when the conversion crosses generation 8: from 7 to 8 both keys are written, from 8 to
// 9 or from 5 to 7 nothing changes. It comes after the user files, so a copied pj.ini gets the
// keys too.
int CFirmwareUpdate::UpdateArchiveKeys(int oldGeneration, int newGeneration) const {
  if (oldGeneration >= kArchiveGeneration || newGeneration < kArchiveGeneration) return U::kOk;
  const std::string pj = x_newWork + kProjectIni;
  if (platform::profile::writeString(pj, "Archivierung", "NC-Quelle", "1") != 0)
    return U::kArchiveSourceNotSet;
  if (platform::profile::writeString(pj, "Archivierung", "Aktiv", "1") != 0) return U::kArchiveActiveNotSet;
  return U::kOk;
}

// The converted copy is made whole in the new work folder, the controller's
// sub-folders included, before it takes the controller's name in one step.
int CFirmwareUpdate::FinishConvertedFolder(Run& run) {
  // Taken from the controller folder, because "tempori" received only the files listed directly in
  // it.
  if (const int err = conversion::CopySubFolders(x_controller, x_newWork)) {
    project::model::CDateiHilfe().ShowFileError(x_newWork, err);
    return U::kControllerNotCopied;
  }
  const int newGeneration = GenerationOf(x_newWork);
  if (newGeneration <= 0) return U::kNewGenerationMissing;
  if (const int c = UpdateArchiveKeys(run.oldGeneration, newGeneration)) return c;
  // The last step that can fail on the content of "tempneu". Its own code is kept beside -12,
  // since it tells which part of the rebuild failed.
  if (const int sub = RebuildWindowFiles(x_konfig, x_newWork, x_store, newGeneration)) {
    run.subCode = sub;
    run.hasSubCode = true;
    return U::kWindowFilesFailed;
  }
  return U::kOk;
}

int CFirmwareUpdate::SwapInConverted(Run& run) {
  run.laterSync.reset();  // all of the converted folder is on disk before it is used
  run.journal.stage = conversion::Stage::kSwapping;
  run.journal.vers = run.vers;
  run.journal.hauptvers = run.hauptvers;
  const std::string project = x_konfig.GetProjectDir();
  // The swapping stage and the new version texts must be in the journal before the folders change
  // names; a run killed in between could otherwise not be told from one that was still copying.
  int err = conversion::WriteJournal(x_backup, run.journal);
  if (err == 0) err = conversion::SwapInConverted(project, x_konfig.GetOrdnername());
  if (err != 0) {
    project::model::CDateiHilfe().ShowFileError(project::model::withoutSlash(x_controller), err);
    return U::kControllerNotCopied;
  }
  // From here on a failure has to put the old folder back, which UpdateFirmware does when it sees
  // this flag.
  run.swapped = true;
  return U::kOk;
}

// Up to SwapInConverted the steps change only the work folders, apart from completing interrupted
// writes in the controller folder. A failure until then needs no folder put back.
int CFirmwareUpdate::Convert(Run& run, const std::string& version) {
  if (const int c = PrepareWorkFolders(run)) return c;
  run.oldGeneration = GenerationOf(x_controller);
  if (run.oldGeneration <= 0) return U::kNoGeneration;
  if (const int c = CopyIntoWorkFolders(run)) return c;
  // Needed only from main version 4 to version 5; a change within 5 skips it. The rules can write
  // to both work folders, so they come after the copies and before CarryOverAll compares the two
  // sides.
  if (VersionMajor(version) == 5 && VersionMajor(x_konfig.GetHauptversion()) == 4 &&
      Apply4To5Rules(x_konfig, x_oldWork, x_newWork, x_report) != 0)
    return U::kRules4To5Failed;
  if (const int c = ReadVersionKeys(run)) return c;
  const std::string versionFile = x_newWork + kVersionFile;
  // All three lists are read before user files are copied in, because a copy list that matches
  // version.txt would replace the new firmware's lists with the old ones.
  const std::string copyList = listKey(versionFile, "Datei_kopieren", kDefaultCopyList);
  const std::string deleteList = listKey(versionFile, "Datei_loeschen", kDefaultDeleteList);
  const std::string carryList = listKey(versionFile, "Werte_uebernehmen", kDefaultCarryList);
  if (const int c = CopyUserFiles(copyList)) return c;
  if (const int c = DeleteNewFiles(deleteList)) return c;
  if (const int c = CarryOverAll(carryList)) return c;
  if (const int c = WriteReport(version)) return c;
  if (const int c = FinishConvertedFolder(run)) return c;
  if (const int c = SwapInConverted(run)) return c;
  // The new version texts are set only once the converted folder is in place. If writing them
  // fails, UpdateFirmware restores both the texts and the folder, so the project file and the
  // folder keep matching.
  x_konfig.SetSWVersion(run.vers);
  x_konfig.SetHauptversion(run.hauptvers);
  if (x_konfig.WriteVersion() != 0) return U::kProjectNotWritten;
  run.journal.stage = conversion::Stage::kDone;
  conversion::WriteJournal(x_backup, run.journal);  // without it the written versions say the same
  return U::kOk;
}

// The code text reads "UpdateFirmware() -8", or "UpdateFirmware() -12 : -5" with a sub-code. When
// the old folder could not be put back, the backup's path is added so the user can find the old
// files.
void CFirmwareUpdate::ReportFailure(const Run& run, bool restored) const {
  std::string code = "UpdateFirmware() " + std::to_string(run.code);
  if (run.hasSubCode) code += " : " + std::to_string(run.subCode);
  Message m;
  m.text(txt::kFailedHead).literal(code).text(txt::kFailedTail);
  if (!restored)
    m.literal("\n\n").text(txt::kBackupKept,
                           {project::model::pathText(project::model::withoutSlash(x_backup))});
  m.icon = project::model::MessageIcon::Stop;
  x_ui.show(m);
}

void CFirmwareUpdate::OfferReport(const std::string& version) const {
  const std::string report = x_controller + kReportFile;
  Message m;
  m.text(txt::kReportTitle, {version}).literal("\n\n").text(txt::kReportLine1).literal("\n");
  m.text(txt::kReportLine2).literal("\n").text(txt::kReportLine3).literal("\n\n\n");
  m.text(txt::kReportOffer, {project::model::pathText(report)});
  m.buttons = project::model::MessageButtons::YesNo;
  m.icon = project::model::MessageIcon::Question;
  // When nobody sees the interface the default answer is No, as there is no one to read the
  // report.
  m.defaultButton = x_ui.Unseen() ? project::model::kAnswerNo : project::model::kAnswerYes;
  if (x_ui.show(m) != project::model::kAnswerYes) return;
  if (!x_ui.ShowReport(report)) x_ui.show(Message().literal("No Notepad.exe found"));
}

int CFirmwareUpdate::UpdateFirmware(const std::string& version) {
  const ScopedMessageSink sink(&x_ui);
  x_ui.SetWaitCursor(true);
  // Kept because Convert overwrites both texts in x_konfig before the last step that can fail.
  const std::string oldSw = x_konfig.GetSWVersion();
  const std::string oldMain = x_konfig.GetHauptversion();
  const std::string project = x_konfig.GetProjectDir();
  Run run;
  // Held until the function returns, so recovery, conversion, rollback and clearing all happen
  // under one lock. RestoreUnfinishedRun relies on its caller holding it.
  const conversion::ConversionLock lock(project);
  if (!SetPaths(version)) {
    run.code = U::kBadVersionFolder;
  } else if (!lock.Held()) {
    x_ui.show(
        Message().text(txt::kRunBusy, {project::model::pathText(project::model::withoutSlash(project))}));
    run.code = U::kBackupNotCreated;
  } else if (!RestoreUnfinishedRun(project)) {
    run.code = U::kBackupNotCreated;
  } else {
    run.code = Convert(run, version);
  }
  bool restored = true;
  if (run.code != U::kOk) {
    x_konfig.SetSWVersion(oldSw);
    x_konfig.SetHauptversion(oldMain);
    // Without a swap there is nothing to put back, and restored stays true so that the work
    // folders are cleared.
    if (run.swapped) restored = conversion::PutOldFolderBack(project, x_konfig.GetOrdnername()) == 0;
  }
  // Closes the deferred sync of a run that failed before the swap, ahead of clearing its folders;
  // after a swap it is already closed.
  run.laterSync.reset();
  // A run whose old folder could not be put back keeps everything: the next
  // run, or tarvos32 opening the project, tries again.
  if (run.ours && restored) conversion::ClearRun(project, x_konfig.GetOrdnername(), run.code == U::kOk);
  // Reset before the closing messages, which wait for the user.
  x_ui.SetWaitCursor(false);
  if (run.code != U::kOk)
    ReportFailure(run, restored);
  else
    OfferReport(version);
  // Emptied on success and failure alike, so another call on the same object does not repeat these
  // lines in its report.
  x_report.clear();
  return run.code;
}

// Three outcomes: a restored folder is announced and gives true, a failed recovery is announced
// and gives false, and anything else gives true without a message. The messages go through
// showMessage, so the caller's message sink must be in place, as it is in UpdateFirmware.
bool RestoreUnfinishedRun(const std::string& projectFolder) {
  using project::model::conversion::Recovery;
  conversion::Journal journal;
  const Recovery recovery = conversion::RecoverConversionLocked(projectFolder, &journal);
  const std::string project = project::model::withSlash(projectFolder);
  if (recovery == Recovery::kRestored) {
    Message m;
    // The journal holds the folder's name as the project file does.
    m.text(txt::kRunRestored, {project::model::pathText(project) + journal.controller});
    m.icon = project::model::MessageIcon::Information;
    project::model::showMessage(m);
  }
  if (recovery != Recovery::kFailed) return true;
  Message m;
  m.text(txt::kBackupKept, {project::model::pathText(project + kBackupFolder)});
  m.icon = project::model::MessageIcon::Stop;
  project::model::showMessage(m);
  return false;
}

}  // namespace brixel
