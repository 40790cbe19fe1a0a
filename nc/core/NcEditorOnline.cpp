/*
 * Answers the link's connect and disconnect notices for one editor and, while tracking is on,
 * keeps asking for the line the controller executes. The cycle runs through messages: Request
 * marks a request as pending, OnLineDone clears the mark, selects the line and starts the next
 * one, so requests do not overlap. A disconnect that falls in between is stored and answered from
 * OnLineDone. Register has to come before a connect, otherwise OnConnect only warns and posts no
 * acknowledgement.
 */
#include "nc/core/NcEditorOnline.h"

#include "nc/core/NcConstants.h"
#include "nc/core/NcLink.h"

namespace nc {

std::uint8_t NcEditorOnline::ProgramMask(int slot) {
  if (slot < 0 || slot >= editor::kMaskSlots) return 0;
  // Slot 0 gives 0x01 and slot 7 gives 0x80; slot 8 would shift the bit out of the byte, hence the
  // check above.
  return static_cast<std::uint8_t>(1u << slot);
}

void NcEditorOnline::Register() {
  if (!x_link) return;
  x_link->RegisterLinkListener(x_host.EditorWindow(), komm::kListenerBase);
  x_registration = 1;
}

void NcEditorOnline::ReleaseLink() {
  // CountOut has to balance the CountIn of GoOnline, so an editor that is offline must not count.
  if (x_online) {
    x_online = false;
    x_host.CountOut();
  }
  if (x_registration > 0 && x_link) {
    x_link->CancelRequestsOfWindow(x_host.EditorWindow());
    x_link->UnregisterLinkListener(x_host.EditorWindow(), komm::kListenerBase);
  }
  if (x_registration > 0) x_registration = 0;
  x_pendingRequest = 0;
  x_tracking = false;
}

void NcEditorOnline::GoOnline() {
  x_host.CountIn();
  x_online = true;
  x_disconnectPending = false;
  x_host.SetReadOnly(true);
}

void NcEditorOnline::GoOffline() {
  x_online = false;
  x_host.CountOut();
  x_host.SetReadOnly(false);
  if (!x_host.RParamWindowsOpen()) return;
  x_host.Warn(editor::kTextClosedOffline, {});
  x_host.CloseOffline();
}

void NcEditorOnline::OnConnect(std::uint32_t ackMessage, Hwnd linkWindow) {
  if (x_registration < 1) {
    x_host.Warn(editor::kTextNotRegistered, {});
    return;
  }
  // Read before the acknowledgement is posted but acted on after it: if posting fails, the editor
  // stays offline and uncounted.
  const bool goOnline = x_host.CommOnline();
  if (!x_host.PostAck(linkWindow, ackMessage)) {
    x_host.Warn(editor::kTextAckFailed, {});
    return;
  }
  if (goOnline) GoOnline();
}

void NcEditorOnline::OnDisconnect(std::uint32_t ackMessage, Hwnd linkWindow) {
  x_tracking = false;
  if (x_pendingRequest != 0) {
    // Both values are kept because the answer goes out in a later message, when these arguments
    // are gone.
    x_savedAck = ackMessage;
    x_savedLink = linkWindow;
    x_disconnectPending = true;
    return;
  }
  AnswerDisconnect(ackMessage, linkWindow);
}

void NcEditorOnline::AnswerDisconnect(std::uint32_t ackMessage, Hwnd linkWindow) {
  // Answered before going offline, which may close the editor.
  if (!x_host.PostAck(linkWindow, ackMessage)) x_host.Warn(editor::kTextDisconnectAckFailed, {});
  if (x_online) GoOffline();
}

void NcEditorOnline::ToggleTracking() {
  if (x_tracking) {
    x_tracking = false;  // a pending request still completes
    return;
  }
  if (!x_online) return;
  x_tracking = true;
  // Tracking switched off and on again may find the earlier request still open. Its completion
  // then carries the cycle on, and a second request would run beside it.
  if (x_pendingRequest == 0) Request();
}

void NcEditorOnline::Request() {
  // Zeroed before each request, because OnLineDone reads a remaining 0 as "no line named".
  x_executingLine = 0;
  // Without a link any nonzero result will do: it leads to the failure path, where the warning
  // then has an empty detail text.
  const int result = x_link ? x_link->HoleAktuelleNCZeile(x_host.EditorWindow(), editor::kLineDone,
                                                          &x_executingLine, ProgramMask(x_slot))
                            : 5;
  if (result == 0) {
    x_pendingRequest = editor::kLineDone;
    return;
  }
  StopTracking();
  x_host.Warn(0, x_link ? x_link->ErrorText(static_cast<std::uint32_t>(result), 0) : std::string());
}

void NcEditorOnline::StopTracking() {
  x_tracking = false;
  x_pendingRequest = 0;
}

void NcEditorOnline::OnLineDone(std::uint32_t code, std::uint32_t value) {
  x_pendingRequest = 0;
  if (code != 0 || x_executingLine == 0) {
    StopTracking();
    if (code != 0 && x_executingLine != 0)
      x_host.Warn(0, x_link ? x_link->ErrorText(code, value) : std::string());
    else
      x_host.Warn(editor::kTextNoExecutingLine, {});
  } else {
    x_host.SelectExecutingLine(x_executingLine);
    if (!x_online || !x_tracking)
      StopTracking();
    else if (!x_disconnectPending)
      Request();
  }
  // With a disconnect stored, the code above starts no new request, so nothing is pending when the
  // answer goes out. The flag is cleared first because AnswerDisconnect may close the editor.
  if (!x_disconnectPending) return;
  x_disconnectPending = false;
  StopTracking();
  AnswerDisconnect(x_savedAck, x_savedLink);
}

bool NcEditorOnline::OnMessage(std::uint32_t message, platform::msg::WParam wParam,
                               platform::msg::LParam lParam) {
  // lParam of the notifications names the link object; answers go to its window.
  const Hwnd linkWindow = x_link ? x_link->LinkWindow() : Hwnd::Null;
  switch (message) {
    case editor::kLinkConnect:
      OnConnect(static_cast<std::uint32_t>(wParam), linkWindow);
      return true;
    case editor::kLinkDisconnect:
      OnDisconnect(static_cast<std::uint32_t>(wParam), linkWindow);
      return true;
    case editor::kLineDone:
      OnLineDone(static_cast<std::uint32_t>(wParam), static_cast<std::uint32_t>(lParam));
      return true;
    default:
      return false;
  }
}

}  // namespace nc
