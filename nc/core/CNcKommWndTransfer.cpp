// The transfer series: the marked programs sent or fetched one slot after
// another, each completion moving the series on.
#include <cctype>

#include "iflib/contract/ProtoResult.h"
#include "nc/core/CNcKommWnd.h"
#include "nc/core/NcConstants.h"
#include "nc/core/NcLink.h"
#include "platform/fs/Fs.h"
#include "project/model/ArchivEinstellungen.h"
#include "project/model/Messages.h"

namespace nc {
namespace fs = platform::fs;
using project::model::Message;
using project::model::MessageIcon;

namespace {

std::string upper(std::string s) {
  // The cast to unsigned char is needed because std::toupper is undefined for negative values,
  // which characters above 127 would give where char is signed.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

void warnText(int textId, std::vector<project::model::TextArg> args) {
  Message m;
  m.text(textId, std::move(args));
  m.icon = MessageIcon::Warning;
  project::model::showMessage(m);
}

}  // namespace

// The search starts behind the given slot, so -1 begins at slot 0 and a slot never finds itself
// again. With slots 1 and 3 open, the calls with -1, 1 and 3 return 1, 3 and -1.
int CNcKommWnd::NextUnsynchronised(int after) const {
  for (int i = after + 1; i < static_cast<int>(x_synchronised.size()); ++i)
    if (x_synchronised[static_cast<std::size_t>(i)] == 0) return i;
  return -1;
}

std::string CNcKommWnd::ProgressText(Series kind, int slot) const {
  const bool send = kind == Series::kSend;
  // Slot 0 has a fixed text of its own; the other slots share a text into which the program's
  // title is put.
  if (slot == 0) return project::model::textById(send ? komm::kTextSendGeneral : komm::kTextFetchGeneral);
  const auto entry = x_table.program(slot);
  return project::model::formatText(
      project::model::textById(send ? komm::kTextSendAxis : komm::kTextFetchAxis),
      {entry ? entry->title : std::string()});
}

std::string CNcKommWnd::TransferFile(int slot, std::uint32_t code) const {
  const auto entry = x_table.program(slot);
  if (!entry) return {};
  // The error code decides which file the message names: the archive for an archive failure,
  // otherwise the code file.
  const bool archive = iflib::ProtoResult::isArchiveFailure(static_cast<int>(code));
  return fileInFolder(*entry, archive ? entry->archiveFile : entry->codeFile);
}

bool CNcKommWnd::ShowLinkError(std::uint32_t code, std::uint32_t value, int slot) const {
  const NcLink* link = x_host.Link();
  Message m;
  // The program's file (its archive's, when the archive failed) on a line of its own.
  m.literal((link ? link->ErrorText(code, value) : std::to_string(code)) + "\n" + TransferFile(slot, code));
  m.icon = MessageIcon::Warning;
  project::model::showMessage(m);
  return true;
}

// Hands one program to the link and returns kQueued once the link has accepted it; the completion
// then arrives in OnSendDone. Failures are shown here, so the callers only have to end the series.
int CNcKommWnd::SendNextProgram(int slot) {
  // Kept because the completion does not name its slot: OnSendDone uses it for the error message
  // and as the place from which to look for the next program.
  x_sendSlot = slot;
  const auto entry = x_table.program(slot);
  NcLink* link = x_host.Link();
  if (!entry || entry->codeFile.empty() || !link) {
    Message m;
    m.literal(komm::kTextNoCodeFile);
    m.icon = MessageIcon::Warning;
    project::model::showMessage(m);
    return komm::TransferResult::kNoCodeFile;
  }
  const std::string definitionPath = fileInFolder(*entry, entry->rParamFile);
  // An empty table replaces that of the previous slot, so no definitions of another program are
  // sent along.
  x_sending = CParamDefTabelle();
  if (x_sending.Load(definitionPath) != 0) {
    warnText(komm::kTextDefinitionsNotLoaded, {definitionPath});
    return komm::TransferResult::kNoDefinitions;
  }
  // Tells the link whether another program follows: with slots 1 and 3 open it is 1 for slot 1 and
  // 0 for slot 3.
  const int more = NextUnsynchronised(slot) >= 0 ? 1 : 0;
  const project::model::CArchivEinstellungen* archive = x_host.ArchiveSettings();
  const int code = link->SendeNCProgramm(
      GetSafeHwnd(), komm::kSendDone, fileInFolder(*entry, entry->codeFile), x_sending.GetInFileOrder(),
      upper(entry->rParamFile), more, slot, archive ? archive->GetAktiv() : 0,
      archive ? archive->GetNcQuelle() : 0, fileInFolder(*entry, entry->archiveFile));
  if (code != 0) {
    ShowLinkError(static_cast<std::uint32_t>(code), 0, slot);
    return code;
  }
  x_series = komm::kSendDone;
  return komm::TransferResult::kQueued;
}

int CNcKommWnd::FetchProgramZip(int slot) {
  x_fetchSlot = slot;
  const auto entry = x_table.program(slot);
  NcLink* link = x_host.Link();
  if (!entry || entry->codeFile.empty() || !link) {
    Message m;
    m.literal(komm::kTextNoCodeFile);
    m.icon = MessageIcon::Warning;
    project::model::showMessage(m);
    return komm::TransferResult::kNoCodeFile;
  }
  // The link gets pointers to these members and fills them in while the fetch runs, so they must
  // outlive this call. They are cleared to keep the numbers of the previous slot out of this one.
  x_fetchResult = {};
  x_fetchDefinitions = 0;
  const int code = link->HoleNCProgrammZip(
      GetSafeHwnd(), komm::kFetchDone, fileInFolder(*entry, entry->codeFile),
      fileInFolder(*entry, entry->archiveFile), fileInFolder(*entry, entry->rParamFile), x_fetchResult.data(),
      &x_fetchDefinitions, slot);
  if (code != 0) {
    ShowLinkError(static_cast<std::uint32_t>(code), 0, slot);
    return code;
  }
  x_series = komm::kFetchDone;
  return komm::TransferResult::kQueued;
}

// Starts the first open slot; from then on each completion starts the next. If nothing is open the
// connect is answered online at once. The progress display appears only after the first program
// has been queued, so a failed start has none to close.
void CNcKommWnd::StartSeries(Series kind) {
  const int first = NextUnsynchronised(-1);
  if (first < 0) {
    AcknowledgeConnect(true);
    return;
  }
  const int result = kind == Series::kSend ? SendNextProgram(first) : FetchProgramZip(first);
  if (result != komm::TransferResult::kQueued) {
    x_series = 0;
    // A failed send has changed nothing on the PC and needs only the offline answer, while a fetch
    // starts with the local files already deleted.
    if (kind == Series::kFetch) {
      // The programs were backed up and deleted for the fetch: put them back.
      FailSynchronisation(komm::SyncError::kFetchFailed);
      return;
    }
    AcknowledgeConnect(false);
    return;
  }
  x_lastResult = 0;
  x_seriesComplete = false;
  x_progressShown = true;
  x_host.ShowProgress(ProgressText(kind, first));
}

void CNcKommWnd::SendMarkedPrograms() { StartSeries(Series::kSend); }

void CNcKommWnd::FetchMarkedPrograms() { StartSeries(Series::kFetch); }

void CNcKommWnd::OnSendDone(std::uint32_t code, std::uint32_t value) {
  // A completion that arrives after the series has ended, or while a fetch is running, is dropped
  // here and cannot start another program.
  if (x_series != komm::kSendDone) return;
  if (code != 0) {
    ShowLinkError(code, value, x_sendSlot);
    EndSeries(static_cast<int>(code), false);
    return;
  }
  const int next = NextUnsynchronised(x_sendSlot);
  if (next < 0) {
    EndSeries(0, true);
    return;
  }
  const int result = SendNextProgram(next);
  if (result != komm::TransferResult::kQueued) {
    // SendNextProgram has already shown the reason, so the series ends without a second message,
    // and the programs behind this slot are not sent.
    EndSeries(result, false);
    return;
  }
  x_host.SetProgressText(ProgressText(Series::kSend, next));
}

void CNcKommWnd::OnFetchDone(std::uint32_t code, std::uint32_t value) {
  if (x_series != komm::kFetchDone) return;
  if (code != 0) {
    ShowLinkError(code, value, x_fetchSlot);
    EndSeries(static_cast<int>(code), false);
    return;
  }
  // The results must be copied before FetchProgramZip is called for the next slot, because that
  // call clears the members they arrive in. WriteSizes reads the copies when the series is
  // complete.
  if (x_fetchSlot >= 0 && x_fetchSlot < static_cast<int>(x_fetched.size()))
    x_fetched[static_cast<std::size_t>(x_fetchSlot)] = {x_fetchResult[0], x_fetchResult[1],
                                                        x_fetchDefinitions};
  const int next = NextUnsynchronised(x_fetchSlot);
  if (next < 0) {
    EndSeries(0, true);
    return;
  }
  const int result = FetchProgramZip(next);
  if (result != komm::TransferResult::kQueued) {
    EndSeries(result, false);
    return;
  }
  x_host.SetProgressText(ProgressText(Series::kFetch, next));
}

// The series has ended: the progress dialog closes, a fetch is processed or
// undone, and the connect is answered once, online only after a complete
// series without a failure; then a disconnect that came meanwhile.
void CNcKommWnd::EndSeries(int result, bool complete) {
  // Has to be read before x_series is reset, since it decides between a plain answer and the
  // processing or undoing of a fetch. The reset itself comes before any further work, so that late
  // completions find no running series.
  const bool fetch = x_series == komm::kFetchDone;
  x_lastResult = result;
  x_seriesComplete = complete;
  x_series = 0;
  if (x_progressShown) {
    x_progressShown = false;
    x_host.CloseProgress();
  }
  const bool ok = complete && result == 0;
  if (!fetch) {
    AcknowledgeConnect(ok);
  } else if (!ok) {
    // Here, and when ProcessFetchedPrograms returns false, FailSynchronisation has given the
    // offline answer, so no further one follows.
    FailSynchronisation(komm::SyncError::kFetchFailed);
  } else if (ProcessFetchedPrograms()) {
    AcknowledgeConnect(true);
  }
  if (x_disconnectPending) {
    // The flag is cleared before the answer goes out, so a pending disconnect is answered once.
    x_disconnectPending = false;
    AnswerDisconnect(x_disconnectAck, x_disconnectWindow);
  }
}

}  // namespace nc
