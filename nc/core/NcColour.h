#pragma once
// Colour values of "nc.ini": up to three parts "red,green,blue", each decimal
// or "0x" hexadecimal, missing parts 0, each part cut to 8 bits; kept as
// red + 256 green + 65536 blue.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nc {

using NcColour = std::uint32_t;

inline constexpr NcColour makeColour(unsigned red, unsigned green, unsigned blue) {
  return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}

// nullopt for an empty text or a part that holds no number, so that the
// caller keeps its default.
std::optional<NcColour> parseColour(std::string_view text);
// "red,green,blue" in decimal.
std::string formatColour(NcColour colour);

}  // namespace nc
