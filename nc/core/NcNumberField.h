#pragma once
// Numbers in statement patterns, written "@/" + format + "@/". The format is
// a type letter ('l' integer, 'r' real), a blank, the minimum, a blank, the
// maximum, blanks and a digit count n. With n = 0 blanks are skipped, then an
// optional '-', digits and for 'r' a '.' or ',' with further digits; an 'l'
// number must end within the first kFreeIntegerChars characters. With n > 0
// exactly n characters are taken, an optional leading '-' among them, the
// others digits. The value must lie within minimum and maximum.

#include <cstddef>
#include <string_view>

namespace nc {

struct NumberFormat {
  char type = 'l';
  double minimum = 0;
  double maximum = 0;
  long digits = 0;
};

bool parseNumberFormat(std::string_view format, NumberFormat& out);

// True with pos behind the number; false with pos where matching stopped.
bool matchNumber(std::string_view text, std::size_t& pos, const NumberFormat& format);

}  // namespace nc
