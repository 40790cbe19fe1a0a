/*
 * Passes curve requests and listener calls straight on to the controller link, so that callers
 * depend on CurveLink alone. The three curve transfers gain the one-shot request kind on the way,
 * and the link's result codes come back unchanged.
 */
#include "curves/core/ReceiverCurveLink.h"

#include "link/core/CReceiverProtoWnd.h"

namespace curves {

namespace {
constexpr int kOnce = 0;  // request kind: one-shot
}

bool ReceiverCurveLink::IsConnected() const { return x_link.IsConnected() != 0; }

platform::msg::Hwnd ReceiverCurveLink::LinkWindow() const { return x_link.GetSafeHwnd(); }

void ReceiverCurveLink::RegisterLinkListener(Hwnd window, std::uint32_t baseMessage) {
  x_link.RegisterLinkListener(window, baseMessage);
}

void ReceiverCurveLink::UnregisterLinkListener(Hwnd window, std::uint32_t baseMessage) {
  x_link.UnregisterLinkListener(window, baseMessage);
}

int ReceiverCurveLink::CancelRequestsOfWindow(Hwnd window) { return x_link.CancelRequestsOfWindow(window); }

// Only the pointer is handed on and no copy is made here, so the array stays the caller's.
int ReceiverCurveLink::KurvenDefHolen(Hwnd target, std::uint32_t message, KurvenDaten* curves,
                                      std::uint32_t count) {
  return x_link.KurvenDefHolen(target, message, curves, count, kOnce);
}

int ReceiverCurveLink::KurvenDefPunkteHolen(Hwnd target, std::uint32_t message, KurvenDaten* curves,
                                            std::uint32_t count) {
  return x_link.KurvenDefPunkteHolen(target, message, curves, count, kOnce);
}

int ReceiverCurveLink::KurvenSenden(Hwnd target, std::uint32_t message, int mode, KurvenDaten* curves,
                                    int count) {
  return x_link.KurvenSenden(target, message, mode, curves, count, kOnce);
}

// The link writes its text into a string passed by reference; the local turns that into a return
// value.
std::string ReceiverCurveLink::ErrorText(std::uint32_t code, std::uint32_t value) const {
  std::string text;
  x_link.FormatError(code, value, text);
  return text;
}

}  // namespace curves
