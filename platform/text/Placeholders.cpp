/*
 * Fills the printf-style conversions of a text from a list of typed arguments, and lists the kinds
 * of those conversions. The filler parses each conversion and passes its flags, its letter and the
 * next argument to a helper, which turns the argument into the kind the letter wants before printf
 * sees it. The lister scans the pattern separately, so both scans must agree on the letters they
 * accept.
 */
#include <cstring>

#include "platform/text/Text.h"

namespace platform::text {
namespace {

long long asNumber(const FormatArg& arg) {
  // The variant holds a number or a text, so once the number is ruled out std::get cannot throw.
  if (const auto* n = std::get_if<long long>(&arg)) return *n;
  return toLong(std::get<std::string>(arg));
}

std::string asText(const FormatArg& arg) {
  if (const auto* s = std::get_if<std::string>(&arg)) return *s;
  return std::to_string(std::get<long long>(arg));
}

// One conversion: flags, width and precision kept, length replaced by "ll".
std::string formatOne(const std::string& flagsWidth, char conv, const FormatArg& arg) {
  // Plain conversions, as printf would write them, without its cost.
  if (flagsWidth.empty() && (conv == 's' || conv == 'c')) {
    // 'c' is handled like 's', so the number 65 comes out as "65", not as the character with that
    // code.
    std::string text = asText(arg);
    text.resize(std::strlen(text.c_str()));  // "%s" ends at a NUL
    return text;
  }
  if (flagsWidth.empty() && (conv == 'd' || conv == 'i')) return std::to_string(asNumber(arg));
  if (conv == 's' || conv == 'c') {
    const std::string conversion = "%" + flagsWidth + "s";
    return format(conversion.c_str(), asText(arg).c_str());
  }
  // The argument is passed as a 64-bit value whatever length the pattern named, so "%05ld" has to
  // become "%05lld".
  const std::string conversion = "%" + flagsWidth + "ll" + conv;
  const long long n = asNumber(arg);
  if (conv == 'd' || conv == 'i') return format(conversion.c_str(), n);
  // Unsigned conversions of a 32-bit value, as the 32-bit programs printed them.
  const auto u = static_cast<unsigned long long>(static_cast<unsigned int>(n));
  // The cut to 32 bits makes -1 under "%x" print ffffffff rather than sixteen f's.
  return format(conversion.c_str(), u);
}

}  // namespace

std::string fillPlaceholders(std::string_view pattern, const std::vector<FormatArg>& args) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      out += pattern[i];
      continue;
    }
    if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    std::string flagsWidth;
    while (j < pattern.size() && std::strchr("-+ #0123456789.", pattern[j]) != nullptr)
      flagsWidth += pattern[j++];
    while (j < pattern.size() && std::strchr("hlLqjzt", pattern[j]) != nullptr) ++j;
    // A conversion that the text's end cuts off is dropped from its '%' on: "100 %" gives "100 ".
    if (j >= pattern.size()) break;
    const char conv = pattern[j];
    // An unknown conversion such as "%5.1f" is copied whole and uses up no argument, so the
    // following ones still get theirs.
    if (std::strchr("diuxXosc", conv) == nullptr) {
      out.append(pattern, i, j - i + 1);
      i = j;
      continue;
    }
    if (next < args.size()) out += formatOne(flagsWidth, conv, args[next++]);
    i = j;
  }
  return out;
}

std::string placeholderKinds(std::string_view pattern) {
  std::string kinds;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') continue;
    if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    while (j < pattern.size() && std::strchr("-+ #0123456789.hlLqjzt", pattern[j]) != nullptr) ++j;
    // An unfinished conversion gets no kind, just as the filler writes nothing for it.
    if (j >= pattern.size()) break;
    if (std::strchr("diuxXo", pattern[j]) != nullptr)
      kinds += 'd';
    else if (pattern[j] == 's' || pattern[j] == 'c')
      kinds += 's';
    else
      kinds += '?';  // fillPlaceholders leaves it as it stands
    i = j;
  }
  return kinds;
}

}  // namespace platform::text
