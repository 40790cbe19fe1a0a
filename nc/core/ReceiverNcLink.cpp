/*
 * Carries out the NC program transfers by passing each call to the controller link object. No
 * state is kept here and no return code is interpreted: codes, output pointers, target window and
 * message go through as given. The methods add only small conversions, such as integer answers
 * turned into bool, a fixed buffer size and an error text returned as a string.
 */
#include "nc/core/ReceiverNcLink.h"

#include "link/core/CReceiverProtoWnd.h"
#include "nc/core/NcConstants.h"

namespace nc {

ReceiverNcLink::Hwnd ReceiverNcLink::LinkWindow() const { return x_link.GetSafeHwnd(); }

void ReceiverNcLink::RegisterLinkListener(Hwnd window, std::uint32_t baseMessage) {
  x_link.RegisterLinkListener(window, baseMessage);
}

void ReceiverNcLink::UnregisterLinkListener(Hwnd window, std::uint32_t baseMessage) {
  x_link.UnregisterLinkListener(window, baseMessage);
}

int ReceiverNcLink::CancelRequestsOfWindow(Hwnd window) { return x_link.CancelRequestsOfWindow(window); }

bool ReceiverNcLink::HasExport(const std::string& decoratedName) const {
  return x_link.HasExport(decoratedName) != 0;
}

int ReceiverNcLink::SendeNCProgramm(Hwnd target, std::uint32_t message, const std::string& codePath,
                                    const iflib::ProtoRecordList& definitions,
                                    const std::string& definitionName, int more, int slot, int archiveActive,
                                    int archiveSource, const std::string& archivePath) {
  return x_link.SendeNCProgramm(target, message, codePath, definitions, definitionName, more, slot,
                                archiveActive, archiveSource, archivePath);
}

int ReceiverNcLink::HoleNCProgrammZip(Hwnd target, std::uint32_t message, const std::string& codePath,
                                      const std::string& archivePath, const std::string& definitionPath,
                                      std::uint32_t* result, std::uint32_t* definitionCount, int slot) {
  // The interface carries no size for result, so the caller's array must hold kFetchResultWords
  // 32-bit entries; that count is what the link is told.
  return x_link.HoleNCProgrammZip(target, message, codePath, archivePath, definitionPath, result,
                                  komm::kFetchResultWords, definitionCount, slot);
}

std::string ReceiverNcLink::ErrorText(std::uint32_t code, std::uint32_t value) const {
  std::string text;
  // The link writes into the local string, which stays empty if nothing is written.
  x_link.FormatError(code, value, text);
  return text;
}

}  // namespace nc

namespace nc {

// The caller's line needs room for a single entry, because the count handed to the link is fixed
// at 1.
int ReceiverNcLink::HoleAktuelleNCZeile(Hwnd target, std::uint32_t message, std::uint32_t* line,
                                        std::uint8_t mask) {
  // One 32-bit entry, requested once.
  return x_link.HoleAktuelleNCZeile(target, message, line, 1, mask, 0);
}

bool ReceiverNcLink::IsConnected() const { return x_link.IsConnected() != 0; }

}  // namespace nc
