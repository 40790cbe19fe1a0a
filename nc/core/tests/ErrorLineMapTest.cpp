// The error-line map: filled from a result, moved by edits.
#include "nc/core/NcErrorLineMap.h"

#include <gtest/gtest.h>

namespace nc {
namespace {

// Marks on result lines 3, 5 and 10 (0-based 2, 4, 9) of a 12-line program.
NcErrorLineMap marks() {
  NcErrorLineMap map;
  // The result counts lines from 1 and the map from 0, so 00003 becomes 2. Lines without a number,
  // such as the header and the source, set no mark.
  map.Fill({"header", "00003 / a", "  source", "00005 / b", "00010 / c"}, 12);
  return map;
}

TEST(ErrorLineMap, FillTakesNumbersWithinTheProgram) {
  NcErrorLineMap map;
  EXPECT_FALSE(map.filled());
  // Of a 12-line program only numbers 1 to 12 are taken: 13, 0 and the negative one are passed
  // over like plain text, which leaves two marks.
  map.Fill({"00001 / first", "00012 / last", "00013 / beyond", "00000 / none", "-0004 / neg", "text"}, 12);
  EXPECT_TRUE(map.filled());
  EXPECT_EQ(map.size(), 2u);
  // Lookup takes the line as it was in the result and returns where that line is now, or -1
  // without a mark.
  EXPECT_EQ(map.Lookup(0), 0);
  EXPECT_EQ(map.Lookup(11), 11) << "an error on the last line can be jumped to";
  EXPECT_EQ(map.Lookup(12), -1);
  map.Clear();
  EXPECT_FALSE(map.filled());
  EXPECT_EQ(map.Lookup(0), -1);
}

TEST(ErrorLineMap, EditsMoveTheMarks) {
  const struct {
    const char* name;
    int line;
    bool atStart;
    int removed, inserted;
    int at3, at5, at10;  // current lines of result lines 3, 5, 10 (0-based values), -1 gone
  } cases[] = {
      {"Enter above a mark", 1, true, 0, 1, 3, 5, 10},
      {"Enter at the start of the marked line", 2, true, 0, 1, 3, 5, 10},
      {"Enter inside the marked line", 2, false, 0, 1, 2, 5, 10},
      {"typing on the marked line", 2, false, 0, 0, 2, 4, 9},
      {"a block of five lines with two marks", 2, true, 5, 0, -1, -1, 4},
      {"backspace joining a marked line to the one above", 1, false, 1, 0, -1, 3, 8},
      {"backspace joining the line below a mark", 2, false, 1, 0, 2, 3, 8},
      {"paste of three lines above", 0, true, 0, 3, 5, 7, 12},
      {"a replacement keeping the line count", 2, true, 4, 4, 2, 4, 9},
      {"undo of a deleted line below all marks", 11, true, 0, 1, 2, 4, 9},
  };
  for (const auto& c : cases) {
    // Edits add up in a map, so each case starts from fresh marks.
    NcErrorLineMap map = marks();
    map.ApplyEdit(c.line, c.atStart, c.removed, c.inserted);
    EXPECT_EQ(map.Lookup(2), c.at3) << c.name;
    EXPECT_EQ(map.Lookup(4), c.at5) << c.name;
    EXPECT_EQ(map.Lookup(9), c.at10) << c.name;
  }
}

}  // namespace
}  // namespace nc
