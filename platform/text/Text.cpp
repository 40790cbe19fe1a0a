/*
 * Reads and writes numbers independently of the process locale, copies and trims byte strings, and
 * compares them with ASCII-only case folding. The integer readers work on views without a
 * terminator and share their steps: skip blanks, take a sign, gather digits into an unsigned
 * magnitude, clamp it into long. The 32-bit hex reader parts from them after the sign, because it
 * wraps instead of saturating. Floating-point reading and printf formatting go through one cached
 * "C" locale.
 */
#include "platform/text/Text.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace platform::text {
namespace {

// The "C" locale, made once; numbers are read and written through it so a
// German desktop never turns "." into ",".
locale_t cLocale() {
  // Initialised on first use, which C++ makes thread-safe, and shared from then on, so no caller
  // may free it.
  static const locale_t loc = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

bool isCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // 99 lies above the bases used here (8, 10 and 16), so a single "< base" test rejects both
  // non-digits and digits too large for the base.
  return 99;
}

std::size_t skipSpace(std::string_view s, std::size_t pos) {
  while (pos < s.size() && isCSpace(s[pos])) ++pos;
  return pos;
}

// Optional sign at pos; moves pos past it.
bool readSign(std::string_view s, std::size_t& pos) {
  // The sign is consumed even when no digit follows; a caller that must leave its position alone
  // on failure works on a copy.
  if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) return s[pos++] == '-';
  return false;
}

// Digits of base at pos, saturating at ULONG_MAX as strtoul does. Returns the
// number of digits read.
std::size_t readDigits(std::string_view s, std::size_t& pos, int base, unsigned long& value) {
  std::size_t count = 0;
  value = 0;
  while (pos < s.size() && digitValue(s[pos]) < base) {
    const auto d = static_cast<unsigned long>(digitValue(s[pos]));
    // The division tests for overflow before it can happen. Scaled down to a maximum of 255: value
    // 25 and digit 6 give (255 - 6) / 10 = 24, and 25 > 24 saturates, as 256 would not fit. A
    // saturated value stays so, while the remaining digits are still consumed.
    value = value > (ULONG_MAX - d) / static_cast<unsigned long>(base)
                ? ULONG_MAX
                : value * static_cast<unsigned long>(base) + d;
    ++pos;
    ++count;
  }
  return count;
}

// strtol's clamping of a magnitude with sign into long.
long clampSigned(unsigned long magnitude, bool negative) {
  if (negative) {
    if (magnitude > static_cast<unsigned long>(LONG_MAX) + 1UL) return LONG_MIN;
    // LONG_MAX + 1 is the magnitude of LONG_MIN; it has no positive long to negate, so it is
    // returned directly.
    return magnitude == static_cast<unsigned long>(LONG_MAX) + 1UL ? LONG_MIN : -static_cast<long>(magnitude);
  }
  return magnitude > static_cast<unsigned long>(LONG_MAX) ? LONG_MAX : static_cast<long>(magnitude);
}

bool startsHexPrefix(std::string_view s, std::size_t pos) {
  return pos + 1 < s.size() && s[pos] == '0' && (s[pos + 1] == 'x' || s[pos + 1] == 'X');
}

}  // namespace

long toLong(std::string_view s) {
  std::size_t pos = skipSpace(s, 0);
  const bool negative = readSign(s, pos);
  unsigned long magnitude = 0;
  // The digit count is ignored because the magnitude is 0 when nothing was read.
  readDigits(s, pos, 10, magnitude);
  return clampSigned(magnitude, negative);
}

bool scanNextLong(std::string_view s, std::size_t& pos, long& value) {
  // Reading on a copy keeps pos unchanged on failure. In "12 -7" from 0, the first call gives 12
  // and pos 2, the second -7 and pos 5.
  std::size_t p = skipSpace(s, pos);
  const bool negative = readSign(s, p);
  unsigned long magnitude = 0;
  if (readDigits(s, p, 10, magnitude) == 0) return false;
  value = clampSigned(magnitude, negative);
  pos = p;
  return true;
}

bool scanInt(std::string_view s, long& value) {
  std::size_t pos = skipSpace(s, 0);
  const bool negative = readSign(s, pos);
  int base = 10;
  // The prefix counts only when a hex digit follows. Otherwise "0x" is read as the octal number 0,
  // stopping at the 'x'.
  if (startsHexPrefix(s, pos) && pos + 2 < s.size() && digitValue(s[pos + 2]) < 16) {
    base = 16;
    pos += 2;
  } else if (pos < s.size() && s[pos] == '0') {
    // The leading zero stays in place as a digit, so "0" still reads as 0; "010" gives 8, and "09"
    // gives 0 because 9 ends the octal digits.
    base = 8;
  }
  unsigned long magnitude = 0;
  if (readDigits(s, pos, base, magnitude) == 0) return false;
  value = clampSigned(magnitude, negative);
  return true;
}

bool scanHex32(std::string_view s, std::uint32_t& value) {
  std::size_t pos = skipSpace(s, 0);
  const bool negative = readSign(s, pos);
  if (startsHexPrefix(s, pos) && pos + 2 < s.size() && digitValue(s[pos + 2]) < 16) pos += 2;
  // A 32-bit long takes the low 32 bits of what the digits spell.
  std::uint32_t acc = 0;
  std::size_t count = 0;
  for (; pos < s.size() && digitValue(s[pos]) < 16; ++pos, ++count) {
    // The shift pushes older digits out at the top: "123456789" leaves 0x23456789.
    acc = (acc << 4) | static_cast<std::uint32_t>(digitValue(s[pos]));
  }
  if (count == 0) return false;
  // Unsigned subtraction wraps, so "-1" gives 0xFFFFFFFF.
  value = negative ? static_cast<std::uint32_t>(0U - acc) : acc;
  return true;
}

bool scanDouble(std::string_view s, double& value, std::size_t* used) {
  const std::string copy(s);  // strtod needs a terminated string
  char* end = nullptr;
  const double result = ::strtod_l(copy.c_str(), &end, cLocale());
  const auto taken = static_cast<std::size_t>(end - copy.c_str());
  // used is set on failure too, to 0, whereas value is then left untouched.
  if (used) *used = taken;
  if (taken == 0) return false;
  value = result;
  return true;
}

double toDouble(std::string_view s) {
  double value = 0.0;
  return scanDouble(s, value) ? value : 0.0;
}

std::string format(const char* fmt, ...) {
  // uselocale switches the calling thread only; the previous locale must be put back before
  // returning, or the caller would go on in "C".
  const locale_t previous = ::uselocale(cLocale());
  va_list args;
  va_start(args, fmt);
  va_list again;
  // The measuring pass uses up args, so the writing pass needs its own copy.
  va_copy(again, args);
  const int needed = std::vsnprintf(nullptr, 0, fmt, args);
  va_end(args);
  std::string out;
  // A negative result is a formatting error and gives an empty string, as does an empty output.
  if (needed > 0) {
    // vsnprintf also writes a terminator, so one byte more is reserved and cut off again
    // afterwards.
    out.resize(static_cast<std::size_t>(needed) + 1);
    std::vsnprintf(out.data(), out.size(), fmt, again);
    out.resize(static_cast<std::size_t>(needed));
  }
  va_end(again);
  ::uselocale(previous);
  return out;
}

std::size_t copyBounded(char* dst, std::size_t cap, std::string_view src) {
  if (dst == nullptr || cap == 0) return 0;
  // cap is at least 1 here, so cap - 1 cannot wrap; the byte held back is for the terminator.
  const std::size_t n = src.size() < cap - 1 ? src.size() : cap - 1;
  std::memcpy(dst, src.data(), n);
  dst[n] = '\0';
  return n;
}

// The limit counts bytes, so a multi-byte UTF-8 character may be split. A shorter text is returned
// whole.
std::string cut(std::string_view s, std::size_t maxBytes) { return std::string(s.substr(0, maxBytes)); }

void BlanksToUnderscores(std::string& text) { std::replace(text.begin(), text.end(), ' ', '_'); }

namespace {
// Bytes from 0x80 up are left alone, so accented letters match only in the same case.
char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  }
  return true;
}

bool lessNoCase(std::string_view a, std::string_view b) {
  // Bytes compare unsigned, as std::string does.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(lowerAscii(x)) < static_cast<unsigned char>(lowerAscii(y));
  });
}

std::string toUpperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = upperAscii(c);
  return out;
}

std::string toLowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = lowerAscii(c);
  return out;
}

std::string_view trim(std::string_view s) {
  // Narrower than isCSpace: vertical tab and form feed stay. The result points into the caller's
  // text and lives no longer than it; an all-blank text gives an empty view.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace platform::text
