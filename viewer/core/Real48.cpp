#include "viewer/core/Real48.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace viewer::real48 {
namespace {

constexpr int kBias = 129;
constexpr int kDoubleBias = 1023;
constexpr int kFractionBits = 39;
constexpr int kDoubleFractionBits = 52;
constexpr int kDroppedBits = kDoubleFractionBits - kFractionBits;
constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << kFractionBits) - 1;

// The double of a 6-byte real whose bytes 0 to 5 are the low 48 bits of
// raw, byte 0 lowest.
inline double fromRaw(std::uint64_t raw) {
  const std::uint64_t exponentByte = raw & 0xFF;
  const std::uint64_t sign = (raw >> (8 + kFractionBits)) & 1u;
  const std::uint64_t fraction = (raw >> 8) & kFractionMask;
  // Every 6-byte real is a normal double: rebuild its bits directly.
  const std::uint64_t exponent = exponentByte - kBias + kDoubleBias;
  const std::uint64_t bits = (sign << 63) | (exponent << kDoubleFractionBits) | (fraction << kDroppedBits);
  double value = 0.0;
  std::memcpy(&value, &bits, sizeof value);
  return exponentByte == 0 ? 0.0 : value;
}

inline std::uint64_t rawOf(const unsigned char* b) {
  std::uint64_t raw = 0;
  for (int i = 5; i >= 0; --i) raw = (raw << 8) | b[i];
  return raw;
}

}  // namespace

double decode(const unsigned char* b) { return fromRaw(rawOf(b)); }

void decodeMany(const unsigned char* b, std::size_t count, double* out) {
  if (count == 0) return;
  // Eight bytes a load where the bytes after the value belong to the next
  // one; the last value is read byte by byte.
  if constexpr (std::endian::native == std::endian::little) {
    for (std::size_t i = 0; i + 1 < count; ++i) {
      std::uint64_t raw = 0;
      std::memcpy(&raw, b + i * 6, sizeof raw);
      out[i] = fromRaw(raw);
    }
  } else {
    for (std::size_t i = 0; i + 1 < count; ++i) out[i] = fromRaw(rawOf(b + i * 6));
  }
  out[count - 1] = fromRaw(rawOf(b + (count - 1) * 6));
}

bool encode(double value, unsigned char* b) {
  if (!std::isfinite(value)) return false;
  if (value == 0.0) {
    std::memset(b, 0, 6);
    return true;
  }
  int e2 = 0;
  const double m = std::frexp(std::fabs(value), &e2);  // m in [0.5, 1)
  // 1.fraction x 2^(e2-1); the fraction rounded to 39 bits, ties to even.
  const auto full = static_cast<std::uint64_t>(std::ldexp(m, kDoubleFractionBits + 1));  // 53 bits
  std::uint64_t kept = full >> kDroppedBits;
  const std::uint64_t rest = full & ((std::uint64_t{1} << kDroppedBits) - 1);
  const std::uint64_t half = std::uint64_t{1} << (kDroppedBits - 1);
  if (rest > half || (rest == half && (kept & 1u))) ++kept;
  int exponent = e2 - 1 + kBias;
  if (kept >> (kFractionBits + 1)) {  // rounded up to the next power of two
    kept >>= 1;
    ++exponent;
  }
  if (exponent > 255) return false;
  if (exponent < 1) {
    std::memset(b, 0, 6);
    return true;
  }
  std::uint64_t fraction = kept & kFractionMask;
  if (value < 0) fraction |= std::uint64_t{1} << kFractionBits;
  b[0] = static_cast<unsigned char>(exponent);
  for (int i = 1; i <= 5; ++i) {
    b[i] = static_cast<unsigned char>(fraction & 0xFF);
    fraction >>= 8;
  }
  return true;
}

}  // namespace viewer::real48
