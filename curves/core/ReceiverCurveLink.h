/*
 * Binds the CurveLink interface to a controller link that exists already; the object keeps no
 * state besides the reference to it.
 */
#pragma once
// The curve exchange on the program's controller link.

#include "curves/core/CurveLink.h"

namespace ctrllink {
// A forward declaration is enough for a reference, and keeps the link's header out of the files
// that include this one.
class CReceiverProtoWnd;
}

namespace curves {

class ReceiverCurveLink : public CurveLink {
 public:
  explicit ReceiverCurveLink(ctrllink::CReceiverProtoWnd& link) : x_link(link) {}
  bool IsConnected() const override;
  Hwnd LinkWindow() const override;
  void RegisterLinkListener(Hwnd window, std::uint32_t baseMessage) override;
  void UnregisterLinkListener(Hwnd window, std::uint32_t baseMessage) override;
  int CancelRequestsOfWindow(Hwnd window) override;
  int KurvenDefHolen(Hwnd target, std::uint32_t message, KurvenDaten* curves, std::uint32_t count) override;
  int KurvenDefPunkteHolen(Hwnd target, std::uint32_t message, KurvenDaten* curves,
                           std::uint32_t count) override;
  int KurvenSenden(Hwnd target, std::uint32_t message, int mode, KurvenDaten* curves, int count) override;
  std::string ErrorText(std::uint32_t code, std::uint32_t value) const override;

 private:
  // Not owned: the link must outlive this object.
  ctrllink::CReceiverProtoWnd& x_link;
};

}  // namespace curves
