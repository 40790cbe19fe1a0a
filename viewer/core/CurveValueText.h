#pragma once
// Texts of curve values: the value at the cursor by display format, the
// trigger mark's caption and the legend's number cells. Independent of the
// process locale ('.' as decimal point).

#include <string>
#include <string_view>

namespace viewer {

// "%f" of the viewer's texts: two decimals.
std::string FormatDefaultFloat(double value);

// The value as its display format shows it: "AB", "BM", "EH" in hex with a
// trailing "h", "AW", "ED" signed, "BB", "EU" unsigned, "EFw.p" fixed with
// width w and p decimals; anything else, and an integer format whose value
// has no 64-bit nearest integer, with two decimals.
std::string FormatCurveValue(std::string_view format, double value);

// "Trigger <ms with two decimals>ms".
std::string TriggerCaption(double triggerzeitMs);

// Legend cells of kinds 4 to 7 (axis and address as integers, the factor as
// its reciprocal, the offset with a sign); empty for other kinds.
std::string LegendCellText(int kind, double value);

}  // namespace viewer
