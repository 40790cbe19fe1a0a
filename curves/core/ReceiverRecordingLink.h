/*
 * Binds the RecordingLink interface to an existing controller link, so that the code running a
 * recording can work against the interface alone. It holds no request state: targets, messages and
 * records come from the caller with each call.
 */
#pragma once
// The recording requests on the program's controller link.

#include "curves/core/RecordingLink.h"

namespace ctrllink {
class CReceiverProtoWnd;
}

namespace curves {

class ReceiverRecordingLink : public RecordingLink {
 public:
  // Explicit, so that a link is not silently converted into an adapter.
  explicit ReceiverRecordingLink(ctrllink::CReceiverProtoWnd& link) : x_link(link) {}
  bool IsConnected() const override;
  Hwnd LinkWindow() const override;
  void RegisterLinkListener(Hwnd window, std::uint32_t baseMessage) override;
  void UnregisterLinkListener(Hwnd window, std::uint32_t baseMessage) override;
  int CancelRequest(Hwnd window, std::uint32_t message) override;
  int CancelRequestsOfWindow(Hwnd window) override;
  int HoleStatusAuf(Hwnd target, std::uint32_t message, AufzeichnungsStatus* status) override;
  int IniAufzeichnung(Hwnd target, std::uint32_t message, const AufzeichnungsVorgabe& setup) override;
  int HoleEinstellAuf(Hwnd target, std::uint32_t message, AufzeichnungsErgebnis* result) override;
  int HoleDatenAuf(Hwnd target, std::uint32_t message, AufzeichnungsErgebnis* result) override;
  int AufzeichEnde(Hwnd target, std::uint32_t message) override;
  std::string ErrorText(std::uint32_t code, std::uint32_t value) const override;
  std::string RecordingText(std::int32_t status) const override;

 private:
  // A reference without ownership; the link has to outlive this object and cannot be exchanged
  // afterwards.
  ctrllink::CReceiverProtoWnd& x_link;
};

}  // namespace curves
