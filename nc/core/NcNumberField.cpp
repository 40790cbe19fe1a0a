/*
 * Parses the number formats of statement patterns and matches numbers in a line against them.
 * parseNumberFormat fills a NumberFormat, whose digit count lets matchNumber choose between a
 * number of free length and a field of fixed width. Both ways end in the same range check, and
 * both move pos even when they fail, so a caller that needs the old position has to keep it.
 */
#include "nc/core/NcNumberField.h"

#include <string>

#include "nc/core/NcConstants.h"
#include "platform/text/Text.h"
#include "nc/core/NcCharClasses.h"

namespace nc {

namespace text = platform::text;

namespace {

std::size_t skipDigits(std::string_view s, std::size_t p) {
  while (p < s.size() && isDigit(s[p])) ++p;
  return p;
}

// Whole numbers of up to this many digits are exact in a double.
constexpr std::size_t kExactDigits = 15;

bool inRange(std::string_view written, const NumberFormat& f) {
  const bool negative = !written.empty() && written[0] == '-';
  const std::string_view digits = written.substr(negative ? 1 : 0);
  if (digits.size() <= kExactDigits && digits.find_first_not_of("0123456789") == std::string_view::npos) {
    double whole = 0;
    for (char c : digits) whole = whole * 10 + (c - '0');
    const double value = negative ? -whole : whole;
    return value >= f.minimum && value <= f.maximum;
  }
  std::string number(written);
  // Both separators are allowed in the line, but the conversion is given a '.'.
  for (char& c : number) c = c == ',' ? '.' : c;
  const double value = text::toDouble(number);
  return value >= f.minimum && value <= f.maximum;
}

bool matchFree(std::string_view s, std::size_t& pos, const NumberFormat& f) {
  std::size_t p = pos;
  while (p < s.size() && (s[p] == ' ' || s[p] == '\t')) ++p;
  const std::size_t start = p;
  if (p < s.size() && s[p] == '-') ++p;
  const std::size_t intStart = p;
  p = skipDigits(s, p);
  std::size_t digitCount = p - intStart;
  // Digits on either side of the separator are enough: "5." and ",5" match, while "." alone has a
  // digitCount of 0 and fails. For an 'l' format the number ends in front of the separator, which
  // stays for the caller.
  if (f.type == 'r' && p < s.size() && (s[p] == '.' || s[p] == ',')) {
    const std::size_t fraction = p + 1;
    p = skipDigits(s, fraction);
    digitCount += p - fraction;
  }
  // The length limit for 'l' counts from the old pos, so skipped blanks and the '-' use it up too.
  const bool ok = digitCount > 0 && (f.type != 'l' || p - pos <= kFreeIntegerChars) &&
                  inRange(s.substr(start, p - start), f);
  pos = p;
  return ok;
}

bool matchCounted(std::string_view s, std::size_t& pos, const NumberFormat& f) {
  const auto count = static_cast<std::size_t>(f.digits);
  // The subtraction cannot wrap, because matchNumber has already refused a pos behind the end.
  if (s.size() - pos < count) {
    pos = s.size();
    return false;
  }
  std::size_t p = pos;
  if (s[p] == '-') ++p;
  const std::size_t digitsStart = p;
  while (p < pos + count && isDigit(s[p])) ++p;
  // With a count of 3, "-12" and "012" match, and "1234" gives up "123" and leaves the '4'. The
  // test against digitsStart refuses a lone '-' when the count is 1.
  const bool ok = p == pos + count && p > digitsStart && inRange(s.substr(pos, count), f);
  pos = p;
  return ok;
}

}  // namespace

bool parseNumberFormat(std::string_view format, NumberFormat& out) {
  if (format.size() < 2 || (format[0] != 'l' && format[0] != 'r') || format[1] != ' ') return false;
  NumberFormat f;
  f.type = format[0];
  std::size_t used = 0;
  std::string_view rest = format.substr(2);
  if (!text::scanDouble(rest, f.minimum, &used)) return false;
  rest.remove_prefix(used);
  if (!text::scanDouble(rest, f.maximum, &used)) return false;
  rest.remove_prefix(used);
  std::size_t pos = 0;
  // A negative count is refused because matchCounted casts it to an unsigned size. out is written
  // only after this last test, so it stays unchanged on failure.
  if (!text::scanNextLong(rest, pos, f.digits) || f.digits < 0) return false;
  out = f;
  return true;
}

bool matchNumber(std::string_view text, std::size_t& pos, const NumberFormat& format) {
  if (pos > text.size()) return false;
  return format.digits == 0 ? matchFree(text, pos, format) : matchCounted(text, pos, format);
}

}  // namespace nc
