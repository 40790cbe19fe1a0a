/*
 * Converts between the text fields of a parameter record and the numbers sent over the bus. The
 * address text yields object and scale, the size character and the minimum yield width and sign,
 * and with these ValueText turns received bytes into text while RawValue goes the other way.
 * strictDecimal decides what counts as a number for the scale, the minimum and a value to be
 * written. No state is kept between calls.
 */
#include "iflib/vintor/EntryAddress.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include "records/ParamDefEintrag.h"

namespace iflib::vintor {

namespace {

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A plain decimal number: optional minus, digits, optionally a point and
// more digits; nothing else (no exponent, no "inf").
std::optional<double> strictDecimal(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  const std::size_t digits = i;
  while (i < text.size() && isDigit(text[i])) ++i;
  // Refuses "", "-" and ".5"; the grammar is checked by hand because from_chars alone would also
  // take "1e3" or "inf".
  if (i == digits) return std::nullopt;
  if (i < text.size() && text[i] == '.') {
    ++i;
    const std::size_t fraction = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    if (i == fraction) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<EntryAddress> ParseEntryAddress(const char* controllerText) {
  const std::string_view text(controllerText,
                              strnlen(controllerText, sizeof(ParamDefEintrag::controllerText)));
  // Nine characters are the shortest form, as in "6040 01 1": four index digits, a blank, two
  // subindex digits, a blank and one scale digit.
  if (text.size() < 9 || text[4] != ' ' || text[7] != ' ') return std::nullopt;
  for (const std::size_t at : {0, 1, 2, 3, 5, 6})
    if (!isHex(text[at])) return std::nullopt;
  std::string_view scaleText = text.substr(8);
  while (!scaleText.empty() && scaleText.back() == ' ') scaleText.remove_suffix(1);
  const std::optional<double> scale = strictDecimal(scaleText);
  if (!scale) return std::nullopt;
  EntryAddress address;
  std::from_chars(text.data(), text.data() + 4, address.index, 16);
  std::from_chars(text.data() + 5, text.data() + 7, address.subindex, 16);
  address.scale = *scale;
  return address;
}

std::uint32_t ObjectBytes(const ParamDefEintrag& entry) {
  switch (entry.number) {
    case '1':
      return 1;
    case '2':
      return 2;
    case '3':
      return 4;
    default:
      return 0;
  }
}

bool IsSigned(const ParamDefEintrag& entry) {
  const std::string_view text =
      trimmed(std::string_view(entry.minText, strnlen(entry.minText, sizeof entry.minText)));
  const std::optional<double> minimum = strictDecimal(text);
  // A minimum that is no number, or "-0", leaves the values unsigned.
  return minimum && *minimum < 0;
}

std::string ValueText(const std::uint8_t* raw, std::uint32_t bytes, bool isSigned, double scale,
                      int decimals) {
  std::uint32_t bits = 0;
  for (std::uint32_t i = 0; i < bytes && i < 4; ++i) bits |= static_cast<std::uint32_t>(raw[i]) << (8 * i);
  double value = bits;
  if (isSigned && bytes > 0 && bytes <= 4) {
    const unsigned width = 8 * bytes;
    std::int64_t v = bits;
    // Two's complement by hand: bytes 9C FF give 65436, bit 15 is set, 65436 - 65536 = -100, and
    // scale 10 with one decimal shows "-10.0". The 64-bit type holds 1 << 32 for four-byte values.
    if (bits & (1u << (width - 1))) v -= std::int64_t{1} << width;
    value = static_cast<double>(v);
  }
  if (scale != 0) value /= scale;
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  return std::string(text, result.ptr);
}

std::optional<std::int64_t> RawValue(std::string_view text, double scale, std::uint32_t bytes,
                                     bool isSigned) {
  const std::optional<double> value = strictDecimal(trimmed(text));
  if (!value || scale == 0 || bytes == 0) return std::nullopt;
  const double raw = std::trunc(*value * scale);
  const unsigned width = 8 * bytes;
  const double low = isSigned ? -std::ldexp(1.0, width - 1) : 0.0;
  const double high = isSigned ? std::ldexp(1.0, width - 1) - 1 : std::ldexp(1.0, width) - 1;
  // Negated so that NaN would be refused too. Truncation comes first: for an unsigned object
  // "-0.4" at scale 1 becomes zero and passes, "-1" does not.
  if (!(raw >= low && raw <= high)) return std::nullopt;
  return static_cast<std::int64_t>(raw);
}

}  // namespace iflib::vintor
