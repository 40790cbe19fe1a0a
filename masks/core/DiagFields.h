#pragma once
// Field conversions of the diagnostics files: hex fields with explicit 32-bit
// semantics ("ffffffff" is -1 as a signed field, never a 64-bit long), and
// words with underscores for blanks.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace masks::diag {

// Splits at blanks and tabs.
std::vector<std::string_view> splitWords(std::string_view s);
// A whole word of hex digits (optional "0x") that fits 32 bits.
bool parseHex32(std::string_view word, std::uint32_t& value);
// Exactly `count` hex words; false otherwise.
bool parseHexFields(std::string_view s, std::size_t count, std::vector<std::uint32_t>& out);
// "%x" of a signed value: sign-extended to 32 bits (-1 -> "ffffffff").
std::string hex32(std::int64_t value);
// Underscores to blanks, cut to maxBytes; and back.
std::string fromFileWord(std::string_view word, std::size_t maxBytes);
std::string toFileWord(std::string_view text);
// "%*.*f" with bounded width and precision: digits and decimals come from
// files, 255 meaning "not set" (width 0, six decimals).
std::string formatValue(double value, std::uint8_t digits, std::uint8_t decimals, bool zeroPad = false);
// A decimal number as a standard conversion reads it, the whole text used
// (leading and trailing blanks allowed); empty is wrong.
bool parseWholeDouble(std::string_view text, double& value);
// An optional sign followed by digits, nothing else; empty is wrong.
bool parseWholeInt(std::string_view text, long& value);

}  // namespace masks::diag
