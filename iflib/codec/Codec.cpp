/*
 * Converts numbers and raw bytes to protocol characters and back, and wraps finished text in a
 * checked frame. When sending, values become text first and framing comes last, because the check
 * characters cover the complete text; when receiving, the check comes before decoding. The
 * decoders mask off the bits they don't need and do not report malformed characters, so corruption
 * has to be caught by checkBlockCheck or by the caller. No state is kept between calls, and the
 * raw-pointer functions rely on the caller for buffer size.
 */
#include "iflib/codec/Codec.h"

#include <bit>
#include <cmath>
#include <limits>

namespace iflib::codec {

namespace {

constexpr std::uint32_t kControllerMax = 0xFFFFFF7Fu;  // largest positive value
constexpr unsigned kTinyExponent = 64;                 // IEEE E <= 64 -> 0
// The largest exponent that still converts is 189, which becomes 189 - 62 = 127 and fills the
// 7-bit field. 190 would give 128 and spill into the sign bit.
constexpr unsigned kHugeExponent = 190;                // IEEE E >= 190 -> max
constexpr unsigned kExponentShift = 62;                // IEEE E - 62 = excess-64

// Reverses nibbleChar, so ':' (0x3A) gives 10. Ordinary hex letters do not work here: 'A' (0x41)
// gives 1.
std::uint8_t lowNibble(char c) { return static_cast<std::uint8_t>(c) & 0x0F; }

}  // namespace

std::uint8_t xorOf(std::span<const std::uint8_t> bytes) {
  std::uint8_t x = 0;
  for (std::uint8_t b : bytes) x ^= b;
  return x;
}

std::size_t buildTelegram(std::string_view text, std::uint8_t* dest) {
  // Starts with both frame bytes already folded in (0x02 ^ 0x03 = 0x01), so the loop only has to
  // add the text. For "A" (0x41) x ends as 0x40 and the check characters are '4' and '0'.
  std::uint8_t x = kStx ^ kEtx;
  dest[0] = kStx;
  for (std::size_t i = 0; i < text.size(); ++i) {
    dest[1 + i] = static_cast<std::uint8_t>(text[i]);
    x ^= dest[1 + i];
  }
  std::size_t pos = 1 + text.size();
  dest[pos++] = kEtx;
  dest[pos++] = static_cast<std::uint8_t>(0x30 | (x >> 4));
  dest[pos++] = static_cast<std::uint8_t>(0x30 | (x & 0x0F));
  return pos;
}

std::string frameTelegram(std::string_view text) {
  std::string out(text.size() + kFrameOverhead, '\0');
  buildTelegram(text, reinterpret_cast<std::uint8_t*>(out.data()));
  return out;
}

int checkBlockCheck(std::span<const std::uint8_t> received) {
  std::size_t stx = 0;
  while (stx < received.size() && received[stx] != kStx) ++stx;
  std::size_t etx = stx;
  while (etx < received.size() && received[etx] != kEtx) ++etx;
  // Also catches a missing STX or ETX, since etx then equals the size. It must stay ahead of
  // subspan, which needs a valid range.
  if (etx + 2 >= received.size()) return kBlockCheckFailed;
  const std::uint8_t x = xorOf(received.subspan(stx, etx - stx + 1));
  // The cast drops the upper half of the first check character: 0x34 << 4 is 0x340, which becomes
  // 0x40.
  const auto sent = static_cast<std::uint8_t>((received[etx + 1] << 4) | (received[etx + 2] & 0x0F));
  return sent == x ? 0 : kBlockCheckFailed;
}

void nibbleHexEncode(const std::uint8_t* bytes, std::size_t count, char* dest) {
  for (std::size_t i = 0; i < count; ++i) {
    dest[2 * i] = nibbleChar(bytes[i] >> 4);
    dest[2 * i + 1] = nibbleChar(bytes[i]);
  }
  dest[2 * count] = '\0';
}

void appendNibbleHex(std::span<const std::uint8_t> bytes, std::string& out) {
  for (std::uint8_t b : bytes) {
    out.push_back(nibbleChar(b >> 4));
    out.push_back(nibbleChar(b));
  }
}

void appendNibbleNumber(std::uint32_t value, std::size_t bytes, std::string& out) {
  // Testing before decrementing lets the unsigned index reach 0 without wrapping. Value 0x1234
  // with 2 bytes gives "1234"; higher bytes of value are dropped silently.
  for (std::size_t i = bytes; i-- > 0;) {
    const auto b = static_cast<std::uint8_t>(value >> (8 * i));
    out.push_back(nibbleChar(b >> 4));
    out.push_back(nibbleChar(b));
  }
}

std::size_t nibbleHexDecode(std::string_view text, std::size_t start, std::uint8_t* dest, std::size_t count) {
  std::size_t n = 0;
  // Requires both characters of a pair to be present, so an odd last character is ignored.
  for (; n < count && start + 2 * n + 1 < text.size(); ++n) {
    const std::size_t p = start + 2 * n;
    dest[n] = static_cast<std::uint8_t>((lowNibble(text[p]) << 4) | lowNibble(text[p + 1]));
  }
  return n;
}

std::size_t nibbleHexDecodeReversed(std::string_view text, std::size_t start, std::uint8_t* dest,
                                    std::size_t count) {
  std::size_t n = 0;
  for (; n < count && start + 2 * n + 1 < text.size(); ++n) {
    const std::size_t p = start + 2 * n;
    // The position depends on count, not on the pairs available. With count 4 and only two pairs,
    // dest[3] and dest[2] are written and the low bytes keep their old contents.
    dest[count - 1 - n] = static_cast<std::uint8_t>((lowNibble(text[p]) << 4) | lowNibble(text[p + 1]));
  }
  return n;
}

std::uint32_t nibbleNumber(std::string_view text, std::size_t start, std::size_t bytes) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < bytes; ++i) {
    const std::size_t p = start + 2 * i;
    std::uint8_t b = 0;
    if (p + 1 < text.size())
      b = static_cast<std::uint8_t>((lowNibble(text[p]) << 4) | lowNibble(text[p + 1]));
    // A missing pair still shifts the value, so pairs already read keep their place: "12" read as
    // 2 bytes gives 0x1200, not 0x12.
    v = (v << 8) | b;
  }
  return v;
}

void armourEncode(std::span<const std::uint8_t> bytes, std::string& out) {
  for (std::size_t g = 0; g < bytes.size(); g += 7) {
    unsigned high = 0;
    for (std::size_t i = 0; i < 7; ++i) {
      const std::uint8_t b = g + i < bytes.size() ? bytes[g + i] : 0;
      // Setting bit 7 keeps payload bytes from looking like control characters: 0x03 travels as
      // 0x83 and cannot be taken for ETX.
      out.push_back(static_cast<char>(b | 0x80));
      // Collects the lost top bits, with the group's first byte at bit 6 and its seventh at bit 0.
      // A group of 0x81 and six zeros sends 0x81, six times 0x80, then 0xC0.
      high |= static_cast<unsigned>(b >> 7) << (6 - i);
    }
    out.push_back(static_cast<char>(0x80 | high));
  }
}

std::size_t armourDecode(std::string_view text, std::uint8_t* dest) {
  const std::size_t groups = text.size() / 8;
  for (std::size_t g = 0; g < groups; ++g) {
    const auto high = static_cast<std::uint8_t>(text[8 * g + 7]);
    for (std::size_t i = 0; i < 7; ++i) {
      const auto c = static_cast<std::uint8_t>(text[8 * g + i]);
      // Must mirror the bit order of armourEncode. Padding zeros are decoded like data, so the
      // caller has to know the real payload length.
      const unsigned top = (high >> (6 - i)) & 1u;
      dest[7 * g + i] = static_cast<std::uint8_t>((c & 0x7F) | (top << 7));
    }
  }
  return groups * 7;
}

std::uint32_t floatToController(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const unsigned e = (bits >> 23) & 0xFF;
  if (e <= kTinyExponent) return 0;
  if (e >= kHugeExponent) return kControllerMax;
  const std::uint32_t mantissa = (bits & 0x007FFFFFu) | 0x00800000u;
  const std::uint32_t sign = (bits >> 31) << 7;
  // The leading 1 that IEEE leaves implicit is stored explicitly in bit 31, the sign goes to bit 7
  // and the exponent to bits 0 to 6. 1.0f has e = 127 and gives 0x80000041; -1.0f gives
  // 0x800000C1.
  return (mantissa << 8) | sign | (e - kExponentShift);
}

float controllerToFloat(std::uint32_t value) {
  if (value == 0) return 0.0f;
  const std::uint32_t sign = (value >> 7) & 1u;
  const std::uint32_t e = (value & 0x7F) + kExponentShift;
  // Drops the explicit leading 1, which IEEE implies again. The exponent reaches at most 127 + 62
  // = 189, so the result is never infinity or NaN.
  const std::uint32_t fraction = (value >> 8) & 0x007FFFFFu;
  return std::bit_cast<float>((sign << 31) | (e << 23) | fraction);
}

void floatToController(const float* values, std::uint32_t* dest, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) dest[i] = floatToController(values[i]);
}

void controllerToFloat(const std::uint32_t* values, float* dest, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) dest[i] = controllerToFloat(values[i]);
}

std::int64_t roundHalfAway(double x) {
  // NaN would fail both limit comparisons below and reach the integer cast, which is undefined for
  // it.
  if (std::isnan(x)) return 0;
  const double r = x >= 0 ? x + 0.5 : x - 0.5;
  constexpr double kLimit = 9223372036854775807.0;  // 2^63
  // The literal rounds to 2^63 as a double, one more than int64 can hold, so equality has to
  // saturate too.
  if (r >= kLimit) return std::numeric_limits<std::int64_t>::max();
  if (r <= -kLimit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(r);
}

void putBigEndian(std::uint32_t value, std::size_t bytes, std::uint8_t* dest) {
  for (std::size_t i = 0; i < bytes; ++i) dest[i] = static_cast<std::uint8_t>(value >> (8 * (bytes - 1 - i)));
}

std::uint32_t getBigEndian(const std::uint8_t* src, std::size_t bytes) {
  std::uint32_t v = 0;
  // Only the last four bytes survive in v if bytes is larger than 4.
  for (std::size_t i = 0; i < bytes; ++i) v = (v << 8) | src[i];
  return v;
}

}  // namespace iflib::codec
