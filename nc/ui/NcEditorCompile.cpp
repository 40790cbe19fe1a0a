/*
 * Runs a compile from saving the program to showing its result. SaveAndCompile saves and starts
 * the compiler, whose result comes back later as a message to the editor window; OnResult reads it
 * and posts the follow-up message noted in x_postAfterCompile. OnCompileDone then takes over
 * definitions, runs the archive step if there were no errors, and has the result shown. A syntax
 * definition without a version takes another way in, where the program is analysed and its
 * definitions are taken over before the compile.
 */
#include "nc/ui/NcEditorCompile.h"

#include <QTextBlock>

#include <string_view>
#include <vector>

#include "nc/core/CComException.h"
#include "nc/core/CNcKommWnd.h"
#include "nc/core/NcArchiveStep.h"
#include "nc/core/NcCompileResult.h"
#include "nc/core/NcCompilerConstants.h"
#include "nc/core/NcCompilerResult.h"
#include "nc/core/NcDefinitionTakeOver.h"
#include "nc/core/NcProgramCheck.h"
#include "nc/core/NcTrace.h"
#include "nc/ui/CNCDoc.h"
#include "nc/ui/CNCvw.h"
#include "nc/ui/NcEditorWindows.h"
#include "platform/fs/Fs.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/ui/UiText.h"
#include "project/model/ArchivEinstellungen.h"
#include "project/model/Messages.h"
#include "project/model/WindowHost.h"

namespace nc::ui {

namespace {

void showLiteral(const std::string& text) {
  project::model::Message m;
  m.literal(text);
  m.icon = project::model::MessageIcon::Warning;
  project::model::showMessage(m);
}

}  // namespace

NcEditorCompile::NcEditorCompile(CNCvw& view, CNCDoc& doc, NcEditorWindows* windows,
                                 project::model::WindowHost* host)
    : x_view(view), x_doc(doc), x_windows(windows), x_host(host) {}

CNcKommWnd* NcEditorCompile::Comm() const { return x_windows ? x_windows->Comm() : nullptr; }

// Needs both a ready compiler and status 0; StartCompile tests the same two again and tells the
// user which one failed.
bool NcEditorCompile::CanCompile() const {
  CNcKommWnd* comm = Comm();
  return !x_view.online().online() && !x_doc.syntaxPath().empty() && comm && comm->Compiler().ready() &&
         comm->Compiler().compiler().GetStatus() == 0;
}

bool NcEditorCompile::Save() { return x_doc.OnSaveDocument(x_doc.programPath()); }

void NcEditorCompile::SaveAndCompile() {
  // NcEditorWindows::ShowResult compares this counter with the shown one to tell a new result from
  // one already listed. The line map is emptied along with it, since it belongs to the previous
  // result, and ShowResult fills it again.
  ++x_compileCounter;
  x_map.Clear();
  if (x_doc.syntax().version.empty()) {
    // If no compile was started, no result message will follow, so the closing steps are called
    // directly and the lines of the check still reach the result window.
    if (CompileWithDefPro(compile::kCompileDone) != compile::DefProResult::kStarted)
      OnCompileDone(static_cast<long>(compile::kNoArchive));
    return;
  }
  CNcKommWnd* comm = Comm();
  const auto program = comm ? comm->GetProgram(x_doc.slot()) : std::nullopt;
  // The old program's code and archive go with the save, never apart from it.
  std::vector<std::string> removals;
  if (program) removals = {program->folder + program->codeFile, program->folder + program->archiveFile};
  // The names must be looked up before the save removes the files, because only existing files can
  // be found.
  KeepNames(removals);
  // The flag is raised for this save and put back if nothing was saved, so a failed attempt does
  // not alter what counts as pending.
  const bool before = x_doc.definitionsAndText;
  x_doc.definitionsAndText = true;
  if (!SaveClearingSizes(program ? &*program : nullptr, removals)) {
    x_doc.definitionsAndText = before;
    return;
  }
  // Must be set before the start: OnResult reads it when the result arrives, and without it
  // OnCompileDone would not be reached.
  x_postAfterCompile = compile::kCompileDone;
  StartCompile({});
}

void NcEditorCompile::KeepNames(const std::vector<std::string>& paths) {
  x_keptNames.clear();
  for (const std::string& path : paths)
    if (auto found = platform::fs::findExisting(path)) x_keptNames.push_back(std::move(*found));
}

void NcEditorCompile::RestoreKeptNames() {
  // The compiler names a new code file in upper case: one that replaces an
  // old file takes the old file's name back, so that a layout of the folder
  // or a copy by name never sees two programs. Where the rename fails the
  // file keeps the compiler's name, under which every reader finds it too.
  for (const std::string& path : x_keptNames) {
    const auto found = platform::fs::findExisting(path);
    if (found && *found != path) platform::fs::renamePath(*found, path);
  }
  x_keptNames.clear();
}

bool NcEditorCompile::SaveClearingSizes(const NcProgramEntry* program,
                                        const std::vector<std::string>& removals) {
  // The program's files and its cleared sizes reach the disk with one sync
  // of their folder.
  const platform::fs::DeferredSync together;
  const CNCDoc::SaveResult saved = x_doc.SaveProgram(removals);
  if (saved == CNCDoc::SaveResult::kRemovalFailed)
    project::model::showWarning(compile::kTextNotDeleted, {program->codeFile, program->archiveFile});
  if (saved != CNCDoc::SaveResult::kSaved) return false;
  project::model::CArchivEinstellungen* settings = x_host ? x_host->ArchiveSettings() : nullptr;
  if (!settings || !program) return true;
  // Code, definitions and archive no longer match the text just saved, so their sizes stay at 0
  // until later steps enter new ones. This happens only after a successful save; a failed one
  // leaves the old sizes in place.
  settings->SetProgrammGroesse(program->slot, komm::kSizeCode, 0);
  settings->SetProgrammGroesse(program->slot, komm::kSizeDefinitions, 0);
  settings->SetProgrammGroesse(program->slot, komm::kSizeArchive, 0);
  return true;
}

int NcEditorCompile::CompileWithDefPro(std::uint32_t message) {
  std::vector<std::string> texts;
  for (QTextBlock b = x_doc.text().begin(); b.isValid(); b = b.next())
    texts.push_back(platform::ui::toCp1252(b.text()));
  // The views point into texts, which must therefore stay alive and unchanged until Analyse has
  // returned.
  const std::vector<std::string_view> lines(texts.begin(), texts.end());
  const int analysed = NcProgramCheck(x_doc.syntax()).Analyse(lines, x_doc.programPath());
  const int taken = TakeOverDefinitions(x_doc.syntax(), x_doc.definitions(), [](const std::string&) {
    project::model::showWarning(compile::kTextNotAdded);
  });
  // The group index has to be built anew after a takeover that changed the table, and the raised
  // flag makes the change part of the next save.
  if (taken > 0) {
    x_doc.definitionsAndText = true;
    x_doc.definitions().BuildGroupIndex();
  }
  if (analysed == 1) {
    if (taken > 0) RebuildWindows();
    // Only these two outcomes go on to the compile. After an added definition or a changed kind
    // the user gets a warning and has to start again, even though the analysis itself succeeded.
    if (taken == TakeOver::kUnchanged || taken == TakeOver::kRemovedOnly) {
      if (!Save()) return compile::DefProResult::kSaveFailed;
      x_postAfterCompile = message;
      StartCompile(compile::kDefProOption);
      return compile::DefProResult::kStarted;
    }
  }
  int bits = 0;
  if (analysed == 0) {
    project::model::showWarning(compile::kTextCheckFailed);
    bits |= compile::DefProResult::kCheckFailed;
  }
  if (taken == TakeOver::kKindChanged || taken == TakeOver::kAdded) {
    project::model::showWarning(compile::kTextAttention);
    bits |= compile::DefProResult::kNeedsAttention;
  }
  // A definition that could not be added (6005 said so) stops the compile too.
  if (taken == TakeOver::kAddFailed) bits |= compile::DefProResult::kNeedsAttention;
  return bits;
}

// The sink gets its target window before the compiler starts, because the text, output and result
// messages are sent there. The call only starts the work: true means that a result message is
// still to come.
bool NcEditorCompile::StartCompile(const std::string& extra) {
  CNcKommWnd* comm = Comm();
  if (!comm || !comm->Compiler().ready()) {
    project::model::showWarning(compilerclient::kCompilerUnavailableText);
    return false;
  }
  CComInfHolder& compiler = comm->Compiler().compiler();
  if (compiler.GetStatus() != 0) {
    project::model::showWarning(compile::kTextBusy);
    return false;
  }
  const std::string appPath = platform::fs::join(platform::programFolder(), compile::kAppPathTable);
  comm->Compiler().sink()->SetTarget(x_view.EditorWindow());
  // The compiler's lines are only traced: without a trace window they need
  // not wait for this thread one by one.
  comm->Compiler().sink()->SetForwarding(CompileTraceWindowExists());
  try {
    compiler.Init();
    compiler.PutAppPath(appPath);
    compiler.AddModule(x_doc.programPath());
    compiler.PutOptions(CompileOptions(extra));
    compiler.NcCompile();
  } catch (const CComException& e) {
    // No result will follow a failed start, so the planned follow-up is dropped; otherwise the
    // next result would post it.
    x_postAfterCompile = 0;
    showLiteral(e.message());
    return false;
  }
  x_running = true;
  return true;
}

bool NcEditorCompile::OnMessage(std::uint32_t message, platform::msg::WParam wParam,
                                platform::msg::LParam lParam) {
  switch (message) {
    case compilerclient::kTextMessage:
    case compilerclient::kOutputMessage:
      // wParam carries the address of the text. Zero is skipped because a std::string cannot be
      // built from a null pointer.
      if (wParam != 0) Trace(reinterpret_cast<const char*>(wParam));
      return true;
    case compilerclient::kResultMessage:
      OnResult(static_cast<long>(lParam));
      return true;
    case compile::kCompileDone:
      OnCompileDone(static_cast<long>(lParam));
      return true;
    default:
      return false;
  }
}

void NcEditorCompile::Trace(const std::string& text) const { SendCompileTrace(text); }

void NcEditorCompile::OnResult(long result) {
  CNcKommWnd* comm = Comm();
  if (!comm || !comm->Compiler().ready()) return;
  const NcCompileOutcome outcome =
      ReadCompileResult(*comm->Compiler().compiler().get(), result, comm->Compiler().sink()->resultText(),
                        x_doc.programPath(), x_doc.syntax());
  x_errors = outcome.errors;
  // The error count travels in lParam: 3 errors arrive in OnCompileDone as 3 and skip the archive
  // step, 0 lets it run. Posting keeps running() true until that message has been handled; with
  // nothing to post, the compile ends here.
  if (x_postAfterCompile != 0) {
    platform::msg::PostMessage(x_view.EditorWindow(), x_postAfterCompile, 1,
                               static_cast<platform::msg::LParam>(x_errors));
    x_postAfterCompile = 0;
  } else {
    x_running = false;
  }
  Trace(outcome.errorEntry ? compile::kTraceFinishedWithError : compile::kTraceFinished);
}

void NcEditorCompile::RebuildWindows() {
  if (CNcKommWnd* comm = Comm(); comm && x_doc.slot() >= 0)
    comm->RebuildSlotWindows(x_doc.slot(), x_doc.definitions());
}

// Added definitions and changed kinds warn the user and save the program; the other positive
// outcomes write the definitions alone. The open windows of the slot are rebuilt last, from the
// updated table.
void NcEditorCompile::TakeOverAfterCompile() {
  const int taken = TakeOverDefinitions(x_doc.syntax(), x_doc.definitions(), [](const std::string&) {
    project::model::showWarning(compile::kTextNotAdded);
  });
  if (taken <= 0) return;
  x_doc.definitionsAndText = true;
  x_doc.definitions().BuildGroupIndex();
  if (taken == TakeOver::kKindChanged || taken == TakeOver::kAdded) {
    project::model::showWarning(compile::kTextAttention);
    Save();
  } else {
    // A parameter file that cannot be written (6112 says so) keeps both flags.
    x_doc.SaveDefinitions();
  }
  RebuildWindows();
}

void NcEditorCompile::OnCompileDone(long errors) {
  // With an empty version this was already done by CompileWithDefPro before the compile. It has to
  // precede the archive step, which is given the number of definitions.
  if (!x_doc.syntax().version.empty()) TakeOverAfterCompile();
  if (errors == 0) RunArchiveStep();
  // Comes after the archive step because the archive file, too, may have been made again under
  // another spelling.
  RestoreKeptNames();
  x_running = false;
  if (x_windows) x_windows->ShowResult(x_view);
}

void NcEditorCompile::RunArchiveStep() {
  // The sizes and the archive reach the disk with one sync of their folder.
  const platform::fs::DeferredSync together;
  CNcKommWnd* comm = Comm();
  const auto program = comm ? comm->GetProgram(x_doc.slot()) : std::nullopt;
  if (!program || !x_host) return;
  // The last index counts from zero, so 11 stands for 12 definitions.
  const auto definitions = static_cast<std::uint32_t>(x_doc.definitions().GetLastIndex() + 1);
  NcArchiveOutcome out =
      nc::RunArchiveStep(x_host->ArchiveSettings(), *program, x_doc.displayName(), definitions);
  // Without a report there is at most a message to show, and the result lines stay as the compile
  // left them.
  if (!out.report) {
    if (!out.message.parts.empty()) project::model::showMessage(out.message);
    return;
  }
  if (out.saveDocument) {
    x_doc.definitionsAndText = true;
    Save();
  }
  auto& lines = x_doc.syntax().resultLines;
  lines.insert(lines.end(), out.reportLines.begin(), out.reportLines.end());
  if (!out.message.parts.empty()) {
    out.message.icon = project::model::MessageIcon::Warning;
    project::model::showMessage(out.message);
  }
  // The report has lengthened the result lines, so the counter moves again and the list counts as
  // new.
  ++x_compileCounter;
}

// Shifts the line numbers of the result along with the text; while no result is mapped there is
// nothing to do. The map is told whether the edit began at the start of a line, and how many lines
// went and came: inserting "a\nb\n" counts as 2 new lines.
void NcEditorCompile::OnEdit(const NcEdit& edit) {
  if (!x_map.filled()) return;
  const QTextBlock block = x_doc.text().findBlock(edit.position);
  const int insertedLines = static_cast<int>(edit.inserted.count(u'\n'));
  x_map.ApplyEdit(block.blockNumber(), block.position() == edit.position, edit.removedLines, insertedLines);
}

}  // namespace nc::ui
