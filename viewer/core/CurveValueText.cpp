/*
 * Turns numbers into the short texts the viewer shows. A display format's first two letters choose
 * between fixed decimals and a 64-bit integer text, and whatever cannot be shown that way falls
 * back to two decimals. The legend cells share the rounding to a 64-bit integer but stay empty
 * where it fails.
 */
#include "viewer/core/CurveValueText.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/text/Text.h"
#include "viewer/core/FormulaMath.h"
#include "viewer/core/LegendLayout.h"
#include "viewer/core/ViewerConstants.h"

namespace viewer {
namespace {

using platform::text::format;

// The nearest integer, ties to the even one; none beyond 64 bits (and for NaN).
std::optional<std::int64_t> nearestInt64(double value) {
  const double r = formula::roundHalfEven(value);
  // The negated test also catches NaN, whose comparisons are false; casting such a value to an
  // integer would be undefined.
  if (!(r >= -kTwoTo63 && r < kTwoTo63)) return std::nullopt;
  return static_cast<std::int64_t>(r);
}

std::string hexText(std::int64_t v) {
  // Padded with blanks to eight digits, not cut: 255 gives six blanks and "FFh", while -1 gives
  // sixteen F digits.
  return format("%8llXh", static_cast<unsigned long long>(static_cast<std::uint64_t>(v)));
}

// Width and decimals of an "EF" format ("EF10.3", "EF10", "EF.2", "EF");
// none for anything else.
bool parseFixed(std::string_view digits, int& width, int& decimals) {
  width = 0;
  // Stays 2 when no point follows the width, so "EF10" shows two decimals; "EF10.3" gives width 10
  // and 3 decimals.
  decimals = 2;
  std::size_t i = 0;
  for (; i < digits.size() && digits[i] >= '0' && digits[i] <= '9'; ++i) {
    width = width * 10 + (digits[i] - '0');
    if (width > kMaxFormatWidth) return false;
  }
  if (i == digits.size()) return true;
  // A point needs at least one digit after it, so "EF10." is refused and the caller uses the
  // default text.
  if (digits[i] != '.' || i + 1 == digits.size()) return false;
  decimals = 0;
  for (++i; i < digits.size(); ++i) {
    if (digits[i] < '0' || digits[i] > '9') return false;
    decimals = decimals * 10 + (digits[i] - '0');
    if (decimals > kMaxFormatDecimals) return false;
  }
  return true;
}

std::optional<std::string> integerText(std::string_view code, double value) {
  const auto v = nearestInt64(value);
  if (!v) return std::nullopt;
  if (code == "AB" || code == "BM" || code == "EH") return hexText(*v);
  if (code == "AW" || code == "ED") return format("%lld", static_cast<long long>(*v));
  // Negative values wrap round to the upper half of the unsigned range: -1 shows as
  // 18446744073709551615.
  return format("%llu", static_cast<unsigned long long>(static_cast<std::uint64_t>(*v)));
}

}  // namespace

std::string FormatDefaultFloat(double value) { return format("%.2f", value); }

std::string FormatCurveValue(std::string_view displayFormat, double value) {
  const std::string_view code = displayFormat.substr(0, 2);
  if (code == "EF") {
    int width = 0;
    int decimals = 0;
    if (parseFixed(displayFormat.substr(2), width, decimals)) return format("%*.*f", width, decimals, value);
    return FormatDefaultFloat(value);
  }
  // The letters are compared as they stand, so a lower-case code ends in the default text.
  for (const char* c : {"AB", "AW", "BB", "BM", "ED", "EH", "EU"}) {
    if (code != c) continue;
    return integerText(code, value).value_or(FormatDefaultFloat(value));
  }
  return FormatDefaultFloat(value);
}

std::string TriggerCaption(double triggerzeitMs) {
  return "Trigger " + FormatDefaultFloat(triggerzeitMs) + "ms";
}

std::string LegendCellText(int kind, double value) {
  switch (kind) {
    case kLegendAchse:
    case kLegendAdresse: {
      const auto v = nearestInt64(value);
      return v ? format("%lld", static_cast<long long>(*v)) : std::string();
    }
    case kLegendFaktor:
      return format("%.6g", 1.0 / value);
    case kLegendOffset:
      // printf writes no plus sign by itself; 1.5 gives "+1.500", 0 gives "0.000".
      return format(value > 0.0 ? "+%.3f" : "%.3f", value);
    default:
      return {};
  }
}

}  // namespace viewer
