/*
 * Converts single lines of the definition and text files into record fields. Numbers are clamped
 * and texts cut to fit, so an odd line still gives a storable field; only ScanDecimal reports that
 * a line holds no number.
 */
#include "records/ParamDefFields.h"

#include <climits>

#include "platform/text/Text.h"
#include "records/ParamDefConstants.h"

namespace paramdef {

std::int32_t ToInt32(std::string_view line) {
  const long value = platform::text::toLong(line);
  // Where long has 64 bits, a larger number is clamped here instead of losing its high bits in the
  // cast.
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

bool ScanDecimal(std::string_view line, long& value) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) ++i;
  // On false, value keeps what the caller put there.
  if (i >= line.size() || line[i] < '0' || line[i] > '9') return false;
  value = platform::text::toLong(line);
  return true;
}

unsigned char StringLength(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  bool negative = false;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';
  long value = 0;
  for (; i < line.size(); ++i) {
    const char c = line[i];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) break;
    value = value * 16 + digit;
    // Stopping here also keeps a long run of digits from overflowing value.
    if (value > kMaxStringLength) break;  // too long in any case
  }
  // "1F" gives 31, while "-5", "0" and "100" (256) all give 255.
  if (negative || value <= 0 || value > kMaxStringLength) return static_cast<unsigned char>(kMaxStringLength);
  return static_cast<unsigned char>(value);
}

void SignedText(char (&field)[17], std::string_view line) {
  std::size_t in = 0;
  std::size_t out = 0;
  if (!line.empty() && line[0] == '-') {
    // The minus counts towards the 16 characters; "-  12.5" becomes "-12.5".
    field[out++] = '-';
    in = 1;
  }
  while (in < line.size() && line[in] == ' ') ++in;
  while (out < kNumberTextChars && in < line.size() && line[in] != '\0') field[out++] = line[in++];
  field[out] = '\0';
}

void FormatNumberText(char (&field)[17], double value, char decimals) {
  // A character that is no digit means no decimal places; '2' turns 3.14159 into "3.14".
  const int places = (decimals >= '0' && decimals <= '9') ? decimals - '0' : 0;
  const std::string text = platform::text::format("%.*f", places, value);
  CopyField(field, text, kNumberTextChars);
}

}  // namespace paramdef
