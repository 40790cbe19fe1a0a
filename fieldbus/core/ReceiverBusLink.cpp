/*
 * Passes the bus-table calls of the BusLink interface on to the controller link given at
 * construction, and hands its result codes back unchanged. It keeps no state besides that
 * reference; what it adds is the one-shot request kind for both transfers and a string return for
 * error texts.
 */
#include "fieldbus/core/ReceiverBusLink.h"

#include "link/core/CReceiverProtoWnd.h"

namespace fieldbus {

namespace {
constexpr int kOnce = 0;  // request kind: one-shot
}

bool ReceiverBusLink::IsConnected() const { return x_link.IsConnected() != 0; }

platform::msg::Hwnd ReceiverBusLink::LinkWindow() const { return x_link.GetSafeHwnd(); }

void ReceiverBusLink::RegisterLinkListener(Hwnd window, std::uint32_t baseMessage) {
  x_link.RegisterLinkListener(window, baseMessage);
}

void ReceiverBusLink::UnregisterLinkListener(Hwnd window, std::uint32_t baseMessage) {
  x_link.UnregisterLinkListener(window, baseMessage);
}

// The buffer pointer and size go on as given; nothing is copied at this level.
int ReceiverBusLink::BustabelleHolen(Hwnd target, std::uint32_t message, std::uint8_t* buffer,
                                     std::uint32_t size) {
  return x_link.BustabelleHolen(target, message, buffer, size, kOnce);
}

int ReceiverBusLink::BustabelleSenden(Hwnd target, std::uint32_t message, const std::uint8_t* table, int size,
                                      int option) {
  return x_link.BustabelleSenden(target, message, table, size, option, kOnce);
}

std::string ReceiverBusLink::ErrorText(std::uint32_t code, std::uint32_t value) const {
  std::string text;
  x_link.FormatError(code, value, text);
  return text;
}

}  // namespace fieldbus
