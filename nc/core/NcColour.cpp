/*
 * Converts colours between the text form of the settings file and a packed number. parseColour
 * splits the text at the commas and has parsePart read each piece, giving up on the whole colour
 * if one piece is unreadable.
 */
#include "nc/core/NcColour.h"

#include <cstddef>

#include "platform/text/Text.h"

namespace nc {

namespace text = platform::text;

namespace {

std::optional<long> parsePart(std::string_view part) {
  const std::string_view trimmed = text::trim(part);
  if (trimmed.size() >= 2 && trimmed[0] == '0' && (trimmed[1] == 'x' || trimmed[1] == 'X')) {
    std::uint32_t hex = 0;
    // "0x" without a digit is no number.
    if (trimmed.size() == 2 || !text::scanHex32(trimmed, hex)) return std::nullopt;
    return static_cast<long>(hex);
  }
  std::size_t pos = 0;
  long value = 0;
  if (!text::scanNextLong(trimmed, pos, value)) return std::nullopt;
  return value;
}

}  // namespace

// "255,0x80" gives the parts 255, 128 and 0 and so 255 + 256 * 128 = 33023. Text behind a third
// comma is ignored, and a part of 300 becomes 44 when cut to 8 bits.
std::optional<NcColour> parseColour(std::string_view value) {
  if (text::trim(value).empty()) return std::nullopt;
  long parts[3] = {0, 0, 0};
  std::size_t start = 0;
  for (int i = 0; i < 3 && start <= value.size(); ++i) {
    const std::size_t comma = value.find(',', start);
    const std::string_view part =
        value.substr(start, comma == std::string_view::npos ? value.npos : comma - start);
    const auto number = parsePart(part);
    if (!number) return std::nullopt;
    parts[i] = *number;
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return makeColour(static_cast<unsigned>(parts[0]), static_cast<unsigned>(parts[1]),
                    static_cast<unsigned>(parts[2]));
}

std::string formatColour(NcColour colour) {
  // The reverse of the packing: 33023 becomes "255,128,0", so hexadecimal input comes back as
  // decimal.
  return text::format("%ld,%ld,%ld", static_cast<long>(colour & 0xFF),
                      static_cast<long>((colour >> 8) & 0xFF), static_cast<long>((colour >> 16) & 0xFF));
}

}  // namespace nc
