/*
 * Adapts an existing controller link to the BusLink interface, so callers can exchange bus tables
 * without knowing the link class.
 */
#pragma once
// The bus-table exchange on the program's controller link.

#include "fieldbus/core/BusLink.h"

namespace ctrllink {
// A forward declaration is enough because the class holds just a reference; the link's own header
// is needed in the source file alone.
class CReceiverProtoWnd;
}

namespace fieldbus {

class ReceiverBusLink : public BusLink {
 public:
  explicit ReceiverBusLink(ctrllink::CReceiverProtoWnd& link) : x_link(link) {}
  bool IsConnected() const override;
  Hwnd LinkWindow() const override;
  void RegisterLinkListener(Hwnd window, std::uint32_t baseMessage) override;
  void UnregisterLinkListener(Hwnd window, std::uint32_t baseMessage) override;
  int BustabelleHolen(Hwnd target, std::uint32_t message, std::uint8_t* buffer, std::uint32_t size) override;
  int BustabelleSenden(Hwnd target, std::uint32_t message, const std::uint8_t* table, int size,
                       int option) override;
  std::string ErrorText(std::uint32_t code, std::uint32_t value) const override;

 private:
  // Not owned: the link has to outlive this object.
  ctrllink::CReceiverProtoWnd& x_link;
};

}  // namespace fieldbus
