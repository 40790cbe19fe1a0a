#pragma once
// What the NC communication window needs of the controller link: the
// listener registration, the program send and fetch, the executing line (each a group of two
// requests with one completion message) and the link's error texts.
// ReceiverNcLink forwards to the program's link; tests put a fake in its place.

#include <cstdint>
#include <string>

#include "iflib/contract/ProtoBuilders.h"
#include "platform/msg/MsgTypes.h"

namespace nc {

class NcLink {
 public:
  using Hwnd = platform::msg::Hwnd;
  virtual ~NcLink() = default;
  // Where listeners post their acknowledgements.
  virtual Hwnd LinkWindow() const = 0;
  virtual void RegisterLinkListener(Hwnd window, std::uint32_t baseMessage) = 0;
  virtual void UnregisterLinkListener(Hwnd window, std::uint32_t baseMessage) = 0;
  virtual int CancelRequestsOfWindow(Hwnd window) = 0;
  virtual bool HasExport(const std::string& decoratedName) const = 0;
  // 0 queued, otherwise the link's or the library's code (nothing queued).
  // `more`: a further program of the series follows; `slot`: the program number.
  virtual int SendeNCProgramm(Hwnd target, std::uint32_t message, const std::string& codePath,
                              const iflib::ProtoRecordList& definitions, const std::string& definitionName,
                              int more, int slot, int archiveActive, int archiveSource,
                              const std::string& archivePath) = 0;
  // `result` receives the code size and the archive size, `definitionCount`
  // the number of definitions written; both must live until the completion.
  virtual int HoleNCProgrammZip(Hwnd target, std::uint32_t message, const std::string& codePath,
                                const std::string& archivePath, const std::string& definitionPath,
                                std::uint32_t* result, std::uint32_t* definitionCount, int slot) = 0;
  // The user text of a link result.
  virtual std::string ErrorText(std::uint32_t code, std::uint32_t value) const = 0;
  // The line the controller executes in the program of `mask` (one bit per
  // slot) into *line; 0 queued, otherwise the link's code. Without a link
  // or library: 5.
  virtual int HoleAktuelleNCZeile(Hwnd target, std::uint32_t message, std::uint32_t* line,
                                  std::uint8_t mask) {
    (void)target;
    (void)message;
    (void)line;
    (void)mask;
    return 5;
  }
  virtual bool IsConnected() const { return false; }
};

}  // namespace nc
