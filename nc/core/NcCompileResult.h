#pragma once
// The lines of a compile result as the NC editor builds and reads them: an
// error line is its line number in five digits, " / " and the message; the
// source line below it starts with two blanks and marks the error's place
// with "  ??  ". Header and report lines have other forms.

#include <string>
#include <vector>

namespace nc {

class NcCrossReference;

// The options of a compile from the editor: "/o", then a blank and the
// extra options when there are any.
std::string CompileOptions(const std::string& extra);

// The result lines of one error list entry: "%5.5d / " + message, and when
// the source line is not empty two blanks and the source line with the
// marker before the character at column (appended at its end; a column
// outside the line puts it at the nearer end).
std::vector<std::string> ErrorEntryLines(long line, long column, const std::string& message,
                                         const std::string& sourceLine);

// The decimal number a line begins with ("%ld": blanks and a sign allowed),
// 0 when it begins with none.
long LeadingNumber(const std::string& text);
// A line as the result window lists it: without its leading digits and
// " / " when it begins with digits followed by " / ".
std::string ListText(const std::string& text);
// Whether the line begins with a digit (an error line).
bool IsErrorLine(const std::string& text);

// The error a chosen result line stands for: its leading number, or the one
// of the line before it when the chosen line starts with a blank and index
// is at least 2; -1 without a number. The column is the number behind
// " / I" in the stored line, 0 without one.
struct ChosenError {
  long line = -1;
  long column = 0;
};
ChosenError ErrorAt(const std::vector<std::string>& lines, int index);

// Reads the compiler's R-parameter definition text ("<count> V3 R012 3 R100
// 1 ...") into the definitions map: count times the next "R" with three
// characters as name and the number behind it as kind. A text that ends
// early or holds a malformed entry stops the reading; what was read stays.
// The number of definitions added.
int ReadRParamDefString(const std::string& text, NcCrossReference& map);

}  // namespace nc
