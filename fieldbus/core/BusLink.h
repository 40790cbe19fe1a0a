#pragma once
// What the fieldbus window needs of the controller link: its listener
// registration, the bus-table fetch and send (always one-shot; the link
// falls back to the terminal program itself for older libraries) and its
// error texts. ReceiverBusLink forwards to the link; tests put a fake in
// its place.

#include <cstdint>
#include <string>

#include "platform/msg/MsgTypes.h"

namespace fieldbus {

class BusLink {
 public:
  using Hwnd = platform::msg::Hwnd;
  virtual ~BusLink() = default;
  virtual bool IsConnected() const = 0;
  // Where listeners post their acknowledgements.
  virtual Hwnd LinkWindow() const = 0;
  virtual void RegisterLinkListener(Hwnd window, std::uint32_t baseMessage) = 0;
  virtual void UnregisterLinkListener(Hwnd window, std::uint32_t baseMessage) = 0;
  // 0 queued, otherwise the link's or the library's code (nothing queued).
  // The buffer must live until the completion message.
  virtual int BustabelleHolen(Hwnd target, std::uint32_t message, std::uint8_t* buffer,
                              std::uint32_t size) = 0;
  // `option` 1: the exchange waits after the controller's final acknowledgement.
  virtual int BustabelleSenden(Hwnd target, std::uint32_t message, const std::uint8_t* table, int size,
                               int option) = 0;
  // The user text of a link result.
  virtual std::string ErrorText(std::uint32_t code, std::uint32_t value) const = 0;
};

}  // namespace fieldbus
