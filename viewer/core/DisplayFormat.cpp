/*
 * Splits a display format into a mode, a byte count and a shift, then applies them to values by
 * way of their 64-bit integer part. A format that is not recognised leaves values unchanged.
 */
#include "viewer/core/DisplayFormat.h"
#include "viewer/core/ViewerConstants.h"

#include <cmath>

namespace viewer {
namespace {

// Shifting a 64-bit value by 64 or more is undefined, so parseShift stops here and apply treats it
// as nothing left.
constexpr int kMaxShift = 64;

// Digits after the ',' that follows the size character; 0 when absent.
int parseShift(std::string_view format) {
  if (format.size() < 5 || format[3] != ',') return 0;
  int n = 0;
  for (char c : format.substr(4)) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
    if (n >= kMaxShift) return kMaxShift;
  }
  return n;
}

}  // namespace

DisplayFormat DisplayFormat::parse(std::string_view format) {
  DisplayFormat f;
  const std::string_view code = format.substr(0, 2);
  if (code == "AB" || code == "AW") {
    f.mode_ = Mode::IntegerPart;
    return f;
  }
  if (code == "BB") {
    f.mode_ = Mode::Bit;
    return f;
  }
  const bool isUnsigned = code == "BM" || code == "EH" || code == "EU";
  // The integer formats need a size digit: "EU" or "EU3" leaves values unchanged, "EU2" keeps two
  // bytes.
  if (!isUnsigned && code != "ED") return f;
  const char size = format.size() > 2 ? format[2] : '\0';
  if (size != '1' && size != '2' && size != '4') return f;
  f.mode_ = isUnsigned ? Mode::Unsigned : Mode::Signed;
  f.bytes_ = size - '0';
  f.shift_ = parseShift(format);
  return f;
}

double DisplayFormat::apply(double x, int bitNummer) const {
  if (mode_ == Mode::Unchanged) return x;
  const double t = std::trunc(x);
  if (!(t >= -kTwoTo63 && t < kTwoTo63)) return x;
  const auto bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(t));
  switch (mode_) {
    case Mode::IntegerPart:
      return t;
    case Mode::Bit:
      // The bit comes from the caller, not from the format's own list; a number outside 0 to 63
      // reads as 0.
      if (bitNummer < 0 || bitNummer >= kMaxShift) return 0.0;
      return static_cast<double>((bits >> bitNummer) & 1u);
    default:
      break;
  }
  // The shift fills with zeros, also for negative values. "EU1,4" turns 5000 into 312 and keeps
  // the low byte, 56.
  const std::uint64_t shifted = shift_ >= kMaxShift ? 0 : bits >> shift_;
  if (mode_ == Mode::Unsigned) {
    if (bytes_ == 1) return static_cast<std::uint8_t>(shifted);
    if (bytes_ == 2) return static_cast<std::uint16_t>(shifted);
    return static_cast<std::uint32_t>(shifted);
  }
  // The narrow signed type brings the sign back: 200 as "ED1" becomes -56.
  if (bytes_ == 1) return static_cast<std::int8_t>(static_cast<std::uint8_t>(shifted));
  if (bytes_ == 2) return static_cast<std::int16_t>(static_cast<std::uint16_t>(shifted));
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(shifted));
}

}  // namespace viewer
