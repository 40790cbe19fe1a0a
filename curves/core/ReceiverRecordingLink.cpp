/*
 * Forwards the recording window's requests to the controller link and adds the repeat kind that
 * each of them needs. The status request runs cyclically while set-up, settings, data and end
 * requests run once. Result codes are returned as the link gives them, and the two text methods
 * turn the link's output strings into return values.
 */
#include "curves/core/ReceiverRecordingLink.h"

#include "curves/core/RecordingConstants.h"
#include "link/core/CReceiverProtoWnd.h"

namespace curves {

bool ReceiverRecordingLink::IsConnected() const { return x_link.IsConnected() != 0; }

platform::msg::Hwnd ReceiverRecordingLink::LinkWindow() const { return x_link.GetSafeHwnd(); }

void ReceiverRecordingLink::RegisterLinkListener(Hwnd window, std::uint32_t baseMessage) {
  x_link.RegisterLinkListener(window, baseMessage);
}

void ReceiverRecordingLink::UnregisterLinkListener(Hwnd window, std::uint32_t baseMessage) {
  x_link.UnregisterLinkListener(window, baseMessage);
}

// Cancels by window and message together, so one request, such as the cyclic status, can be
// stopped while others of the window go on.
int ReceiverRecordingLink::CancelRequest(Hwnd window, std::uint32_t message) {
  return x_link.CancelRequest(window, message);
}

int ReceiverRecordingLink::CancelRequestsOfWindow(Hwnd window) {
  return x_link.CancelRequestsOfWindow(window);
}

// Being cyclic, this request goes on using the status record after the first completion; the
// record must live until the request is cancelled.
int ReceiverRecordingLink::HoleStatusAuf(Hwnd target, std::uint32_t message, AufzeichnungsStatus* status) {
  return x_link.HoleStatusAuf(target, message, status, kXyCyclic);
}

int ReceiverRecordingLink::IniAufzeichnung(Hwnd target, std::uint32_t message,
                                           const AufzeichnungsVorgabe& setup) {
  return x_link.IniAufzeichnung(target, message, setup, kXyOnce);
}

int ReceiverRecordingLink::HoleEinstellAuf(Hwnd target, std::uint32_t message,
                                           AufzeichnungsErgebnis* result) {
  return x_link.HoleEinstellAuf(target, message, result, kXyOnce);
}

int ReceiverRecordingLink::HoleDatenAuf(Hwnd target, std::uint32_t message, AufzeichnungsErgebnis* result) {
  return x_link.HoleDatenAuf(target, message, result, kXyOnce);
}

int ReceiverRecordingLink::AufzeichEnde(Hwnd target, std::uint32_t message) {
  return x_link.AufzeichEnde(target, message, kXyOnce);
}

std::string ReceiverRecordingLink::ErrorText(std::uint32_t code, std::uint32_t value) const {
  std::string text;
  x_link.FormatError(code, value, text);
  return text;
}

// The status is signed in the records but unsigned in the link's call, hence the cast.
std::string ReceiverRecordingLink::RecordingText(std::int32_t status) const {
  std::string text;
  x_link.FormatRecordingText(static_cast<std::uint32_t>(status), text);
  return text;
}

}  // namespace curves
