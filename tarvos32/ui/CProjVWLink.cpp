// CProjVW as a listener of the controller link: the identity check at every
// connect, the disconnect notice, and the window commands that the
// controller's windows post to the view.
#include "link/core/CReceiverProtoWnd.h"
#include "platform/msg/Messages.h"
#include "project/model/Messages.h"
#include "project/model/ProjKonfig.h"
#include "tarvos32/ui/CMainApp.h"
#include "tarvos32/ui/CProjDoc.h"
#include "tarvos32/ui/CProjVW.h"
#include "tarvos32/ui/ControllerLink.h"
#include "tarvos32/ui/IdentityCheck.h"
#include "tarvos32/ui/ProjectLink.h"
#include "tarvos32/ui/ShellIds.h"
#include "tarvos32/ui/WindowKinds.h"

namespace tarvos32::ui {

using platform::msg::LParam;
using platform::msg::WParam;
using project::model::Message;

namespace {

std::string linkErrorText(ctrllink::CReceiverProtoWnd& link, std::uint32_t code, std::uint32_t value) {
  std::string text;
  link.FormatError(code, value, text);
  return text;
}

}  // namespace

// The parameters change meaning with the message. Connect and disconnect carry the number of the
// acknowledging message in wParam and the link's address in lParam; the identification carries an
// error code and its value; a window command carries the action and the window kind.
platform::msg::LResult CProjVW::OnMessage(platform::msg::UINT message, WParam wParam, LParam lParam) {
  switch (message) {
    case ids::WM_PROJ_LINK_CONNECT:
      OnLinkConnect(wParam, lParam);
      break;
    case ids::WM_PROJ_LINK_DISCONNECT:
      // Nothing of the view depends on the connection: acknowledged at once.
      platform::msg::PostMessage(reinterpret_cast<ctrllink::CReceiverProtoWnd*>(lParam)->GetSafeHwnd(),
                                 static_cast<platform::msg::UINT>(wParam), 0, 0);
      break;
    case ids::WM_PROJ_IDENTIFICATION:
      OnIdentification(static_cast<std::uint32_t>(wParam), static_cast<std::uint32_t>(lParam));
      break;
    case ids::WM_PROJ_WINDOW_COMMAND:
      OnWindowCommand(wParam, lParam);
      break;
    default:
      break;
  }
  return 0;
}

// Can be called repeatedly: with the same link nothing happens. When the application has a new
// link, the old registration is ended first, because m_listeningTo remembers only one.
void CProjVW::RegisterAsListener() {
  ctrllink::CReceiverProtoWnd* link = m_app.GetReceiver();
  if (!link || m_listeningTo == link) return;
  UnregisterAsListener();
  link->RegisterLinkListener(hwnd(), ids::WM_PROJ_LINK_CONNECT);
  m_listeningTo = link;
}

void CProjVW::UnregisterAsListener() {
  if (!m_listeningTo) return;
  m_listeningTo->UnregisterLinkListener(hwnd(), ids::WM_PROJ_LINK_CONNECT);
  // Requests this window still has open, such as the identification, are withdrawn along with the
  // registration. Both calls need the old pointer, so it is cleared last.
  m_listeningTo->CancelRequestsOfWindow(hwnd());
  m_listeningTo = nullptr;
}

// Only notes whom to answer and with which message. The answer itself comes later:
// RequestIdentification asks the controller, the reply arrives as WM_PROJ_IDENTIFICATION,
// OnIdentification judges it and AnswerConnect posts the result to the link.
void CProjVW::OnLinkConnect(WParam ack, LParam link) {
  m_noticeAck = static_cast<platform::msg::UINT>(ack);
  m_noticeLink = reinterpret_cast<ctrllink::CReceiverProtoWnd*>(link);
  RequestIdentification();
}

void CProjVW::RequestIdentification() {
  auto* konfig = m_app.GetProjKonfig();
  const std::size_t axes = konfig ? static_cast<std::size_t>(konfig->GetAchsanzahl()) : 0;
  // One block more than there are axes, plus a fixed part. Three axes give four blocks; without a
  // configuration one block remains.
  const std::size_t size = (axes + 1) * ids::kIdentPerAxisBytes + ids::kIdentFixedBytes;
  // The document owns the buffer, because it is filled only after this method has returned and is
  // read again in OnIdentification.
  std::uint8_t* buffer = m_doc.AllocateIdentification(size);
  const int code =
      m_noticeLink->ProjektKennungHolen(hwnd(), ids::WM_PROJ_IDENTIFICATION, buffer,
                                        static_cast<std::uint32_t>(size), 0, CurrentStation(konfig));
  // Zero means the request is under way and its reply will come as a message. With any other code
  // the notice is refused right here, so that the link is not left waiting for an answer.
  if (code == 0) return;
  project::model::showMessage(Message().text(16047).literal(
      "\n\n" + linkErrorText(*m_noticeLink, static_cast<std::uint32_t>(code), 0)));
  AnswerConnect(true);
}

void CProjVW::OnIdentification(std::uint32_t code, std::uint32_t value) {
  // A reply without a waiting notice is dropped; there would be no link to answer or to take the
  // error text from.
  if (!m_noticeLink) return;  // no connect notice waits for it
  if (code != 0) {
    project::model::showMessage(Message()
                                    .text(16047)
                                    .literal("\n\n" + linkErrorText(*m_noticeLink, code, value) + "\n\n")
                                    .text(16040));
    AnswerConnect(true);
    return;
  }
  const auto* record = m_app.GetProjKonfig()->GetCurrentRecord();
  const IdentityRecord expected{record->swVersion, record->hauptvers, record->datumskennung,
                                record->steuerungstyp};
  // Only Accept leaves from inside the switch. The other verdicts show the identification text and
  // then reach the refusal at the end. The reset flag is part of the judgement, so the same text
  // can be judged differently after a reset.
  switch (JudgeIdentification(m_doc.IdentificationText(), expected, m_resetFlag)) {
    case IdentityVerdict::Accept:
      AnswerConnect(false);
      return;
    case IdentityVerdict::Mismatch:
      project::model::showMessage(Message().text(16037));
      m_app.ShowInformation(m_doc.IdentificationText());
      break;
    case IdentityVerdict::NoDateField: {
      m_app.ShowInformation(m_doc.IdentificationText());
      Message question;
      question.text(16039);
      question.buttons = project::model::MessageButtons::YesNo;
      // Posted and not called, so the refusal below goes out before the reset begins. The -1
      // stands where a window kind would be, and OnWindowCommand insists on it for this action.
      if (project::model::showMessage(question) == project::model::kAnswerYes)
        platform::msg::PostMessage(hwnd(), ids::WM_PROJ_WINDOW_COMMAND, ids::kWindowResetReconnect, -1);
      break;
    }
  }
  AnswerConnect(true);
}

// Posts 1 to refuse and 0 to accept. Clearing the link afterwards gives each notice one answer at
// most; a second call does nothing.
void CProjVW::AnswerConnect(bool refuse) {
  if (!m_noticeLink) return;
  platform::msg::PostMessage(m_noticeLink->GetSafeHwnd(), m_noticeAck, refuse ? 1 : 0, 0);
  m_noticeLink = nullptr;
}

void CProjVW::OnWindowCommand(WParam action, LParam kind) {
  const auto& kinds = m_app.windowKinds();
  auto reopen = [&kinds](int k) {
    if (const WindowKind* entry = kinds.find(k); entry && entry->open) entry->open();
  };
  // Close and reopen act on these three kinds only; other values are ignored. Reopening closes the
  // window first, so it starts afresh.
  const bool known = kind == kKindMachineData || kind == kKindNc || kind == kKindRParam;
  if (action == ids::kWindowResetReconnect && kind == -1) {
    ResetAndReconnect();
  } else if ((action == ids::kWindowReopen || action == ids::kWindowClose) && known) {
    kinds.close(static_cast<int>(kind));
    if (action == ids::kWindowReopen) reopen(static_cast<int>(kind));
  }
}

void CProjVW::ResetAndReconnect() {
  ControllerLink* link = m_app.GetLink();
  if (link && link->IsConnected()) {
    // The link is still taking down the refused connection: try again later.
    platform::msg::PostMessage(hwnd(), ids::WM_PROJ_WINDOW_COMMAND, ids::kWindowResetReconnect, -1);
    return;
  }
  // The windows and groups of the old state go first. The flag must be set before the connect
  // command runs, since the identification that follows is judged with it.
  m_app.CloseControllerWindows();
  m_groups.Clear();
  viewport()->update();
  m_resetFlag = true;
  m_doc.commands().run(ids::kDocConnect);
}

}  // namespace tarvos32::ui
