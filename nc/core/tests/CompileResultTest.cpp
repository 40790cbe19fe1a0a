// The lines of a compile result: options, error and marker lines, what the
// result window lists and jumps to, and the compiler's definition text.
#include "nc/core/NcCompileResult.h"

#include <gtest/gtest.h>

#include "nc/core/NcCrossReference.h"

namespace nc {
namespace {

// The default option stands first, and an empty extra adds no trailing blank.
TEST(CompileResult, OptionsAddTheExtraBehindABlank) {
  EXPECT_EQ(CompileOptions(""), "/o");
  EXPECT_EQ(CompileOptions("/defpro"), "/o /defpro");
}

// The column counts the source characters in front of the mark: 3 splits ABCDEF into ABC and DEF,
// 0 puts the mark first, and 40 in the two-character AB is held to the line's end. The line number
// is padded to five digits. An empty source gives the error line alone, without a marker line.
TEST(CompileResult, AnErrorGivesItsLineAndTheMarkedSource) {
  const struct {
    const char* name;
    long column;
    const char* source;
    std::vector<std::string> expected;
  } cases[] = {
      {"inside", 3, "ABCDEF", {"00007 /  Error 182: x", "  ABC  ??  DEF"}},
      {"at the end", 6, "ABCDEF", {"00007 /  Error 182: x", "  ABCDEF  ??  "}},
      {"column 0", 0, "ABCDEF", {"00007 /  Error 182: x", "    ??  ABCDEF"}},
      {"beyond the line", 40, "AB", {"00007 /  Error 182: x", "  AB  ??  "}},
      {"no source line", 3, "", {"00007 /  Error 182: x"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ErrorEntryLines(7, c.column, " Error 182: x", c.source), c.expected) << c.name;
}

// Leading digits alone do not make an error line: "2024 lines" stays whole, while "00007 / " is
// cut off. Source lines keep their two leading blanks.
TEST(CompileResult, TheListDropsTheNumberOfErrorLinesOnly) {
  EXPECT_EQ(ListText("00007 / I003 : Syntaxfehler"), "I003 : Syntaxfehler");
  EXPECT_EQ(ListText("  G01 X  ??  =1"), "  G01 X  ??  =1");
  EXPECT_EQ(ListText("------------"), "------------");
  EXPECT_EQ(ListText("2024 lines"), "2024 lines");
}

TEST(CompileResult, AChosenLineNamesItsErrorAndColumn) {
  const std::vector<std::string> lines{"KVX - Compiler", "/p/1k4.ncp",
                                       "------------",   "00007 /  Error 182: x",
                                       "  G0  ??  1",    "00012 / I004 : Syntaxfehler",
                                       "  G99"};
  const struct {
    int index;
    long line;
    long column;
  } cases[] = {{3, 7, 0}, {4, 7, 0}, {5, 12, 4}, {6, 12, 4}, {0, -1, 0}, {2, -1, 0}, {-1, -1, 0}, {7, -1, 0}};
  for (const auto& c : cases) {
    const ChosenError e = ErrorAt(lines, c.index);
    EXPECT_EQ(e.line, c.line) << c.index;
    EXPECT_EQ(e.column, c.column) << c.index;
  }
}

// The text holds a count, a token such as V3, then pairs of name and kind. The return value is the
// number of pairs taken in.
TEST(CompileResult, DefinitionTextFillsTheMap) {
  NcCrossReference map;
  EXPECT_EQ(ReadRParamDefString("2 V3 R012 3 R100 1 ", map), 2);
  ASSERT_EQ(map.definitions().size(), 2u);
  EXPECT_EQ(map.definitions().at("R012").kind, 3);
  EXPECT_EQ(map.definitions().at("R100").kind, 1);
  EXPECT_FALSE(map.collecting());
}

// The announced count is only an upper limit. A count of 3 with one pair adds 1, a million with
// one complete pair also adds 1, and a count of 1 leaves the second pair unread. A kind that is no
// number ends the reading, so the good pair R100 1 behind it is not taken either.
TEST(CompileResult, AShortOrMalformedDefinitionTextStopsTheReading) {
  const struct {
    const char* text;
    int added;
  } cases[] = {{"", 0},
               {"V3", 0},
               {"3 V3 R012 3", 1},
               {"2 V3 R01", 0},
               {"2 V3 R012 x R100 1", 0},
               {"1000000 V3 R001 1 R002", 1},
               {"1 V3 R001 2 R002 3", 1}};
  for (const auto& c : cases) {
    NcCrossReference map;
    EXPECT_EQ(ReadRParamDefString(c.text, map), c.added) << c.text;
    EXPECT_EQ(map.definitions().size(), static_cast<std::size_t>(c.added)) << c.text;
  }
}

}  // namespace
}  // namespace nc
