/*
 * Tracks where the lines named in a compile result stand while the text is edited. Fill sets the
 * marks, ApplyEdit shifts or drops them, and Lookup reads them. Edits must be reported in the
 * order they happen, since each one counts from the positions the last one left.
 */
#include "nc/core/NcErrorLineMap.h"

#include "nc/core/NcCompileResult.h"

namespace nc {

void NcErrorLineMap::Fill(const std::vector<std::string>& resultLines, int lineCount) {
  for (const std::string& text : resultLines) {
    const long n = LeadingNumber(text);
    if (n >= 1 && n <= lineCount) x_lines[static_cast<int>(n - 1)] = static_cast<int>(n - 1);
  }
  x_filled = true;
}

int NcErrorLineMap::Lookup(int line) const {
  const auto it = x_lines.find(line);
  return it == x_lines.end() ? -1 : it->second;
}

void NcErrorLineMap::RemoveLines(int first, int count) {
  if (count <= 0) return;
  for (auto it = x_lines.begin(); it != x_lines.end();) {
    int& current = it->second;
    if (current >= first && current < first + count) {
      it = x_lines.erase(it);
      continue;
    }
    if (current >= first + count) current -= count;
    ++it;
  }
}

void NcErrorLineMap::InsertLines(int at, int count) {
  if (count <= 0) return;
  for (auto& [result, current] : x_lines)
    if (current >= at) current += count;
}

void NcErrorLineMap::ApplyEdit(int line, bool atLineStart, int removedLineEnds, int insertedLineEnds) {
  if (removedLineEnds == insertedLineEnds) return;
  const int first = atLineStart ? line : line + 1;
  RemoveLines(first, removedLineEnds);
  InsertLines(first, insertedLineEnds);
}

void NcErrorLineMap::Clear() {
  x_lines.clear();
  x_filled = false;
}

}  // namespace nc
