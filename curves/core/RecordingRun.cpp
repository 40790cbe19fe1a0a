/*
 * Drives a recording on the controller through asynchronous requests whose completions arrive in
 * OnMessage. A read-out is a chain: ReadOut asks for the settings, OnSettings makes room and asks
 * for the values, OnData stores the set-up, and FinishReadOut writes the file and gives it to the
 * viewer. An open wait dialog marks a read-out under way and blocks a second one. Beside this a
 * cyclic request keeps the status current. Attach starts the link traffic and Detach ends it.
 */
#include "curves/core/RecordingRun.h"

#include "curves/core/CXYDoc.h"
#include "curves/core/RecordingConstants.h"
#include "curves/core/RecordingHandOver.h"
#include "masks/core/CParaListeDlg.h"
#include "platform/msg/Messages.h"
#include "platform/text/Text.h"
#include "project/model/Messages.h"

namespace curves {

using project::model::Message;
using project::model::showMessage;

RecordingRun::RecordingRun(CXYDoc& doc, RecordingLink& link, RecordingRunView& view,
                           RecordingHandOver& handOver, Hwnd self)
    : x_doc(doc), x_link(link), x_view(view), x_handOver(handOver), x_self(self) {}

void RecordingRun::Attach() {
  x_link.RegisterLinkListener(x_self, WM_XY_LINK_CONNECT);
  // A link that is already up gets the status request now; otherwise the connect message queues
  // it.
  if (x_link.IsConnected()) QueueStatus();
}

void RecordingRun::Detach() {
  x_link.UnregisterLinkListener(x_self, WM_XY_LINK_CONNECT);
  if (x_link.IsConnected()) {
    // Pending requests hold pointers into this object and the document, so they are cancelled
    // before either goes away.
    x_link.CancelRequestsOfWindow(x_self);
    x_view.SetRecordingStatus(kAufzeichnungsStatusUnbekannt);
  }
  CloseWait();
}

bool RecordingRun::OnMessage(platform::msg::UINT message, platform::msg::WParam wParam,
                             platform::msg::LParam lParam) {
  const auto code = static_cast<std::uint32_t>(wParam);
  const auto value = static_cast<std::uint32_t>(lParam);
  switch (message) {
    // For the two link messages wParam is no result code but the number of the message to post
    // back as acknowledgement. On a disconnect this follows only after the requests are cancelled.
    case WM_XY_LINK_CONNECT:
      QueueStatus();
      platform::msg::PostMessage(x_link.LinkWindow(), static_cast<std::uint32_t>(wParam), 0, 0);
      return true;
    case WM_XY_LINK_DISCONNECT:
      x_link.CancelRequestsOfWindow(x_self);
      // A read-out that cannot complete any more must not leave its wait dialog up.
      CloseWait();
      platform::msg::PostMessage(x_link.LinkWindow(), static_cast<std::uint32_t>(wParam), 0, 0);
      x_status = kAufzeichnungsStatusUnbekannt;
      x_view.SetRecordingStatus(x_status);
      return true;
    case WM_XY_STATUS_DONE:
      OnStatus(code, value);
      return true;
    case WM_XY_INIT_DONE:
      if (code != 0) Fail(XyText::kStartFailed, code, value);
      return true;
    case WM_XY_END_DONE:
      if (code != 0) Fail(XyText::kEndFailed, code, value);
      return true;
    case WM_XY_SETTINGS_DONE:
      OnSettings(code, value);
      return true;
    case WM_XY_DATA_DONE:
      OnData(code, value);
      return true;
    default:
      return false;
  }
}

void RecordingRun::QueueStatus() {
  // The link writes to this member on every pass, so it must stay in place until the request is
  // cancelled.
  const int rc = x_link.HoleStatusAuf(x_self, WM_XY_STATUS_DONE, &x_status);
  if (rc != 0) Fail(XyText::kStatusFailed, static_cast<std::uint32_t>(rc), 0);
}

void RecordingRun::OnStatus(std::uint32_t code, std::uint32_t value) {
  if (code == 0) {
    x_view.SetRecordingStatus(x_status);
    return;
  }
  // Stopped while the box is up, so that failing passes do not stack boxes.
  x_link.CancelRequest(x_self, WM_XY_STATUS_DONE);
  Fail(XyText::kStatusFailed, code, value);
  // The connection may have been lost while the message was up, so it is tested again before
  // queuing.
  if (x_link.IsConnected()) QueueStatus();
}

bool RecordingRun::CanStart() const { return x_link.IsConnected() && x_doc.GetSetup().channelCount > 0; }

void RecordingRun::Start() {
  if (!CanStart()) return;
  // The document can hold ten channels but one recording carries four, so a set-up with five is
  // refused before anything is sent.
  if (x_doc.GetSetup().channelCount > kXyMaxSentChannels) {
    showMessage(Message().text(XyText::kTooManyChannels, {kXyMaxSentChannels}));
    return;
  }
  const int rc = x_link.IniAufzeichnung(x_self, WM_XY_INIT_DONE, x_doc.GetSetup());
  if (rc != 0) Fail(XyText::kStartFailed, static_cast<std::uint32_t>(rc), 0);
}

void RecordingRun::End() {
  if (!x_link.IsConnected()) return;
  const int rc = x_link.AufzeichEnde(x_self, WM_XY_END_DONE);
  if (rc != 0) Fail(XyText::kEndFailed, static_cast<std::uint32_t>(rc), 0);
}

void RecordingRun::ReadOut() {
  if (!x_link.IsConnected() || x_waitOpen) return;
  x_doc.FreeResult();
  const int rc = x_link.HoleEinstellAuf(x_self, WM_XY_SETTINGS_DONE, &x_doc.GetResult());
  if (rc != 0) {
    Fail(XyText::kReadOutFailed, static_cast<std::uint32_t>(rc), 0);
    return;
  }
  // Set before the dialog runs, because CloseWait does nothing without the flag and a completion
  // arriving meanwhile could not close it.
  x_waitOpen = true;
  x_view.RunWaitDialog();
}

void RecordingRun::OnSettings(std::uint32_t code, std::uint32_t value) {
  if (code != 0) {
    CloseWait();
    Fail(XyText::kReadOutFailed, code, value);
    return;
  }
  const AufzeichnungsErgebnis& r = x_doc.GetResult();
  // The counts have just arrived with the settings. Room is made for them before the data request,
  // which uses the same result record.
  if (x_doc.AllocateChannels(r.channelCount, r.valuesPerChannel, r.triggerChannelCount) != 0) {
    CloseWait();
    FailWith(XyText::kReadOutFailed, XyText::kTooManyValues);
    return;
  }
  const int rc = x_link.HoleDatenAuf(x_self, WM_XY_DATA_DONE, &x_doc.GetResult());
  if (rc != 0) {
    CloseWait();
    Fail(XyText::kReadOutFailed, static_cast<std::uint32_t>(rc), 0);
  }
}

void RecordingRun::OnData(std::uint32_t code, std::uint32_t value) {
  // The wait dialog goes first, so that no message stands behind it.
  CloseWait();
  if (code != 0) {
    Fail(XyText::kReadOutFailed, code, value);
    return;
  }
  // A failure here ends the read-out before the recording is taken over, so no file is written and
  // the viewer is not called.
  const int stored = x_doc.StoreControllerSetup();
  if (stored != 0) {
    FailWith(XyText::kReadOutFailed, stored == masks::diag::FillResult::kUnknownEntry
                                         ? XyText::kNotInCatalogue
                                         : XyText::kListsNotStored);
    return;
  }
  FinishReadOut();
}

void RecordingRun::FinishReadOut() {
  x_doc.TakeOverRecording();
  const std::string path = x_doc.GraPath();
  const int written = x_doc.WriteGraFile(path);
  // The view is repainted even when writing failed, since the document has taken over the
  // recording by then.
  x_view.Repaint();
  if (written == GraWrite::kOk) {
    x_handOver.ShowRecording(path);
    return;
  }
  showMessage(Message().text(XyText::kWriteFailed).literal(platform::text::format(" %d", written)));
}

void RecordingRun::ShowRecording() { x_handOver.ShowRecording(x_doc.GraPath()); }

void RecordingRun::CloseWait() {
  if (!x_waitOpen) return;
  // Cleared before the call, so a nested CloseWait returns at once.
  x_waitOpen = false;
  x_view.CloseWaitDialog();
}

// Puts the link's own explanation below the general text. Requests refused at once have no result
// value, so their callers pass 0.
void RecordingRun::Fail(int textId, std::uint32_t code, std::uint32_t value) {
  showMessage(Message().text(textId).literal("\n\n" + x_link.ErrorText(code, value)));
}

// For causes found in the program itself, where the link has no error text to offer.
void RecordingRun::FailWith(int textId, int causeId) {
  showMessage(Message().text(textId).literal("\n\n").text(causeId));
}

}  // namespace curves
