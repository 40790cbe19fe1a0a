#pragma once
// What the curve exchange needs of the controller link: the link's public
// request wrappers for curves (always one-shot), its listener registration,
// the cancel and its error texts. ReceiverCurveLink forwards to the link;
// tests put a fake in its place.

#include <cstdint>
#include <string>

#include "platform/msg/MsgTypes.h"
#include "records/KurvenDaten.h"

namespace curves {

class CurveLink {
 public:
  using Hwnd = platform::msg::Hwnd;
  virtual ~CurveLink() = default;
  virtual bool IsConnected() const = 0;
  // Where listeners post their acknowledgements.
  virtual Hwnd LinkWindow() const = 0;
  virtual void RegisterLinkListener(Hwnd window, std::uint32_t baseMessage) = 0;
  virtual void UnregisterLinkListener(Hwnd window, std::uint32_t baseMessage) = 0;
  virtual int CancelRequestsOfWindow(Hwnd window) = 0;
  // 0 queued, otherwise the link's or the library's code (nothing queued).
  virtual int KurvenDefHolen(Hwnd target, std::uint32_t message, KurvenDaten* curves,
                             std::uint32_t count) = 0;
  virtual int KurvenDefPunkteHolen(Hwnd target, std::uint32_t message, KurvenDaten* curves,
                                   std::uint32_t count) = 0;
  virtual int KurvenSenden(Hwnd target, std::uint32_t message, int mode, KurvenDaten* curves, int count) = 0;
  // The user text of a link result.
  virtual std::string ErrorText(std::uint32_t code, std::uint32_t value) const = 0;
};

}  // namespace curves
