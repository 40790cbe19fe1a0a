#pragma once
// The default curve colours (0x00BBGGRR): the light palette for paper and
// white screens, the dark one for black screens.

#include <array>
#include <cstdint>

namespace viewer {

inline constexpr std::array<std::uint32_t, 15> kLightPalette{
    0x0000FF, 0xFF0000, 0x008000, 0x800080, 0x000080, 0x808000, 0x800000, 0x008080,
    0x0080FF, 0xFF00FF, 0x808080, 0x000000, 0x00FF00, 0xFFFF00, 0x00FFFF};
inline constexpr std::array<std::uint32_t, 14> kDarkPalette{0x0000FF, 0x00FF00, 0x00FFFF, 0xFFFF00, 0xFF00FF,
                                                            0x0080FF, 0xC0C0C0, 0xFF0000, 0x808000, 0x800000,
                                                            0x800080, 0x008000, 0x008080, 0x000080};

// The palette colour of curve number n (n >= 0).
inline std::uint32_t DefaultCurveColour(int n, bool light) {
  const auto i = static_cast<std::size_t>(n < 0 ? 0 : n);
  return light ? kLightPalette[i % kLightPalette.size()] : kDarkPalette[i % kDarkPalette.size()];
}

}  // namespace viewer
