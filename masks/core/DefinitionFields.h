#pragma once
// Reading the numbers of definition file values the way the definition
// readers always have (sscanf formats "%d %d %d %d", "%d,%d,%d", "%u").

#include <cstdint>
#include <string_view>

#include "masks/core/MaskRecords.h"

namespace masks {

// Exactly n integers separated by blanks at the start of text.
bool ReadIntegers(std::string_view text, long* out, int n);
bool ReadRect(std::string_view text, MaskRect& rect);
// "%d,%d,%d" as red, green, blue.
bool ReadColour(std::string_view text, std::uint32_t& colour);
bool ReadUnsigned(std::string_view text, std::uint32_t& value);
// The part of a path behind its last '\\' or '/'.
std::string_view FileNamePart(std::string_view path);

}  // namespace masks
