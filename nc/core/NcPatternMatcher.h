#pragma once
// Matches one prepared line against one statement pattern of nc_syntax.
// Operators: "@0" blanks required, "@b"n"_" and "@t"n"_" blanks and skips,
// "@/"format"@/" a number, "@A"n"_" an alternative of sub-pattern n, "@p"n"_"
// and "@v"n"_" a parameter (definition or use), "@T"a_b_c_d_ a term, "@3" a
// label definition, "@4" and "@5" label uses, "@8" the end of the text, and
// groups "@{" ... "@|" ... "@}" (mandatory) or "@]" (optional). Any other
// character must equal the text's.
//
// Inside a group a failing element skips the rest of its alternative to the
// next "@|", "@}" or "@]". After an alternative that matched, matching goes
// on behind the end of that group.

#include <string_view>

namespace nc {

class NcMatchContext;

// -1 when the whole text matched; the column where the match ended when it
// ended early; the column where it failed otherwise.
int matchPattern(const NcMatchContext& context, std::string_view pattern, std::string_view text);

}  // namespace nc
