#include "viewer/core/Real48.h"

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

}  // namespace

double decode(const unsigned char* b) {
  if (b[0] == 0) return 0.0;
  std::uint64_t fraction = 0;
  for (int i = 5; i >= 1; --i) fraction = (fraction << 8) | b[i];
  const std::uint64_t sign = fraction >> kFractionBits;
  fraction &= kFractionMask;
  // Every 6-byte real is a normal double: rebuild its bits directly.
  const std::uint64_t exponent = static_cast<std::uint64_t>(b[0] - kBias + kDoubleBias);
  const std::uint64_t bits = (sign << 63) | (exponent << kDoubleFractionBits) | (fraction << kDroppedBits);
  double value = 0.0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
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
