/*
 * Turns binary bytes, integers and floating-point values into the forms they travel in, and back.
 * Armour keeps every character's top bit set by moving the real top bits of seven bytes into an
 * eighth character.
 */
#include "tools/kvxsim/SimPayload.h"

#include <cmath>

namespace tools::kvxsim {

std::string armour(std::string bytes) {
  while (bytes.size() % 7 != 0) bytes += '\0';
  std::string out;
  for (std::size_t g = 0; g < bytes.size(); g += 7) {
    // The first byte's top bit ends up in bit 6: 0x81 and six zeros give 0x81, six times 0x80,
    // then 0xC0.
    unsigned tops = 0;
    for (std::size_t i = 0; i < 7; ++i) {
      const auto b = static_cast<unsigned char>(bytes[g + i]);
      out += static_cast<char>(b | 0x80);
      tops = (tops << 1) | (b >> 7);
    }
    out += static_cast<char>(0x80 | tops);
  }
  return out;
}

// Padding zeros stay in the result, and an incomplete last group is ignored.
std::string unarmour(std::string_view text) {
  std::string out;
  for (std::size_t g = 0; g + 8 <= text.size(); g += 8) {
    const auto tops = static_cast<unsigned char>(text[g + 7]);
    for (std::size_t i = 0; i < 7; ++i) {
      const unsigned low = static_cast<unsigned char>(text[g + i]) & 0x7F;
      const unsigned top = (tops >> (6 - i)) & 1;
      out += static_cast<char>(low | (top << 7));
    }
  }
  return out;
}

bool isWholeArmour(std::string_view text) {
  if (text.size() % 8 != 0) return false;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0x80) == 0) return false;
  }
  return true;
}

// Appends the low `bytes` bytes, at most 4, highest first: 0x1234 in 2 bytes gives 12 34.
void putBe(std::string& out, std::uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t getBe(std::string_view data, std::size_t pos, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) {
    const std::size_t at = pos + static_cast<std::size_t>(i);
    v = (v << 8) | (at < data.size() ? static_cast<unsigned char>(data[at]) : 0u);
  }
  return v;
}

std::uint32_t toControllerFloat(double value) {
  if (value == 0.0 || std::isnan(value)) return 0;
  int e = 0;
  // 1.0 splits into 0.5 and e = 1, so the exponent is 65 and the result 0x80000041; -1.0 gives
  // 0x800000C1.
  const double m = std::frexp(std::fabs(value), &e);  // m in [0.5, 1)
  const int exponent = e + 64;
  // Magnitudes too small for the exponent become 0, too large ones the largest value.
  if (exponent <= 0) return 0;
  if (exponent > 127) return 0xFFFFFF7Fu;
  const auto mantissa = static_cast<std::uint32_t>(m * 16777216.0) & 0xFFFFFFu;
  return (mantissa << 8) | (value < 0 ? 0x80u : 0u) | static_cast<std::uint32_t>(exponent);
}

double fromControllerFloat(std::uint32_t raw) {
  if (raw == 0) return 0.0;
  const double mantissa = (raw >> 8) / 16777216.0;
  const double v = std::ldexp(mantissa, static_cast<int>(raw & 0x7F) - 64);
  return (raw & 0x80) ? -v : v;
}

}  // namespace tools::kvxsim
