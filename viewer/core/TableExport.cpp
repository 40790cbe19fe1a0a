/*
 * Writes a recording as a table in the format that the file's extension selects. ExportTable wraps
 * the chosen writer in a function and hands it to the atomic file writer, which supplies the sink
 * for the bytes. The dBase and text writers fetch one row of numbers at a time, collect the
 * formatted rows in a chunk and pass it on once it is large enough. A nonzero result from the sink
 * ends the writer at once and comes back as its own result; a failed write surfaces as a
 * RecordingError.
 */
#include "viewer/core/TableExport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>

#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "viewer/core/Grafikfilter.h"
#include "viewer/core/Kurven.h"
#include "viewer/core/ParadoxWriter.h"
#include "viewer/core/RecordingErrors.h"
#include "viewer/core/ViewerConstants.h"

namespace viewer {
namespace {

// The value of every field of row j: the time, then each curve's displayed
// value without offset and factor.
void rowValues(TKurven& kurven, int j, std::vector<double>& row) {
  row.clear();
  row.push_back(j * kurven.Zeitabstand());
  for (int c = 0; c < kurven.Anzahl(); ++c) row.push_back(kurven.Kurve(c)->Anzeigewert(j));
}

// Lowest byte first, with bits above the requested bytes dropped: 258 in two bytes becomes 02 01.
void appendLe(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A numeric dBase field: right-aligned fixed decimals, exponent form when
// that does not fit, blank for a value that is no number.
void appendDbfNumber(std::string& out, double v) {
  char buf[64];
  const int width = kDbfNumberWidth;
  // Starting with the end at buf makes the length 0 for a value that is not finite, so the padding
  // alone fills the field.
  std::to_chars_result r{buf, std::errc()};
  if (std::isfinite(v)) {
    r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, kDbfNumberDecimals);
    // A fixed form longer than the buffer leaves r.ptr at the buffer's end, so it counts as 64
    // characters and takes this path too, provided the width is below 64. The exponent form needs
    // at most 18 characters, as in -1.2345678901e+300.
    if (r.ptr - buf > width) r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 10);
  }
  const auto n = static_cast<int>(r.ptr - buf);
  out.append(static_cast<std::size_t>(std::max(0, width - n)), ' ');
  out.append(buf, r.ptr);
}

std::string dbfHeader(const std::vector<std::string>& names, int rows, int year, int month, int day) {
  std::string h;
  h.push_back(kDbfVersion);
  // The year is kept in one byte, counted from 1900: 2024 gives 124.
  h.push_back(static_cast<char>((year - 1900) & 0xFF));
  h.push_back(static_cast<char>(month));
  h.push_back(static_cast<char>(day));
  appendLe(h, static_cast<std::uint32_t>(rows), 4);
  // Header length: one block for the fixed part, one per field and the closing 0x0D. Three fields
  // give four blocks plus 1. It must match the bytes appended below, since readers find the first
  // row by it.
  appendLe(h, static_cast<std::uint32_t>(kDbfBlockSize * (names.size() + 1) + 1), 2);
  // The extra 1 is the deletion mark that writeDbf puts before the numbers of a row.
  appendLe(h, static_cast<std::uint32_t>(1 + kDbfNumberWidth * names.size()), 2);
  h.append(kDbfBlockSize - h.size(), '\0');
  for (const std::string& name : names) {
    std::string field = name.substr(0, kDbfFieldNameChars);
    // The zeros both end the name and clear the rest of the descriptor, where type, width and
    // decimals are then set at fixed positions.
    field.resize(kDbfBlockSize, '\0');
    field[11] = 'N';
    field[16] = static_cast<char>(kDbfNumberWidth);
    field[17] = static_cast<char>(kDbfNumberDecimals);
    h += field;
  }
  h.push_back('\x0D');
  return h;
}

int writeDbf(TKurven& kurven, const platform::fs::ByteSink& sink, int year, int month, int day) {
  const auto names = ShortFieldNames(TableFieldNames(kurven), kDbfFieldNameChars);
  if (const int err = sink(dbfHeader(names, kurven.Werteanzahl(), year, month, day))) return err;
  std::string chunk;
  std::vector<double> row;
  for (int j = 0; j < kurven.Werteanzahl(); ++j) {
    rowValues(kurven, j, row);
    chunk.push_back(' ');  // not deleted
    for (double v : row) appendDbfNumber(chunk, v);
    if (chunk.size() < kExportChunkBytes) continue;
    if (const int err = sink(chunk)) return err;
    chunk.clear();
  }
  // The end-of-file mark goes out with the rows still waiting in chunk. Without rows it is all
  // that follows the header.
  chunk.push_back('\x1A');
  return sink(chunk);
}

// Delimited text: the field names quoted in the first row, then the values
// separated by commas, '.' as decimal separator.
int writeAscii(TKurven& kurven, const platform::fs::ByteSink& sink) {
  std::string chunk;
  const auto names = TableFieldNames(kurven);
  for (std::size_t i = 0; i < names.size(); ++i) chunk += (i ? ",\"" : "\"") + names[i] + '"';
  chunk += "\r\n";
  std::vector<double> row;
  for (int j = 0; j < kurven.Werteanzahl(); ++j) {
    rowValues(kurven, j, row);
    for (std::size_t i = 0; i < row.size(); ++i) {
      char buf[64];
      // Without a format to_chars writes the shortest text that reads back as the same double,
      // whatever the locale.
      const auto r = std::to_chars(buf, buf + sizeof buf, row[i]);
      if (i) chunk.push_back(',');
      chunk.append(buf, r.ptr);
    }
    chunk += "\r\n";
    if (chunk.size() < kExportChunkBytes) continue;
    if (const int err = sink(chunk)) return err;
    chunk.clear();
  }
  return sink(chunk);
}

}  // namespace

TableKind TableKindFor(const std::string& path) {
  const std::string ext = upperExtension(path);
  if (ext == ".DBF") return TableKind::DBase;
  if (ext == ".DB") return TableKind::Paradox;
  return TableKind::Ascii;
}

std::vector<std::string> TableFieldNames(const TKurven& kurven) {
  std::vector<std::string> names{"Zeit"};
  for (int c = 0; c < kurven.Anzahl(); ++c) {
    const TKurve* k = kurven.Kurve(c);
    names.push_back(k->Name() + " A:" + std::to_string(k->Achse()));
  }
  return names;
}

std::vector<std::string> ShortFieldNames(const std::vector<std::string>& names, std::size_t maxChars) {
  std::vector<std::string> out;
  auto taken = [&out](const std::string& name) {
    const std::string upper = platform::text::toUpperAscii(name);
    return std::any_of(out.begin(), out.end(),
                       [&](const std::string& o) { return platform::text::toUpperAscii(o) == upper; });
  };
  for (const std::string& name : names) {
    std::string candidate = name.substr(0, maxChars);
    for (int n = 1; taken(candidate); ++n) {
      const std::string number = std::to_string(n);
      // The number replaces the end of the name so that the limit holds. With 10 characters,
      // "Temperatur A:1" and "Temperatur A:2" become "Temperatur" and "Temperatu1"; from 10 on two
      // characters give way. The min keeps the length from wrapping below zero.
      candidate = name.substr(0, maxChars - std::min(maxChars, number.size())) + number;
    }
    out.push_back(candidate);
  }
  return out;
}

void ExportTable(TKurven& kurven, const std::string& path, int year, int month, int day) {
  // The functions assigned below capture the arguments by reference, so they must not be run after
  // ExportTable has returned.
  std::function<int(const platform::fs::ByteSink&)> produce;
  switch (TableKindFor(path)) {
    case TableKind::DBase:
      produce = [&](const platform::fs::ByteSink& sink) { return writeDbf(kurven, sink, year, month, day); };
      break;
    case TableKind::Paradox:
      produce = [&](const platform::fs::ByteSink& sink) {
        return WriteParadoxTable(kurven, TableFieldNames(kurven), sink);
      };
      break;
    case TableKind::Ascii:
      produce = [&](const platform::fs::ByteSink& sink) { return writeAscii(kurven, sink); };
      break;
  }
  if (platform::fs::writeAtomicStreamed({{path, produce}}) != 0) {
    // The path is UTF-8 but messages are Windows-1252, hence the conversion.
    throw RecordingError("Die Datei \"" + platform::text::utf8ToCp1252(path) +
                         "\" kann nicht erstellt werden.");
  }
}

}  // namespace viewer
