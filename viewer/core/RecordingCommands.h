#pragma once
// What the viewer's windows compute about a recording apart from drawing it:
// the number of the next unnamed recording, the name of a new computed
// curve, the clipboard's value table and whether a binary file keeps the
// recording's time base.

#include <string>
#include <vector>

namespace viewer {

class TKurven;

// The text before the number of an unnamed recording ("ohne Namen 3").
inline constexpr const char* kOhneNamen = "ohne Namen ";
inline constexpr const char* kBerechneteKurve = "Berechnete Kurve";

// The largest number behind kOhneNamen in the captions' file-name parts,
// plus one; 0 when no caption carries one. A caption without digits behind
// the text counts as nothing.
int NextUnnamedNumber(const std::vector<std::string>& captions);

// "Berechnete Kurve #n" with the smallest n from 0 that no curve carries.
std::string ComputedCurveName(const TKurven& kurven);

// The clipboard's value table: TAB after every cell, CR LF after every row;
// title rows as the legend's columns, then one row per sample. Numbers use
// the given decimal separator (the user's).
std::string ClipboardTable(TKurven& kurven, char decimalSeparator);

// A binary recording stores interval and post-trigger in whole
// milliseconds; false when saving would change the time base.
bool GrfKeepsTimeBase(const TKurven& kurven);

}  // namespace viewer
