#pragma once
// Text pieces of the R-parameter and machine-data telegrams.

#include <cstddef>
#include <string>
#include <string_view>

#include "records/ParamDefEintrag.h"

namespace iflib::selvar {

// 'R', 'M', or 0 for any other kind text.
char rmKind(const char* kind);
// Set 1 -> '0', 2 -> '1', 0 -> 'X'; 0 for any other set.
char rmSetChar(int set);
// The R-parameter file name as exactly 13 characters: blanks before a
// shorter name, a longer one cut.
std::string rmFileField(const std::string& name);
// "%0.3d" of the parameter number.
std::string rmNumber(const ParamDefEintrag& r);
std::string hex(unsigned value, int width);  // upper case, zero-filled to width
int hexDigitValue(char c);                   // -1 when not a hexadecimal digit
bool leftOut(const ParamDefEintrag& r);      // transferMark '2'

// Reads "optional '-', blanks, the longest decimal number" at pos; the
// value text is the minus and the number. False when no digit follows.
bool scanNumberText(std::string_view text, std::size_t& pos, std::string& value);

}  // namespace iflib::selvar
