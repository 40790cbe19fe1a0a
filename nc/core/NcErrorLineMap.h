#pragma once
// The error-line map of one NC editor: from the line numbers of the last
// compile result (0-based) to the lines where those lines stand now, kept
// current through every edit. Only lines named in the result are in it.

#include <map>
#include <string>
#include <vector>

namespace nc {

class NcErrorLineMap {
 public:
  // Every result line that begins with a number n (1 <= n <= lineCount)
  // maps line n-1 to itself. An error on the program's last line counts,
  // with or without a final line break.
  void Fill(const std::vector<std::string>& resultLines, int lineCount);
  bool filled() const { return x_filled; }
  // The current line of result line `line` (0-based), -1 when it has none.
  int Lookup(int line) const;
  // count lines from `first` on are gone: their marks go, the marks behind
  // them move up.
  void RemoveLines(int first, int count);
  // count lines were inserted at `at`: marks at or behind it move down.
  void InsertLines(int at, int count);
  // One edit of the text at a position on line `line` (0-based; atLineStart
  // when the position is the line's first character): removedLineEnds line
  // ends gave way to text with insertedLineEnds. A line the edit starts in
  // keeps its mark; an edit that keeps the number of lines moves nothing.
  void ApplyEdit(int line, bool atLineStart, int removedLineEnds, int insertedLineEnds);
  void Clear();
  std::size_t size() const { return x_lines.size(); }

 private:
  std::map<int, int> x_lines;  // result line -> current line
  bool x_filled = false;
};

}  // namespace nc
