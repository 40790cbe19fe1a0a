// The comparison at connect, the choice between sending and fetching, the
// preparation of a fetch (backup and deletion of the PC's files) and the
// processing of the fetched programs.
#include "masks/core/CRParamFensterGenerator.h"
#include "masks/core/RParamProjectInput.h"
#include "nc/core/CNcKommWnd.h"
#include "nc/core/CZipArchiv.h"
#include "nc/core/NcConnectComparison.h"
#include "nc/core/NcConstants.h"
#include "nc/core/NcLink.h"
#include "nc/core/NcProgramFiles.h"
#include "platform/fs/Fs.h"
#include "project/model/ArchivEinstellungen.h"
#include "project/model/Messages.h"
#include "project/model/ProjKonfig.h"
#include "project/model/ShellUtil.h"

namespace nc {
namespace fs = platform::fs;
using project::model::Message;
using project::model::MessageButtons;
using project::model::MessageIcon;

namespace {

// The fetch questions replace the editor's program: Return keeps it.
int ask(int textId) {
  Message m;
  m.text(textId);
  m.buttons = MessageButtons::OkCancel;
  m.defaultButton = project::model::kAnswerCancel;
  m.icon = MessageIcon::Question;
  return project::model::showMessage(m);
}

void showSyncError(int code) {
  Message m;
  m.text(komm::kTextSyncError, {code});
  project::model::showMessage(m);
}

}  // namespace

// The slots come back in ascending order as a snapshot: with x_synchronised {1, 0, 1, 0} the
// result is {1, 3}. Backup, deletion, transfer and restore all take their slots from
// x_synchronised, so it must stay unchanged until the connect is answered.
std::vector<int> CNcKommWnd::UnsynchronisedSlots() const {
  std::vector<int> slots;
  for (int i = NextUnsynchronised(-1); i >= 0; i = NextUnsynchronised(i)) slots.push_back(i);
  return slots;
}

// Collects one SlotState per table slot, lets compareAtConnect judge them and acts on the outcome.
// A slot without a program keeps its default state, so the vector index remains the slot number.
void CNcKommWnd::CompareProgramsAtConnect() {
  std::vector<SlotState> slots(static_cast<std::size_t>(x_table.slotCount()));
  for (int i = 0; i < x_table.slotCount(); ++i) {
    const auto entry = x_table.program(i);
    if (!entry) continue;
    SlotState& s = slots[static_cast<std::size_t>(i)];
    s.active = true;
    s.title = entry->title;
    s.codePath = fileInFolder(*entry, entry->codeFile);
    const std::string source = fileInFolder(*entry, entry->source);
    s.editorNeedsSave = x_host.EditorNeedsSave(i);
    s.codeAgainstSource = project::model::CompareFileStamp(1, s.codePath, source);
    s.sourceExists = fs::exists(source);
  }
  // Any nonzero return of GetIdentItem counts as "no such item" here; AskFetch is narrower and
  // treats only -1 as missing.
  const IdentLookup ident = [this](const std::string& key) -> std::optional<std::string> {
    std::string value;
    if (x_host.GetIdentItem(key, value) != 0) return std::nullopt;
    return value;
  };
  const StampCompare stamp = [](const std::string& code, const std::string& text) {
    return project::model::CompareFileStamp(2, code, text);
  };
  const ConnectComparison c = compareAtConnect(slots, ident, stamp);
  // Must be stored before the switch: ResolveProgramDifferences and everything it starts find
  // their slots through x_synchronised, where 0 marks a program still to be transferred.
  x_synchronised = c.synchronised;
  switch (c.outcome) {
    case ConnectOutcome::kUncompiled: {
      Message m;
      m.text(komm::kTextCompileFirst, {c.uncompiledList});
      m.icon = MessageIcon::Warning;
      project::model::showMessage(m);
      AcknowledgeConnect(false);
      return;
    }
    case ConnectOutcome::kIncomplete:
      AcknowledgeConnect(false);
      return;
    // The one outcome not answered here: the answer to the connect then comes from
    // ResolveProgramDifferences or, once a transfer is running, from the end of the series.
    case ConnectOutcome::kDifferent:
      ResolveProgramDifferences();
      return;
    case ConnectOutcome::kOnline:
      AcknowledgeConnect(true);
      return;
  }
}

std::string CNcKommWnd::TransferList() const {
  std::string list;
  for (int slot : UnsynchronisedSlots()) {
    if (!list.empty()) list += '\n';
    const auto entry = x_table.program(slot);
    list += "- " + (entry ? entry->title : std::string());
  }
  return list;
}

// The questions before a fetch: 0 go on, -1 back to the choice, or a
// SyncError code. Editors of the slots close unless the archives bring
// their sources back.
int CNcKommWnd::AskFetch(int& answer) {
  const std::vector<int> slots = UnsynchronisedSlots();
  if (slots.empty()) return -1;
  std::string item;
  // The item of the first unsynchronised slot speaks for all of them. The two flags read from it
  // are kept as members, because UnpackArchives, TakeArchiveFlags and ProcessFetchedPrograms need
  // them after the transfer has finished.
  if (x_host.GetIdentItem(archiveKey(slots.front()), item) == -1) return komm::SyncError::kNoArchiveItem;
  std::tie(x_archivePresent, x_archiveSource) = archiveFlags(item);
  if (x_archivePresent < 0) return komm::SyncError::kShortArchiveItem;
  // The source counts only together with an archive. Flags 1 and 1 ask the question with source
  // and leave the editors open; 1 and 0 ask the one without source, and 0 the one without archive,
  // and both close the editors after an OK.
  const bool withSource = x_archivePresent == 1 && x_archiveSource == 1;
  const int question = withSource              ? komm::kTextFetchWithSource
                       : x_archivePresent == 1 ? komm::kTextFetchWithoutSource
                                               : komm::kTextFetchNoArchive;
  answer = ask(question);
  // Anything but OK returns before an editor is touched, so a user who declines keeps the editors
  // open and gets the choice again.
  if (answer != project::model::kAnswerOk) return -1;
  if (!withSource)
    for (int slot : slots) x_host.SaveAndCloseEditor(slot);
  return 0;
}

// Lets the user choose until a choice holds, then sends, goes offline or prepares a fetch. The
// order of the preparation matters: questions first, then closing windows, then backing up every
// slot, and only then deleting, so that a deleted file has a backup to come back from.
void CNcKommWnd::ResolveProgramDifferences() {
  NcLink* link = x_host.Link();
  // Fetching is offered only when a link exists and has the fetch export; the same flag is checked
  // again below, so a fetch choice without it ends offline.
  const bool fetchPossible = link && link->HasExport(komm::kFetchExport);
  const std::string list = TransferList();
  for (;;) {
    const int choice = x_host.ChooseTransfer(list, fetchPossible);
    if (choice == komm::Choice::kSend) {
      SendMarkedPrograms();
      return;
    }
    if (choice != komm::Choice::kFetch || !fetchPossible) {
      AcknowledgeConnect(false);
      return;
    }
    int answer = 0;
    const int asked = AskFetch(answer);
    // A negative result means the user declined or there was nothing to fetch, and the choice is
    // shown again; a positive one is an error code and ends the connect offline.
    if (asked < 0) continue;
    if (asked > 0) {
      showSyncError(asked);
      AcknowledgeConnect(false);
      return;
    }
    break;
  }
  RequestNcWindowsClose();
  x_host.RequestWindowsClose(komm::kCloseRParamWindows);
  // Nothing has been deleted at this point, so a failed backup needs only the message and the
  // offline answer, no restore.
  if (const int code = BackupAll()) {
    showSyncError(code);
    AcknowledgeConnect(false);
    return;
  }
  // From here the PC's files are going: a failure puts the backups back.
  if (const int code = DeleteAll()) {
    FailSynchronisation(code);
    return;
  }
  // This only starts the series. The rest happens in OnFetchDone and EndSeries, which also answer
  // the connect, so nothing may be done here afterwards that relies on the fetched files.
  FetchMarkedPrograms();
}

// Stops at the first slot that fails. It runs over all slots before DeleteAll starts, so no
// program loses its files while another is still without a backup.
int CNcKommWnd::BackupAll() {
  for (int slot : UnsynchronisedSlots())
    if (const auto e = x_table.program(slot); e && backupProgramFiles(*e) != 0)
      return komm::SyncError::kBackupFailed;
  return 0;
}

// A failure may come after earlier slots have already lost their files, which is why the caller
// restores all slots and not just the failed one.
int CNcKommWnd::DeleteAll() {
  for (int slot : UnsynchronisedSlots())
    if (const auto e = x_table.program(slot); e && deleteProgramFiles(*e) != 0)
      return komm::SyncError::kDeleteFailed;
  return 0;
}

// 6130 with the code, the slots' files back from their backups (6131 when
// that fails too) and an offline answer to the connect.
void CNcKommWnd::FailSynchronisation(int code) {
  showSyncError(code);
  for (int slot : UnsynchronisedSlots()) {
    const auto e = x_table.program(slot);
    if (!e || restoreProgramFiles(*e) == 0) continue;
    Message m;
    m.text(komm::kTextRestoreFailed);
    m.icon = MessageIcon::Warning;
    project::model::showMessage(m);
    break;
  }
  // The connect is answered here, so a caller must return after FailSynchronisation without
  // calling AcknowledgeConnect itself.
  AcknowledgeConnect(false);
}

// Without archives there is nothing to unpack, and that counts as success. Each program's folder
// both holds the archive and receives its files. One archive is unpacked whole or not at all, but
// a failure at the second slot leaves the first one's files replaced until FailSynchronisation
// restores them.
int CNcKommWnd::UnpackArchives() {
  if (x_archivePresent != 1) return 0;
  const CZipArchiv zip;
  for (int slot : UnsynchronisedSlots()) {
    const auto e = x_table.program(slot);
    if (e && zip.UnpackArchive(e->archiveFile, e->folder, e->folder) != 0)
      return komm::SyncError::kUnpackFailed;
  }
  return 0;
}

// Brings the PC's archive settings in line with the flags AskFetch read from the controller. The
// setters are called only for a value that differs.
void CNcKommWnd::TakeArchiveFlags() {
  project::model::CArchivEinstellungen* settings = x_host.ArchiveSettings();
  if (!settings || x_archivePresent < 0) return;
  if (x_archivePresent != settings->GetAktiv()) settings->SetAktiv(x_archivePresent);
  if (x_archiveSource != settings->GetNcQuelle()) settings->SetNcQuelle(x_archiveSource);
}

int CNcKommWnd::WriteSizes() {
  project::model::CArchivEinstellungen* settings = x_host.ArchiveSettings();
  // Unlike in TakeArchiveFlags, missing settings are a failure here, which makes the whole fetch
  // be undone.
  if (!settings) return komm::SyncError::kSizesFailed;
  for (int slot : UnsynchronisedSlots()) {
    // The order is the one OnFetchDone stores: code size, archive size, number of definitions.
    const auto& counts = x_fetched[static_cast<std::size_t>(slot)];
    if (settings->SetProgrammGroesse(slot, komm::kSizeCode, counts[0]) != 0 ||
        settings->SetProgrammGroesse(slot, komm::kSizeArchive, counts[1]) != 0 ||
        settings->SetProgrammGroesse(slot, komm::kSizeDefinitions, counts[2]) != 0)
      return komm::SyncError::kSizesFailed;
  }
  return 0;
}

int CNcKommWnd::RebuildAllRParamWindows() {
  for (int slot : UnsynchronisedSlots())
    if (const auto e = x_table.program(slot); e && RebuildRParamWindows(x_host.Project(), *e) != 0)
      return komm::SyncError::kRParamWindowsFailed;
  return 0;
}

// The archives brought definition texts of another language than the one
// shown: they go into the definition files.
void CNcKommWnd::TakeForeignTexts() {
  const std::string prefix = x_host.Project().Environment().GetSprache();
  for (int slot : UnsynchronisedSlots()) {
    const auto e = x_table.program(slot);
    if (!e) continue;
    const std::vector<std::string> texts = textFilesOfAllLanguages(*e);
    // Only the last name in the list is looked at, and its first two characters are taken as its
    // language. If they equal the language shown, the slot needs no change.
    if (texts.empty() || texts.back().compare(0, 2, prefix) == 0) continue;
    CParamDefTabelle table;
    const std::string path = fileInFolder(*e, e->rParamFile);
    // The chain stops at the first failure, so the definition file is rewritten only when both the
    // definitions and the foreign texts were loaded. Otherwise the user is warned and the loop
    // goes on with the next slot.
    if (table.Load(path) == 0 && table.LoadTextFile(path, texts.back().substr(0, 2)) == 0 &&
        table.Save(path) == 0)
      continue;
    Message m;
    m.text(komm::kTextTextsNotTaken);
    m.icon = MessageIcon::Warning;
    project::model::showMessage(m);
  }
}

// Unpacking comes first, since the later steps work on the files it brings. On a failure the
// backups are put back and the connect is already answered offline, so false tells EndSeries to
// stay silent; true leaves the online answer to it.
bool CNcKommWnd::ProcessFetchedPrograms() {
  int code = UnpackArchives();
  if (code == 0) {
    TakeArchiveFlags();
    code = WriteSizes();
  }
  if (code == 0) code = RebuildAllRParamWindows();
  if (code != 0) {
    FailSynchronisation(code);
    return false;
  }
  // Runs after the steps that can undo the fetch: a text that cannot be taken over only causes a
  // warning and does not change the result.
  if (x_archivePresent == 1) TakeForeignTexts();
  return true;
}

// Works from the files alone: a generator is made for this call, the template read, the program's
// definitions loaded and the windows of its slot built and written. The first step that fails
// decides the result code, and the axis file is written only after a successful build.
int RebuildRParamWindows(const project::model::CProjKonfig& project, const NcProgramEntry& program) {
  masks::CRParamFensterGenerator generator(masks::RParamInputFromProject(project));
  if (generator.ReadFullTemplate(masks::kRParamTemplateFile, komm::kRParamTemplateOverview,
                                 komm::kRParamTemplateGroup) != 0)
    return komm::RebuildResult::kNoTemplate;
  CParamDefTabelle table;
  if (table.Load(fileInFolder(program, program.rParamFile)) != 0) return komm::RebuildResult::kNoDefinitions;
  if (generator.BuildAxisWindows(program.slot, table) != 0) return komm::RebuildResult::kBuildFailed;
  if (generator.WriteAxisFile(program.slot) != 0) return komm::RebuildResult::kWriteFailed;
  return komm::RebuildResult::kOk;
}

// The variant for a table already in memory: it uses the generator kept in x_generator instead of
// reading the template, and reports kNoTemplate when there is none.
int CNcKommWnd::RebuildSlotWindows(int slot, const CParamDefTabelle& table) {
  if (!x_generator) return komm::RebuildResult::kNoTemplate;
  if (x_generator->BuildAxisWindows(slot, table) != 0) return komm::RebuildResult::kBuildFailed;
  if (x_generator->WriteAxisFile(slot) != 0) return komm::RebuildResult::kWriteFailed;
  return komm::RebuildResult::kOk;
}

void CNcKommWnd::EditProperties() {
  project::model::CArchivEinstellungen* settings = x_host.ArchiveSettings();
  NcEditorSettings& editor = x_settings.editor();
  NcProperties p;
  if (settings) {
    p.archiveActive = settings->GetAktiv() ? 1 : 0;
    p.archiveSource = settings->GetNcQuelle() ? 1 : 0;
    p.memoryReport = settings->BuildSpeicherReport();
    p.archiveAvailable = settings->GetSpeichergroesse() >= 1;
  } else {
    p.archiveAvailable = false;
  }
  // One program whose source file is missing makes the archive options unavailable for all; the
  // loop condition ends the search at the first such program.
  for (int i = 0; i < x_table.slotCount() && p.archiveAvailable; ++i)
    if (const auto e = x_table.program(i); e && !fs::exists(fs::join(e->folder, e->source)))
      p.archiveAvailable = false;
  p.autoParamInfo = editor.autoParamInfo ? 1 : 0;
  p.autoHighlight = editor.autoHilite ? 1 : 0;
  // The copy is taken before the dialog changes p, so that the changes can be told apart
  // afterwards. If the dialog is declined, neither the settings nor the editor switches are
  // touched.
  const NcProperties before = p;
  if (!x_host.EditProperties(p)) return;
  editor.autoParamInfo = p.autoParamInfo == 1;
  editor.autoHilite = p.autoHighlight == 1;
  if (settings) ApplyArchiveProperties(*settings, before, p);
  x_host.ApplyEditorSwitches(editor.autoParamInfo, p.autoHighlight != before.autoHighlight,
                             editor.autoHilite);
}

void CNcKommWnd::ApplyArchiveProperties(project::model::CArchivEinstellungen& settings,
                                        const NcProperties& before, const NcProperties& p) {
  settings.SetAktiv(p.archiveActive);
  settings.SetNcQuelle(p.archiveSource);
  // Only a real change of one of the two flags goes on to delete code files; confirming the dialog
  // unchanged must not cost the user a compile of every program.
  if (p.archiveActive == before.archiveActive && p.archiveSource == before.archiveSource) return;
  Message m;
  m.text(komm::kTextRecompileAll);
  m.icon = MessageIcon::Information;
  project::model::showMessage(m);
  // Every program must be compiled again with the new archive settings.
  for (int i = 0; i < x_table.slotCount(); ++i) {
    const auto e = x_table.program(i);
    if (!e) continue;
    // With the code file gone the program has to be compiled. Its three sizes go to 0 along with
    // it, and RunArchiveStep enters new ones after the next compile.
    fs::removeFile(fileInFolder(*e, e->codeFile));
    for (int kind : {komm::kSizeArchive, komm::kSizeCode, komm::kSizeDefinitions})
      settings.SetProgrammGroesse(i, kind, 0);
  }
}

}  // namespace nc
