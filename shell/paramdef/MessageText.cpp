/*
 * Walks the pattern once, copying plain characters and putting the next argument in place of each
 * recognised printf conversion. Inserted arguments are not scanned again, so a '%' inside one
 * stays as it is.
 */
#include "shell/paramdef/MessageText.h"

#include <cstring>

namespace {

// Length of a printf conversion at pattern[at] ('%' included), 0 if none.
std::size_t ConversionLength(std::string_view pattern, std::size_t at) {
  std::size_t i = at + 1;
  while (i < pattern.size() && std::strchr("-+ #0123456789.l", pattern[i]) != nullptr) ++i;
  if (i < pattern.size() && std::strchr("sdiuxXfgc", pattern[i]) != nullptr) return i + 1 - at;
  return 0;
}

}  // namespace

std::string FillMessageText(std::string_view pattern, std::initializer_list<std::string_view> arguments) {
  std::string out;
  auto next = arguments.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      out.push_back(pattern[i]);
      continue;
    }
    if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
      out.push_back('%');
      ++i;
      continue;
    }
    const std::size_t length = ConversionLength(pattern, i);
    // Only the '%' is copied here; the characters after it then pass through the loop as plain
    // text.
    if (length == 0 || next == arguments.end()) {
      out.push_back('%');
      continue;
    }
    out.append(*next++);
    // For "%5d" the length is 3: i moves by 2 and the loop's ++i steps past the 'd'.
    i += length - 1;
  }
  return out;
}
