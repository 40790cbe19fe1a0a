/*
 * Implements the MaskLink interface on top of a CReceiverProtoWnd, so that code holding a MaskLink
 * need not know the link's window class. The object stores nothing but a reference to the link.
 */
#pragma once
// MaskLink over the controller link's public request wrappers.

#include "masks/core/MaskLink.h"

namespace ctrllink {
// A declaration is enough here because only a reference is used; the full type is needed where the
// calls are made.
class CReceiverProtoWnd;
}

namespace masks {

class ReceiverMaskLink : public MaskLink {
 public:
  explicit ReceiverMaskLink(ctrllink::CReceiverProtoWnd& link) : link_(link) {}
  bool IsConnected() const override;
  int ReadValues(platform::msg::Hwnd target, std::uint32_t message, const std::string& key,
                 RecordList& records, const std::string& panelName, int set) override;
  int SendValues(platform::msg::Hwnd target, std::uint32_t message, const std::string& key,
                 RecordList& records, const std::string& panelName, int set) override;
  int SoftwareReset(platform::msg::Hwnd target, std::uint32_t message) override;
  std::string ErrorText(std::uint32_t code, std::uint32_t value) const override;
  void RegisterListener(platform::msg::Hwnd window, std::uint32_t base) override;
  void UnregisterListener(platform::msg::Hwnd window, std::uint32_t base) override;
  void CancelRequestsOf(platform::msg::Hwnd window) override;
  void Acknowledge(std::uint32_t ackMessage) override;

 private:
  // Not owned: the link must outlive this object.
  ctrllink::CReceiverProtoWnd& link_;
};

}  // namespace masks
