#pragma once
// "Export as table" of a recording window: every curve as one floating-point
// field beside the time, one row per sample, as a dBase III table (.dbf), a
// Paradox table (.db) or a delimited text table (any other extension).
// Written with our own writers, atomically.

#include <string>
#include <vector>

namespace viewer {

class TKurven;

enum class TableKind { DBase, Paradox, Ascii };

// By the file's extension in upper case: ".DBF", ".DB", anything else.
TableKind TableKindFor(const std::string& path);

// "Zeit", then per curve its name, " A:" and its axis.
std::vector<std::string> TableFieldNames(const TKurven& kurven);
// dBase names hold at most 10 characters: cut, and made unique (without
// regard to case) by a running number at their end.
std::vector<std::string> ShortFieldNames(const std::vector<std::string>& names, std::size_t maxChars);

// Writes the table; failures raise RecordingError with the file's name.
// The date stamp of the dBase header is (year, month, day).
void ExportTable(TKurven& kurven, const std::string& path, int year, int month, int day);

}  // namespace viewer
