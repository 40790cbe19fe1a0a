/*
 * Passes mask requests on to the controller link and hands its int results back unchanged. Types
 * are adapted on the way: strings become C strings, the connection state becomes a bool, and an
 * output text becomes a return value. Acknowledgements take another path, as messages posted to
 * the link's window.
 */
#include "masks/core/ReceiverMaskLink.h"

#include "link/core/CReceiverProtoWnd.h"
#include "platform/msg/Messages.h"

namespace masks {

namespace {
constexpr int kOnce = 0;
}

// Any nonzero state counts as connected.
bool ReceiverMaskLink::IsConnected() const { return link_.IsConnected() != 0; }

int ReceiverMaskLink::ReadValues(platform::msg::Hwnd target, std::uint32_t message, const std::string& key,
                                 RecordList& records, const std::string& panelName, int set) {
  return link_.RMWerteHolen(target, message, key.c_str(), records, panelName, set, kOnce);
}

int ReceiverMaskLink::SendValues(platform::msg::Hwnd target, std::uint32_t message, const std::string& key,
                                 RecordList& records, const std::string& panelName, int set) {
  return link_.RMWerteSenden(target, message, key.c_str(), records, panelName, set, kOnce);
}

int ReceiverMaskLink::SoftwareReset(platform::msg::Hwnd target, std::uint32_t message) {
  return link_.SoftwareReset(target, message, kOnce);
}

std::string ReceiverMaskLink::ErrorText(std::uint32_t code, std::uint32_t value) const {
  std::string text;
  // FormatError delivers through its last argument, so the text starts empty and is returned by
  // value.
  link_.FormatError(code, value, text);
  return text;
}

void ReceiverMaskLink::RegisterListener(platform::msg::Hwnd window, std::uint32_t base) {
  link_.RegisterLinkListener(window, base);
}

void ReceiverMaskLink::UnregisterListener(platform::msg::Hwnd window, std::uint32_t base) {
  link_.UnregisterLinkListener(window, base);
}

void ReceiverMaskLink::CancelRequestsOf(platform::msg::Hwnd window) { link_.CancelRequestsOfWindow(window); }

}  // namespace masks

namespace masks {

void ReceiverMaskLink::Acknowledge(std::uint32_t ackMessage) {
  // Posted rather than sent, so the caller goes on without waiting for the link window to handle
  // it.
  platform::msg::PostMessage(link_.GetSafeHwnd(), ackMessage, 0, 0);
}

}  // namespace masks
