#pragma once
// The change of one line of an old NC program into the new NC syntax.

#include <string>
#include <string_view>

namespace tarvos32::convert {

// piece: one piece of a line as the program is read (at most kNcLineChars
// characters, the line end '\n' counting as one); the result is what is
// written for it. Characters are Windows-1252 bytes; a missing character of a
// short line counts as empty.
std::string ConvertNcLine(std::string_view piece);

// Converts a whole old program text: pieces as above, the old end-of-file
// mark ends the text, CR LF and LF both end a line, and every line end is
// written as CR LF. Appends to out.
void ConvertNcText(std::string_view text, std::string& out);

}  // namespace tarvos32::convert
