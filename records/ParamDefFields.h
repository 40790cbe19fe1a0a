#pragma once
// Field conversions of the definition and language text files.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace paramdef {

// Copies at most maxChars bytes of line, up to a zero byte, into a field of
// N bytes and terminates it.
template <std::size_t N>
void CopyField(char (&field)[N], std::string_view line, std::size_t maxChars) {
  static_assert(N > 0);
  std::size_t n = 0;
  const std::size_t limit = maxChars < N - 1 ? maxChars : N - 1;
  while (n < limit && n < line.size() && line[n] != '\0') {
    field[n] = line[n];
    ++n;
  }
  field[n] = '\0';
}

// The first byte of the line; zero for an empty line.
inline char FirstChar(std::string_view line) { return line.empty() ? '\0' : line[0]; }

// A decimal number the C-library way (leading digits), kept in 32 bits.
std::int32_t ToInt32(std::string_view line);
// Like ToInt32, but false when the line holds no number at all.
bool ScanDecimal(std::string_view line, long& value);
// The maximum length of a string parameter: the line read as hexadecimal; a
// value <= 0 or > 255 (or no number) gives 255.
unsigned char StringLength(std::string_view line);
// Limit and value texts: a leading minus is kept, blanks after it (or at the
// start) are skipped, then at most 16 characters in all.
void SignedText(char (&field)[17], std::string_view line);
// "%.*lf" with the record's decimals character, cut to a 16-character field.
void FormatNumberText(char (&field)[17], double value, char decimals);

}  // namespace paramdef
