/*
 * Carries parameter values between a document and the controller, with completions arriving as
 * messages at a window of its own. ReadAll and WriteLists start a transfer; OnReadDone and
 * OnWriteDone move it on to the next panel and end the progress dialog after the last one or on an
 * error. The flags reading_ and writing_ decide whether a completion still counts. After a read,
 * FinishRead compares, lists or applies the values according to the mode. Create must come first,
 * since the window, the panel count and the read tables are set up there.
 */
#include "masks/core/CMDatenKommWnd.h"

#include "masks/core/CMDDoc.h"
#include "masks/core/MDocConstants.h"
#include "masks/core/MDocUi.h"
#include "platform/text/Text.h"

namespace masks {

using project::model::Message;
namespace msg = platform::msg;

namespace {
constexpr std::uint32_t kSetRefused = 114;  // the link's code for a set it cannot take
}

// An empty list, or one whose first pointer is null, gives an empty key.
std::string BuildListKey(const RecordList& records) {
  if (records.empty() || !records.front()) return {};
  return platform::text::toUpperAscii(records.front()->idText);
}

CMDatenKommWnd::CMDatenKommWnd() = default;
CMDatenKommWnd::~CMDatenKommWnd() { Destroy(); }

bool CMDatenKommWnd::Create(CMDDoc& doc) {
  doc_ = &doc;
  panelCount_ = doc.GetPanelCount();
  // The window has to exist before the listener is registered, because the link is given its
  // handle. If loading the tables then fails, window and registration stay until Destroy.
  window_ = std::make_unique<msg::MessageWindow>(
      [this](msg::UINT m, msg::WParam w, msg::LParam l) { return OnMessage(m, w, l); }, doc.Clock());
  if (doc.Link()) doc.Link()->RegisterListener(window_->hwnd(), MdMsg::kLinkConnect);
  return doc.LoadPanelTables(readTables_) == 0;
}

void CMDatenKommWnd::Destroy() {
  if (!window_) return;
  // The link is told while the handle is still valid, so requests are cancelled before their
  // target goes away. A second call finds no window and does nothing.
  if (doc_ && doc_->Link()) {
    doc_->Link()->UnregisterListener(window_->hwnd(), MdMsg::kLinkConnect);
    doc_->Link()->CancelRequestsOf(window_->hwnd());
  }
  window_.reset();
}

msg::LResult CMDatenKommWnd::OnMessage(msg::UINT m, msg::WParam w, msg::LParam l) {
  const auto code = static_cast<std::uint32_t>(w);
  const auto value = static_cast<std::uint32_t>(l);
  switch (m) {
    case MdMsg::kReadDone:
      OnReadDone(code, value);
      break;
    case MdMsg::kWriteDone:
      OnWriteDone(code, value);
      break;
    case MdMsg::kResetDone:
      OnResetDone(code, value);
      break;
    case MdMsg::kLinkConnect:
      OnLinkConnect(code);
      break;
    case MdMsg::kLinkDisconnect:
      OnLinkDisconnect(code);
      break;
    default:
      break;
  }
  return 0;
}

const ParamDefEintrag* CMDatenKommWnd::FindReadRecord(int number, int panel) const {
  if (panel < 0 || static_cast<std::size_t>(panel) >= readTables_.size()) return nullptr;
  return readTables_[static_cast<std::size_t>(panel)].Find(number);
}

// Returns 101 and leaves the text untouched when the panel is out of range or has no such record.
int CMDatenKommWnd::GetReadValueText(int number, int panel, std::string& text) const {
  const ParamDefEintrag* r = FindReadRecord(number, panel);
  if (!r) return 101;
  text = GetParamDefValueText(r);
  return 0;
}

// Sets above 2 cannot travel: refused before anything is sent.
bool CMDatenKommWnd::SetsFit(const std::vector<RecordList>& lists, bool reading) {
  // Lists above the limit may exist as long as they are empty; the first filled one stops the
  // whole transfer.
  for (std::size_t p = kMaxValueSet + 1; p < lists.size(); ++p) {
    if (lists[p].empty()) continue;
    doc_->Tell(Message()
                   .text(reading ? MdText::kReadFailed : MdText::kSendFailed)
                   .literal("\n\n")
                   .text(MdText::kPanelSetTooHigh, {static_cast<long long>(p)}));
    return false;
  }
  return true;
}

int CMDatenKommWnd::QueueRead(int panel) {
  RecordList& list = readLists_[static_cast<std::size_t>(panel)];
  return doc_->Link()->ReadValues(hwnd(), MdMsg::kReadDone, BuildListKey(list), list,
                                  doc_->PanelRequestName(panel), panel);
}

int CMDatenKommWnd::ReadAll(int mode) {
  mode_ = mode;
  readIndex_ = 0;
  // There must be at least one panel, and no more read tables than panels, because the lists are
  // indexed by table below and list 0 is used directly.
  readLists_.assign(static_cast<std::size_t>(panelCount_), {});
  for (std::size_t p = 0; p < readTables_.size(); ++p) readLists_[p] = readTables_[p].GetInFileOrder();
  if (!SetsFit(readLists_, true)) {
    // In mode 1 a read that cannot start leaves the document marked out of step, since its values
    // could not be compared with the controller's.
    if (mode == 1) doc_->SetOutOfStep(true);
    return static_cast<int>(kSetRefused);
  }
  readResult_ = 0;
  readDone_ = false;
  readProgress_ = doc_->Ui()->CreateProgress();
  if (!readLists_[0].empty()) {
    if (const int r = QueueRead(0); r != 0) {
      if (mode == 1) doc_->SetOutOfStep(true);
      doc_->TellLinkError(MdText::kReadFailed, static_cast<std::uint32_t>(r), 0);
      readProgress_.reset();
      return r;
    }
  } else {
    // An empty first panel is skipped by posting a success to the own window, so the chain
    // continues through the same handler as after a real read.
    window_->post(MdMsg::kReadDone, 0, 0);
  }
  reading_ = true;
  readProgress_->Run(project::model::textById(MdText::kReading), doc_->ListTitle());
  readProgress_.reset();
  reading_ = false;
  // Runs after the progress dialog is gone, so a compare dialog does not open on top of it. The
  // zero returned next also covers a read that failed at a later panel; GetReadResult and ReadDone
  // tell the difference.
  FinishRead();
  return 0;
}

// Clearing reading_ makes OnReadDone ignore late completions, and End lets the Run call in ReadAll
// return.
void CMDatenKommWnd::EndRead(int result, bool done) {
  readResult_ = result;
  readDone_ = done;
  reading_ = false;
  if (readProgress_) readProgress_->End();
}

void CMDatenKommWnd::OnReadDone(std::uint32_t code, std::uint32_t value) {
  if (!reading_) return;  // a completion of a read already ended
  if (code != 0) {
    if (mode_ == 1) doc_->SetOutOfStep(true);
    doc_->TellLinkError(MdText::kReadFailed, code, value);
    EndRead(static_cast<int>(code), false);
    return;
  }
  // With three panels, the completions raise readIndex_ to 1, 2 and 3, and the third one ends the
  // read.
  if (++readIndex_ >= panelCount_) {
    EndRead(0, true);
    return;
  }
  if (readLists_[static_cast<std::size_t>(readIndex_)].empty()) {
    window_->post(MdMsg::kReadDone, 0, 0);
  } else if (const int r = QueueRead(readIndex_); r != 0) {
    if (mode_ == 1) doc_->SetOutOfStep(true);
    doc_->TellLinkError(MdText::kReadFailed, static_cast<std::uint32_t>(r), 0);
    EndRead(r, false);
    return;
  }
  if (readProgress_)
    readProgress_->SetText(
        platform::text::fillPlaceholders(project::model::textById(MdText::kReadingPanel), {readIndex_}));
}

void CMDatenKommWnd::FinishRead() {
  // The acknowledgement goes out even after a failed read, because the link's connect notice is
  // still waiting for it. The comparison needs a complete read.
  if (mode_ == 1) {
    if (readDone_) {
      CompareAfterRead();
      doc_->ClearTransferMarks();
    }
    PostPendingAck();
    return;
  }
  if (!readDone_) return;
  // Mode 2 leaves the document's values alone and shows the differences as a list.
  if (mode_ == 2) doc_->BuildCompareList(2);
  if (mode_ == 3) {
    ApplyReadValues();
    doc_->ClearTransferMarks();
  }
}

void CMDatenKommWnd::PostPendingAck() {
  if (ackMessage_ == 0) return;
  doc_->Link()->Acknowledge(ackMessage_);
  // Cleared so that one connect notice is answered once.
  ackMessage_ = 0;
}

void CMDatenKommWnd::CompareAfterRead() {
  doc_->ClearCompareLines();
  const std::vector<DifferenceEntry> list = doc_->BuildDifferenceList(3);
  if (!list.empty()) {
    const std::string caption = platform::text::fillPlaceholders(
        project::model::textById(MdText::kCompareCaption), {doc_->GetTitle()});
    const int answer = doc_->Ui()->RunCompareDialog(*doc_, caption);
    if (answer == CompareAnswer::kTakeController) {
      // The controller's values are about to replace the document's, so unsaved changes can be
      // saved first.
      if (doc_->IsModified() && doc_->Ask(Message().text(MdText::kSaveBeforeTaking))) doc_->SaveTables();
      bool refused = false;
      // The |= still makes the call after a refusal, so one refused value does not keep the others
      // from being taken.
      for (const DifferenceEntry& e : list)
        refused |= doc_->SetValueFromText(e.number, e.panel, e.controllerValue) != 0;
      if (refused) doc_->Tell(Message().text(MdText::kReadFailed).literal("\n").text(MdText::kValuesRefused));
      doc_->RequestRefresh();
    } else if (answer == CompareAnswer::kSendDocument) {
      // Sorted into one list per panel, because WriteLists takes the panel number from the
      // position in the vector.
      std::vector<RecordList> lists(static_cast<std::size_t>(panelCount_));
      for (const DifferenceEntry& e : list)
        if (ParamDefEintrag* r = doc_->FindParamDef(e.number, e.panel))
          lists[static_cast<std::size_t>(e.panel)].push_back(r);
      WriteLists(std::move(lists));
    } else {
      // With any other answer the differences remain, so the document stays marked out of step.
      doc_->SetOutOfStep(true);
      if (answer == CompareAnswer::kShowList) {
        doc_->CloseWindow(kCompareListWindow);
        doc_->BuildCompareList(3);
      }
    }
  }
  if (doc_->RefreshRequested()) doc_->RefreshAllViews();
}

void CMDatenKommWnd::ApplyReadValues() {
  bool refused = false;
  for (int p = 0; p < panelCount_; ++p)
    for (ParamDefEintrag* r : readTables_[static_cast<std::size_t>(p)].GetInFileOrder()) {
      const std::string value = GetParamDefValueText(r);
      // Records with access '2' go into the document by its display-value call, the rest by the
      // normal one.
      const int s = r->access == '2' ? doc_->SetDisplayValueFromText(r->paramNumber, p, value)
                                     : doc_->SetValueFromText(r->paramNumber, p, value);
      refused |= s != 0;
    }
  if (refused) doc_->Tell(Message().text(MdText::kReadFailed).literal("\n").text(MdText::kValuesRefused));
  doc_->RefreshAllViews();
}

void CMDatenKommWnd::WriteLists(std::vector<RecordList> lists) {
  pending_ = std::move(lists);
  // A shorter vector is filled up with empty lists, so the panel loops can index up to
  // panelCount_.
  pending_.resize(static_cast<std::size_t>(panelCount_));
  writeIndex_ = 0;
  if (!SetsFit(pending_, false)) return;
  writing_ = true;
  if (pending_[0].empty()) {
    // The posted success lets OnWriteDone look for the first filled panel. No progress dialog
    // exists yet on this path; OnWriteDone creates it.
    window_->post(MdMsg::kWriteDone, 0, 0);
    return;
  }
  const int r = doc_->Link()->SendValues(hwnd(), MdMsg::kWriteDone, BuildListKey(pending_[0]), pending_[0],
                                         doc_->PanelRequestName(0), 0);
  if (r != 0) {
    writing_ = false;
    doc_->TellLinkError(MdText::kSendFailed, static_cast<std::uint32_t>(r), 0);
    return;
  }
  writeProgress_ = doc_->Ui()->CreateProgress();
  writeProgress_->Run(project::model::textById(MdText::kSending), doc_->ListTitle());
  writeProgress_.reset();
}

void CMDatenKommWnd::EndWrite(bool ok) {
  writing_ = false;
  if (writeProgress_) writeProgress_->End();
  // The marks go when the last panel is through. After a failure they all stay, also those of
  // panels already sent.
  if (ok) doc_->ClearTransferMarks();
}

void CMDatenKommWnd::OnWriteDone(std::uint32_t code, std::uint32_t value) {
  if (!writing_) return;
  if (code != 0) {
    doc_->TellLinkError(MdText::kSendFailed, code, value);
    EndWrite(false);
    return;
  }
  // If panel 0 is done, panel 1 is empty and panel 2 has records, next goes straight to 2.
  int next = writeIndex_ + 1;
  while (next < panelCount_ && pending_[static_cast<std::size_t>(next)].empty()) ++next;
  if (next >= panelCount_) {
    EndWrite(true);
    return;
  }
  RecordList& list = pending_[static_cast<std::size_t>(next)];
  if (const int r = doc_->Link()->SendValues(hwnd(), MdMsg::kWriteDone, BuildListKey(list), list,
                                             doc_->PanelRequestName(next), next);
      r != 0) {
    doc_->TellLinkError(MdText::kSendFailed, static_cast<std::uint32_t>(r), 0);
    EndWrite(false);
    return;
  }
  // Moved on after the link has accepted the request, so the index stands for a panel really under
  // way.
  writeIndex_ = next;
  const std::string text =
      platform::text::fillPlaceholders(project::model::textById(MdText::kSendingPanel), {next});
  if (writeProgress_) {
    writeProgress_->SetText(text);
    return;
  }
  // Reached when WriteLists started with an empty panel 0. Run holds this call open while later
  // completions enter the handler again and take the branch above, until EndWrite ends the dialog.
  writeProgress_ = doc_->Ui()->CreateProgress();
  writeProgress_->Run(text, doc_->ListTitle());
  writeProgress_.reset();
}

// A zero result means the request was accepted; how the reset went arrives later in OnResetDone.
void CMDatenKommWnd::SoftwareReset() {
  if (const int r = doc_->Link()->SoftwareReset(hwnd(), MdMsg::kResetDone); r != 0)
    doc_->TellLinkError(MdText::kResetFailed, static_cast<std::uint32_t>(r), 0);
}

// A failed reset reports the reset text, not the send text.
void CMDatenKommWnd::OnResetDone(std::uint32_t code, std::uint32_t value) {
  if (code != 0) doc_->TellLinkError(MdText::kResetFailed, code, value);
}

void CMDatenKommWnd::OnLinkConnect(std::uint32_t ackMessage) {
  // Kept before anything else, so that whichever way this handler ends, the notice can still be
  // answered.
  ackMessage_ = ackMessage;
  doc_->SetOutOfStep(false);
  doc_->CloseWindow(kCompareListWindow);
  doc_->CloseWindow(kAxisCompareWindow);
  const MaskenSatz* set = doc_->GetMaskSet();
  // Without a check function or a project the controller counts as ready. A check result of 0
  // means not ready, and then the user decides whether to read; after a No the document stays out
  // of step.
  const bool ready = !set->connectCheck || !doc_->Project() || set->connectCheck(*doc_->Project()) != 0;
  if (!ready) {
    doc_->SetOutOfStep(true);
    Message q = Message().text(MdText::kReadAtConnect);
    q.buttons = project::model::MessageButtons::YesNo;
    q.icon = project::model::MessageIcon::Warning;
    if (project::model::showMessage(q) != project::model::kAnswerYes) {
      PostPendingAck();
      return;
    }
  }
  // A nonzero result means ReadAll returned before FinishRead, so the acknowledgement is still
  // open. After zero, FinishRead has already sent it.
  if (ReadAll(1) != 0) PostPendingAck();
}

void CMDatenKommWnd::OnLinkDisconnect(std::uint32_t ackMessage) {
  doc_->Link()->Acknowledge(ackMessage);
  doc_->ClearTransferMarks();
}

}  // namespace masks
