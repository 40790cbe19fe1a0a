#pragma once
// How numbers are shown and read in the three edit kinds of a mask: EDIT as a
// decimal with the parameter's decimals, HEXEDIT as "0x" and eight digits,
// BINEDIT as 32 binary digits in four groups. Independent of the locale.

#include <string>
#include <string_view>

#include "masks/core/MaskConstants.h"

namespace masks {

// False with an empty text when a HEXEDIT or BINEDIT number lies outside 0 .. 2^32 - 1.
bool FormatMaskValue(ControlKind kind, double number, int decimals, std::string& text);
// True only for a non-empty text that is completely a number of that kind.
bool ParseMaskValue(ControlKind kind, std::string_view text, double& number);
// "%.*lf" in the C locale; decimals outside 0 .. 9 count as 0.
std::string FormatDecimals(double number, int decimals);

}  // namespace masks
