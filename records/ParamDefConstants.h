#pragma once
// Result codes and limits of the definition tables and their text files.

#include <cstddef>

namespace paramdef {

// CParamDefTabelle::Load (and Save of a filtered table, which loads the full file).
inline constexpr int kLoadOk = 0;
inline constexpr int kLoadCannotOpen = -1;
inline constexpr int kLoadOutOfMemory = 1;
// The file ends before the records its header announces.
inline constexpr int kLoadMissingRecords = -3;
// The file ends inside a record.
inline constexpr int kLoadTruncatedRecord = -4;
// A parameter number (its low 16 bits) occurs twice.
inline constexpr int kLoadRepeatedNumber = -5;

// CParamDefTabelle::Save.
inline constexpr int kSaveCannotCreate = -1;
inline constexpr int kSaveRecordMissing = -2;

// Language text files.
inline constexpr int kTextBadExtension = -1;
inline constexpr int kTextCannotOpen = -2;
inline constexpr int kTextNoNumber = -4;
inline constexpr int kTextUnknownNumber = -5;
// The text file ends before the entries its first line announces.
inline constexpr int kTextTruncated = -6;

// LoadParamDefTables.
inline constexpr int kSetLoadFailed = -4;

// Line buffers of the readers: a longer line is cut to this many bytes.
inline constexpr std::size_t kDefinitionLineBytes = 1023;
inline constexpr std::size_t kTextFileLineBytes = 134;

// Field limits in characters (bytes of Windows-1252 text).
inline constexpr std::size_t kIdTextChars = 10;
inline constexpr std::size_t kTextChars = 80;
inline constexpr std::size_t kTextFileDescriptionChars = 40;
inline constexpr std::size_t kShortTextChars = 9;
inline constexpr std::size_t kControllerTextChars = 16;
inline constexpr std::size_t kNumberTextChars = 16;
inline constexpr int kMaxStringLength = 255;

// Record lines per definition file layout.
inline constexpr int kLinesPerRecordNew = 15;
inline constexpr int kLinesPerRecordOld = 13;
// Header marker of the new layout.
inline constexpr long kNewLayoutMarker = -3;

}  // namespace paramdef
