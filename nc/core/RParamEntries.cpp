/*
 * Converts between what the user types and what a definition record stores. The readers trim
 * blanks and set their output only on success, so a refused entry leaves the caller's number
 * alone. Numbers are cut toward zero and printed in separate steps, and the range parser yields a
 * small value that decides which new numbers are allowed and how they are named.
 */
#include "nc/core/RParamEntries.h"

#include <cmath>
#include <limits>

#include "nc/core/RParamDefConstants.h"
#include "platform/text/Text.h"

namespace nc {

namespace text = platform::text;

bool ReadWholeNumber(std::string_view s, long& value) {
  s = text::trim(s);
  std::size_t i = 0;
  const bool negative = !s.empty() && s[0] == '-';
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) ++i;
  if (i == s.size()) return false;
  long long v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
    if (v > std::numeric_limits<long>::max()) return false;
  }
  value = static_cast<long>(negative ? -v : v);
  return true;
}

bool ReadRealNumber(std::string_view s, double& value) {
  s = text::trim(s);
  std::size_t used = 0;
  double v = 0;
  if (s.empty() || !text::scanDouble(s, v, &used) || used != s.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

int DecimalsOf(char decimals) {
  return decimals >= '0' && decimals <= '0' + rparam::kMaxDecimals ? decimals - '0' : 0;
}

double CutToDecimals(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  double scaled = value * scale;
  const double nearest = std::round(scaled);
  // 1.15 * 100 comes out just below 115; the difference is far inside the tolerance, so it becomes
  // 115 and yields 1.15. A product of 234.56 is too far from 235 and is truncated to 234.
  if (std::fabs(scaled - nearest) <= rparam::kCutTolerance * std::max(1.0, std::fabs(scaled)))
    scaled = nearest;
  // Adding zero turns a negative value cut to zero into 0, which prints without a sign.
  return std::trunc(scaled) / scale + 0.0;
}

std::string PrintNumber(double value, char decimals) {
  return text::format("%.*f", DecimalsOf(decimals), value);
}

char WidthCharacter(std::size_t length) {
  // Length 12 gives 'A' + 2, which is 'C'.
  return length < 10 ? static_cast<char>('0' + length) : static_cast<char>('A' + (length - 10));
}

RParamNumberRange RParamNumberRange::Parse(const std::string& t) {
  RParamNumberRange r;
  const std::size_t marker = t.find(rparam::kRangeMarker);
  if (marker == std::string::npos) return r;
  r.marked = true;
  r.prefix = t.substr(0, marker);
  const std::string numbers = t.substr(marker + std::string(rparam::kRangeMarker).size());
  std::size_t pos = 0;
  long smallest = 0, largest = 0;
  // The marker and prefix are already set here, so NameFor still uses the prefix when the numbers
  // do not read, while valid stays false and Contains refuses every number.
  if (!text::scanNextLong(numbers, pos, smallest) || !text::scanNextLong(numbers, pos, largest) ||
      smallest > largest)
    return r;
  r.smallest = smallest;
  r.largest = largest;
  r.valid = true;
  return r;
}

std::string RParamNumberRange::NameFor(long number) const {
  return (marked ? prefix : std::string(rparam::kDefaultPrefix)) + std::to_string(number);
}

}  // namespace nc
