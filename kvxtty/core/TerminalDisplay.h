#pragma once
// How received bytes change the terminal window's text: a text above 0x3FFF
// characters loses its first 4096; a backspace removes itself and the
// character before it (at the start of the new bytes: the window's last
// character); LF is dropped and CR becomes CR LF; the rest is appended.

#include <string>
#include <string_view>

namespace kvxtty {

inline constexpr std::size_t kDisplayMaxChars = 0x3FFF;
inline constexpr std::size_t kDisplayCutChars = 4096;

// The text the window shows after `received`; `appended` is what was added
// at the end (also what goes to the log file).
void ApplyReceived(std::string& window, std::string_view received, std::string& appended);

}  // namespace kvxtty
