#pragma once
// The link as tarvos32 holds it, in this process: the serial library of the
// program folder over the real serial transport to the simulator's
// pseudo-terminal (the port mapped in the user's main INI), on the real
// clock, with a window that keeps each completion message.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "link/core/CReceiverProtoWnd.h"
#include "link/core/HeadlessLinkUi.h"
#include "platform/msg/MessageWindow.h"

namespace scenario {

class DayLink {
 public:
  explicit DayLink(std::string mainIni);
  ~DayLink();
  DayLink(const DayLink&) = delete;
  DayLink& operator=(const DayLink&) = delete;

  // Connects on COM1 through the interface library `library`; the link's result.
  int Connect(const char* library = "selvar.dll");
  ctrllink::CReceiverProtoWnd& Link() { return x_link; }
  platform::msg::Hwnd Target() const { return x_target->hwnd(); }
  // Waits for the next completion of `message`: its code and value; false
  // when none came in time.
  bool Wait(std::uint32_t message, std::uint32_t& code, std::uint32_t& value);
  // The link's words for a failure code, with its number.
  std::string ErrorText(std::uint32_t code, std::uint32_t value) const;

 private:
  std::string x_mainIni;
  ctrllink::HeadlessLinkUi x_ui;
  ctrllink::CReceiverProtoWnd x_link{&x_ui};
  std::unique_ptr<platform::msg::MessageWindow> x_target;
  std::multimap<std::uint32_t, std::pair<std::uint32_t, std::uint32_t>> x_done;  // message -> code, value
};

}  // namespace scenario
