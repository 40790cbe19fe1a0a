#pragma once
// Terms of statement patterns ("@T" a_b_c_d_): operands and operators
// alternating. Entry a of nc_SubString holds the operator characters, entry
// b literal operand words ("W1@|W2@|"), entry c operand forms separated by
// "@|": "@p"n and "@v"n (parameter form n recorded with kind d or d + 100),
// "@/"format"@/" (a number, not recorded) or a parameter form written in
// place (not recorded). A negative entry number stands for an empty text.

#include <cstddef>
#include <string_view>

namespace nc {

class NcMatchContext;

struct TermEntries {
  long operators = -1;
  long words = -1;
  long forms = -1;
  long kind = 0;
};

// True with pos behind the term; false with pos where it failed (an operand
// that matches nothing fails at its first character).
bool matchTerm(const NcMatchContext& context, const TermEntries& entries, std::string_view text,
               std::size_t& pos);

}  // namespace nc
