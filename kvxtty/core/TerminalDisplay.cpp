/*
 * Edits received bytes into the window text and hands back the part newly added at its end.
 */
#include "kvxtty/core/TerminalDisplay.h"

namespace kvxtty {

namespace {
constexpr char kBackspace = 0x08;
}

void ApplyReceived(std::string& window, std::string_view received, std::string& appended) {
  if (window.size() > kDisplayMaxChars) window.erase(0, kDisplayCutChars);
  std::string text;
  text.reserve(received.size() + received.size() / 8);
  for (char c : received) {
    if (c == kBackspace) {
      // With the window at "ab", a backspace and "c" give "ac", and only "c" is reported as
      // appended.
      if (!text.empty())
        text.pop_back();
      else if (!window.empty())
        window.pop_back();
    } else if (c == '\n') {
      continue;
    } else if (c == '\r') {
      text += "\r\n";
    } else {
      text += c;
    }
  }
  window += text;
  appended = std::move(text);
}

}  // namespace kvxtty
