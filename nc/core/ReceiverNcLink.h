/*
 * Adapts the program's controller link to the NcLink interface, so code that transfers NC programs
 * can work against the interface alone. The object holds only a reference and hands every call on
 * to it.
 */
#pragma once
// The NC program transfers on the program's controller link.

#include "nc/core/NcLink.h"

namespace ctrllink {
// Declared only, as a reference is all this header needs; the link's full header is included where
// the methods are defined.
class CReceiverProtoWnd;
}

namespace nc {

class ReceiverNcLink : public NcLink {
 public:
  explicit ReceiverNcLink(ctrllink::CReceiverProtoWnd& link) : x_link(link) {}
  Hwnd LinkWindow() const override;
  void RegisterLinkListener(Hwnd window, std::uint32_t baseMessage) override;
  void UnregisterLinkListener(Hwnd window, std::uint32_t baseMessage) override;
  int CancelRequestsOfWindow(Hwnd window) override;
  bool HasExport(const std::string& decoratedName) const override;
  int SendeNCProgramm(Hwnd target, std::uint32_t message, const std::string& codePath,
                      const iflib::ProtoRecordList& definitions, const std::string& definitionName, int more,
                      int slot, int archiveActive, int archiveSource,
                      const std::string& archivePath) override;
  int HoleNCProgrammZip(Hwnd target, std::uint32_t message, const std::string& codePath,
                        const std::string& archivePath, const std::string& definitionPath,
                        std::uint32_t* result, std::uint32_t* definitionCount, int slot) override;
  std::string ErrorText(std::uint32_t code, std::uint32_t value) const override;
  int HoleAktuelleNCZeile(Hwnd target, std::uint32_t message, std::uint32_t* line,
                          std::uint8_t mask) override;
  bool IsConnected() const override;

 private:
  // Not owned: the link must outlive this object, and the reference cannot be switched to another
  // link.
  ctrllink::CReceiverProtoWnd& x_link;
};

}  // namespace nc
