/*
 * Converts between the words of diagnostics files and numbers or display texts. parseHexFields
 * splits its line with splitWords and passes each word to parseHex32; the parsers reject a word or
 * text that is not used up to its end. formatValue bounds the width and precision it gets from
 * file bytes before they reach the format.
 */
#include "masks/core/DiagFields.h"

#include <algorithm>
#include <charconv>

#include "masks/core/DiagConstants.h"
#include "platform/text/Text.h"

namespace masks::diag {

// The views point into the text behind s, which must outlive them. Runs of separators produce no
// empty words.
std::vector<std::string_view> splitWords(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t at = 0;
  while (at < s.size()) {
    while (at < s.size() && (s[at] == ' ' || s[at] == '\t')) ++at;
    const std::size_t start = at;
    while (at < s.size() && s[at] != ' ' && s[at] != '\t') ++at;
    if (at > start) out.push_back(s.substr(start, at - start));
  }
  return out;
}

bool parseHex32(std::string_view word, std::uint32_t& value) {
  // from_chars does not accept the prefix itself. A bare "0x" keeps it and fails below, because
  // parsing stops at the x.
  if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) word.remove_prefix(2);
  if (word.empty()) return false;
  std::uint64_t v = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v, 16);
  // Parsing into 64 bits lets "1ffffffff" be recognised as too large instead of being cut to 32
  // bits.
  if (ec != std::errc() || end != word.data() + word.size() || v > 0xFFFFFFFFull) return false;
  value = static_cast<std::uint32_t>(v);
  return true;
}

bool parseHexFields(std::string_view s, std::size_t count, std::vector<std::uint32_t>& out) {
  const auto words = splitWords(s);
  if (words.size() != count) return false;
  // From here on out is overwritten: if a later word is bad, it holds the values parsed so far and
  // zeros. A wrong word count leaves it untouched.
  out.assign(count, 0);
  for (std::size_t i = 0; i < count; ++i) {
    if (!parseHex32(words[i], out[i])) return false;
  }
  return true;
}

std::string hex32(std::int64_t value) {
  return platform::text::format("%x", static_cast<unsigned>(static_cast<std::uint32_t>(value)));
}

std::string fromFileWord(std::string_view word, std::size_t maxBytes) {
  std::string out(word.substr(0, std::min(word.size(), maxBytes)));
  // Not reversible: an underscore that belonged to the text itself also comes back as a blank.
  std::replace(out.begin(), out.end(), '_', ' ');
  return out;
}

std::string toFileWord(std::string_view text) {
  std::string out(text);
  platform::text::BlanksToUnderscores(out);
  return out;
}

// The width is digits plus one. Digits 5 and decimals 2 print 3.14159 six characters wide, as "
// 3.14", or as "003.14" with zeroPad.
std::string formatValue(double value, std::uint8_t digits, std::uint8_t decimals, bool zeroPad) {
  // The bytes are signed in the files' record: 255 gives width 0 and the
  // default precision.
  const int width = std::clamp(static_cast<int>(static_cast<std::int8_t>(digits)) + 1, 0, kMaxValueWidth);
  const int signedDecimals = static_cast<std::int8_t>(decimals);
  const int precision = signedDecimals < 0 ? 6 : std::min(signedDecimals, kMaxValuePrecision);
  return zeroPad ? platform::text::format("%0*.*f", width, precision, value)
                 : platform::text::format("%*.*f", width, precision, value);
}

bool parseWholeDouble(std::string_view text, double& value) {
  const std::string_view t = platform::text::trim(text);
  if (t.empty()) return false;
  std::size_t used = 0;
  if (!platform::text::scanDouble(t, value, &used)) return false;
  // "1.5x" stops after three of four characters and is refused; value may have been written by
  // then.
  return used == t.size();
}

bool parseWholeInt(std::string_view text, long& value) {
  const std::string_view t = platform::text::trim(text);
  std::size_t at = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
  // Stops the empty text and a lone sign, so t[0] exists below.
  if (at >= t.size()) return false;
  for (std::size_t i = at; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
  }
  // from_chars takes a minus but no plus, so a plus is stepped over. After the digit check, what
  // can still fail is a number too large for long.
  const auto [end, ec] = std::from_chars(t.data() + (t[0] == '+' ? 1 : 0), t.data() + t.size(), value);
  return ec == std::errc() && end == t.data() + t.size();
}

}  // namespace masks::diag
