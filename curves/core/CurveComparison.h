#pragma once
// The comparison of the document curves with the curves read from the
// controller, and the report of the differences, line by line. Texts come
// from the language library through the model's text lookup.

#include <string>
#include <vector>

namespace curves {

class CKUDoc;

// 1 when every document curve with more than one point equals its
// controller curve (point count, points to three decimals, y type and scale,
// x type and, for encoder x axes, scale, EEPROM flag); 0 otherwise.
int CompareWithController(const CKUDoc& doc);

// The report lines: a single "equal" line, or a header and per compared
// curve its differences.
std::vector<std::string> BuildComparisonReport(const CKUDoc& doc);

// The text right-aligned in a cell of the width; longer texts are not cut.
std::string RightAligned(const std::string& text, int width);

// Type names as the view shows them; empty for an unknown type.
std::string YTypeText(int yTyp);
std::string XTypeText(int xTyp);

}  // namespace curves
