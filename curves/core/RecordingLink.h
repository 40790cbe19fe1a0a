#pragma once
// What the recording window needs of the controller link: the recording
// requests, its listener registration, the cancels and its texts.
// ReceiverRecordingLink forwards to the link; tests put a fake in its place.

#include <cstdint>
#include <string>

#include "platform/msg/MsgTypes.h"
#include "records/AufzeichnungsVorgabe.h"

namespace curves {

class RecordingLink {
 public:
  using Hwnd = platform::msg::Hwnd;
  virtual ~RecordingLink() = default;
  virtual bool IsConnected() const = 0;
  // Where listeners post their acknowledgements.
  virtual Hwnd LinkWindow() const = 0;
  virtual void RegisterLinkListener(Hwnd window, std::uint32_t baseMessage) = 0;
  virtual void UnregisterLinkListener(Hwnd window, std::uint32_t baseMessage) = 0;
  virtual int CancelRequest(Hwnd window, std::uint32_t message) = 0;
  virtual int CancelRequestsOfWindow(Hwnd window) = 0;
  // 0 queued, otherwise the link's or the library's code (nothing queued).
  // The status request is cyclic; the others are one-shot. The records
  // must live until the completion message.
  virtual int HoleStatusAuf(Hwnd target, std::uint32_t message, AufzeichnungsStatus* status) = 0;
  virtual int IniAufzeichnung(Hwnd target, std::uint32_t message, const AufzeichnungsVorgabe& setup) = 0;
  virtual int HoleEinstellAuf(Hwnd target, std::uint32_t message, AufzeichnungsErgebnis* result) = 0;
  virtual int HoleDatenAuf(Hwnd target, std::uint32_t message, AufzeichnungsErgebnis* result) = 0;
  virtual int AufzeichEnde(Hwnd target, std::uint32_t message) = 0;
  // The user text of a link result.
  virtual std::string ErrorText(std::uint32_t code, std::uint32_t value) const = 0;
  // The text of a recording status ("short|long" as the library's text file has it).
  virtual std::string RecordingText(std::int32_t status) const = 0;
};

}  // namespace curves
