#pragma once
// The display format dialog's logic apart from its widgets: loading the
// dialog's choice and fields from a curve's display format code and
// building the code back from them, and the bit that each box of the
// binary editor's "BM" layout stands for.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace viewer {

// The dialog's five choices, in the order of its radio group.
enum class FormatChoice { Signed = 0, Unsigned = 1, Hex = 2, Binary = 3, Float = 4 };

struct FormatFields {
  FormatChoice choice = FormatChoice::Float;
  std::uint64_t bits = 0;  // the binary editor's value
  std::string vorkomma = "10";
  std::string nachkomma = "3";
  std::string size = "4";
  std::string startBit = "0";
};

// The items of a comma list ("BB" bit numbers, the binary editor's entries):
// separated by commas or blanks (any control character counts as one),
// double quotes keep an item whole. The one
// reading of such lists for the model, the dialog and the editor.
std::vector<std::string> CommaItems(std::string_view text);

// The dialog's fields for a code (upper-cased first). A code the dialog
// cannot read gives the floating-point choice with 10 and 3 and valid
// false: the caller shows "Das übergebene Anzeigeformat ist nicht korrekt".
// Bit numbers and start bits outside 0 to 31 are not read.
FormatFields FormatSetzen(const std::string& code, bool& valid);
// The code of the fields: "ED2,8", "BB0,5", "BB" without bits, "EF10.3".
std::string FormatLesen(const FormatFields& fields);

// "BM" d [ "," o ]: box j of list i stands for bit o + 8d - 1 - (8i + j);
// -1 when that bit lies outside 0 to 63.
int BmBitOfBox(int bytes, int offset, int list, int item);
// The value the checked boxes give (boxes in list order, 8 per list).
std::uint64_t BmValue(int bytes, int offset, const std::vector<bool>& boxes);

inline constexpr const char* kFormatFehlerText =
    "Das \xFC"
    "bergebene Anzeigeformat ist nicht korrekt";

}  // namespace viewer
