/*
 * Builds the text lines of a compile result and reads such lines back into numbers.
 * ErrorEntryLines writes the number and separator that ListText and ErrorAt later look for, so
 * both sides must change together. ReadRParamDefString stands apart: it turns the compiler's
 * definition text into entries of the caller's map. No state is kept between calls.
 */
#include "nc/core/NcCompileResult.h"

#include <cctype>

#include "nc/core/NcCrossReference.h"
#include "platform/text/Text.h"
#include "nc/core/NcCharClasses.h"

namespace nc {
namespace {

namespace text = platform::text;

constexpr const char* kOptionsBase = "/o";
constexpr const char* kLineSeparator = " / ";
constexpr const char* kColumnMarker = " / I";
constexpr const char* kErrorMarker = "  ??  ";
constexpr const char* kSourceIndent = "  ";
constexpr std::size_t kRParamNameChars = 4;

}  // namespace

std::string CompileOptions(const std::string& extra) {
  std::string options = kOptionsBase;
  if (!extra.empty()) options.append(" ").append(extra);
  return options;
}

std::vector<std::string> ErrorEntryLines(long line, long column, const std::string& message,
                                         const std::string& sourceLine) {
  std::vector<std::string> out{text::format("%5.5ld", line) + kLineSeparator + message};
  if (sourceLine.empty()) return out;
  // The sign is tested before the cast, because a negative column cast to size_t would be huge and
  // put the marker at the end. Column 3 splits "G1 X5" before the "X".
  const std::size_t at = column < 0 ? 0 : std::min(static_cast<std::size_t>(column), sourceLine.size());
  std::string marked = sourceLine;
  marked.insert(at, kErrorMarker);
  out.push_back(kSourceIndent + marked);
  return out;
}

long LeadingNumber(const std::string& line) {
  std::size_t pos = 0;
  long value = 0;
  return text::scanNextLong(line, pos, value) && pos > 0 ? value : 0;
}

bool IsErrorLine(const std::string& line) { return !line.empty() && isDigit(line.front()); }

std::string ListText(const std::string& line) {
  std::size_t digits = 0;
  while (digits < line.size() && isDigit(line[digits])) ++digits;
  // For "00012 / Text" digits is 5 and the result starts at 8. A line of digits alone is returned
  // whole: compare accepts a position equal to the length.
  if (digits == 0 || line.compare(digits, 3, kLineSeparator) != 0) return line;
  return line.substr(digits + 3);
}

ChosenError ErrorAt(const std::vector<std::string>& lines, int index) {
  ChosenError chosen;
  if (index < 0 || static_cast<std::size_t>(index) >= lines.size()) return chosen;
  std::size_t source = static_cast<std::size_t>(index);
  // A source line carries no number of its own, so the error line directly above it is read.
  if (!lines[source].empty() && lines[source].front() == ' ' && index >= 2) --source;
  const std::string& line = lines[source];
  std::size_t pos = 0;
  long number = 0;
  if (!text::scanNextLong(line, pos, number)) return chosen;
  chosen.line = number;
  const std::size_t marker = line.find(kColumnMarker);
  if (marker != std::string::npos) chosen.column = text::toLong(line.substr(marker + 4));
  if (chosen.column < 0) chosen.column = 0;
  return chosen;
}

int ReadRParamDefString(const std::string& defs, NcCrossReference& map) {
  std::size_t pos = 0;
  long count = 0;
  if (!text::scanNextLong(defs, pos, count)) return 0;
  int added = 0;
  // The breaks below leave just the loop, so collecting is switched off again after a malformed
  // entry too.
  map.SetCollecting(true);
  for (long i = 0; i < count; ++i) {
    const std::size_t r = defs.find('R', pos);
    if (r == std::string::npos || r + kRParamNameChars > defs.size()) break;
    std::size_t after = r + kRParamNameChars;
    long kind = 0;
    if (!text::scanNextLong(defs, after, kind)) break;
    map.AddDefinition(defs.substr(r, kRParamNameChars), 0, static_cast<int>(kind));
    ++added;
    // The search goes on behind the name, not behind the kind; the next find skips the kind's
    // digits.
    pos = r + kRParamNameChars;
  }
  map.SetCollecting(false);
  return added;
}

}  // namespace nc
