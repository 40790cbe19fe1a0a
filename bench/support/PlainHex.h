#pragma once
// The value of each hex digit by one table lookup (0 for any other byte),
// for the floors of the benchmarks that decode hex text.

#include <array>
#include <cstdint>

namespace bench::support {

inline constexpr char kHexDigits[] = "0123456789ABCDEF";

inline constexpr std::array<std::uint8_t, 256> kHexValues = [] {
  std::array<std::uint8_t, 256> v{};
  for (int d = 0; d < 16; ++d) v[static_cast<unsigned char>(kHexDigits[d])] = static_cast<std::uint8_t>(d);
  return v;
}();

// The byte of the two hex digits at p.
inline std::uint8_t hexByte(const char* p) {
  return static_cast<std::uint8_t>(kHexValues[static_cast<unsigned char>(p[0])] << 4 |
                                   kHexValues[static_cast<unsigned char>(p[1])]);
}

}  // namespace bench::support
