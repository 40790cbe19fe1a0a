/*
 * Converts between a number and the text of an edit control, in both directions, choosing the
 * notation by control kind. Hexadecimal and binary texts share one digit parser and stay within 32
 * bits, while decimals go through the platform's formatting and scanning. No state is kept, and
 * parsing writes the number only on success.
 */
#include "masks/core/MaskValueText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/text/Text.h"

namespace masks {

namespace {

// The fraction lets a value such as 4294967295.5 pass, since the later cast drops it and the rest
// still fits 32 bits.
constexpr double kMaxUnsigned32 = 4294967295.99;
constexpr std::size_t kBinaryDigits = 32;

bool inUnsignedRange(double number) { return number >= 0.0 && number <= kMaxUnsigned32; }

// Digits of one base with an optional sign; "0x" only for base 16. The value
// must fit 32 bits (Linux's strtoul would take more).
bool parseUnsigned(std::string_view text, int base, double& number) {
  std::size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
  if (base == 16 && text.size() >= pos + 2 && text[pos] == '0' && (text[pos + 1] | 0x20) == 'x') pos += 2;
  if (pos >= text.size()) return false;
  std::uint64_t value = 0;
  for (; pos < text.size(); ++pos) {
    const char c = static_cast<char>(text[pos] | 0x20);
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (digit < 0 || digit >= base) return false;
    value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    // Checked after each digit, so the 64-bit value cannot wrap: FFFFFFFF passes, 100000000 is
    // refused at its ninth digit.
    if (value > 0xFFFFFFFFull) return false;
  }
  // A minus sign is tolerated only in front of zero: "-0" gives 0, "-1" is refused.
  if (negative && value != 0) return false;
  number = static_cast<double>(value);
  return true;
}

}  // namespace

std::string FormatDecimals(double number, int decimals) {
  if (decimals < 0 || decimals > 9) decimals = 0;
  return platform::text::format("%.*f", decimals, number);
}

bool FormatMaskValue(ControlKind kind, double number, int decimals, std::string& text) {
  text.clear();
  if (kind != ControlKind::HexEdit && kind != ControlKind::BinEdit) {
    text = FormatDecimals(number, decimals);
    return true;
  }
  if (!inUnsignedRange(number)) return false;
  const auto value = static_cast<std::uint32_t>(number);
  if (kind == ControlKind::HexEdit) {
    text = platform::text::format("0x%08X", value);
    return true;
  }
  for (int bit = 31; bit >= 0; --bit) {
    text += (value >> bit) & 1u ? '1' : '0';
    // A space follows bits 24, 16 and 8 but not bit 0, so the text does not end in a blank.
    if (bit % 8 == 0 && bit > 0) text += ' ';
  }
  return true;
}

bool ParseMaskValue(ControlKind kind, std::string_view text, double& number) {
  if (text.empty()) return false;
  if (kind == ControlKind::Edit) {
    std::size_t used = 0;
    double v = 0.0;
    if (!platform::text::scanDouble(text, v, &used) || used != text.size()) return false;
    number = v;
    return true;
  }
  if (kind == ControlKind::HexEdit) return parseUnsigned(text, 16, number);
  if (kind != ControlKind::BinEdit) return false;
  std::string clean;
  // Dropping blanks lets the grouped text of FormatMaskValue be read back: its 35 characters
  // shrink to 32 digits.
  std::copy_if(text.begin(), text.end(), std::back_inserter(clean),
               [](char c) { return c != ' ' && c != '\t'; });
  const std::size_t digits = clean.size() - (!clean.empty() && clean[0] == '-' ? 1 : 0);
  if (clean.empty() || digits > kBinaryDigits) return false;
  return parseUnsigned(clean, 2, number);
}

}  // namespace masks
