#pragma once
// The entries of an R-parameter definition as the editor reads and writes
// them: whole numbers and real numbers typed by the user, numbers cut to the
// definition's decimals and printed with them, the width character of the
// record, and the number range that the syntax definition allows for new
// definitions ("prefix @Wsmallest largest").

#include <string>
#include <string_view>

namespace nc {

// A whole decimal number with optional sign and blanks around it; false for
// anything else ("12x", "", "1.5", letters).
bool ReadWholeNumber(std::string_view text, long& value);
// A real number in the C locale with blanks around it; false when anything
// but the number stands in the text.
bool ReadRealNumber(std::string_view text, double& value);

// The decimals a decimals character gives: its digit, 0 for anything else.
int DecimalsOf(char decimals);
// value cut to d decimals toward zero (2.3456 with two gives 2.34); a
// product within floating-point noise of a whole number counts as that
// number, so 1.15 with two decimals stays 1.15.
double CutToDecimals(double value, int decimals);
// value printed with the decimals character's count of decimals.
std::string PrintNumber(double value, char decimals);
// The width character for a printed length: '0' + length, 'A' on for ten and more.
char WidthCharacter(std::size_t length);

// The number range of new definitions.
struct RParamNumberRange {
  bool valid = false;   // the text has " @W" and two numbers, the first not above the second
  bool marked = false;  // the text has " @W"
  std::string prefix;   // the text before " @W"
  long smallest = 0;
  long largest = 0;

  static RParamNumberRange Parse(const std::string& text);
  bool Contains(long number) const { return valid && number >= smallest && number <= largest; }
  // The name of a new definition: the prefix and the number ("R" and the
  // number without " @W").
  std::string NameFor(long number) const;
};

}  // namespace nc
