// The parameter information's layout, when it is shown, the function list's
// entries and where both companions open.
#include <gtest/gtest.h>

#include "nc/core/NcParamInfo.h"

namespace nc {
namespace {

// One unit per character, two per bold character.
int width(std::string_view text, bool bold) { return static_cast<int>(text.size()) * (bold ? 2 : 1); }

// The break is a backslash followed by the letter n, not a newline character, and bold is toggled
// by a backslash followed by byte A7. The tab comes out as two blanks.
TEST(ParamInfo, MarkupBreaksLinesAndSwitchesBold) {
  const auto lines = layoutParamInfo("\\\xA7G01\\\xA7 X=\\nF=\tfeed", 100, width);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], (InfoLine{{"G01", true}, {" X=", false}}));
  EXPECT_EQ(lines[1], (InfoLine{{"F=  feed", false}}));
}

// A blank stays at the end of the line it closes and counts in its width: "aaa bbb " is exactly 8
// units. The word of eight letters offers no such place and is cut after every third.
TEST(ParamInfo, LongTextBreaksAfterBlanksOrAngleBracketsAndLongWordsHard) {
  EXPECT_EQ(layoutParamInfo("aaa bbb ccc", 8, width),
            (std::vector<InfoLine>{{{"aaa bbb ", false}}, {{"ccc", false}}}));
  EXPECT_EQ(layoutParamInfo("<a>b", 3, width), (std::vector<InfoLine>{{{"<a>", false}}, {{"b", false}}}));
  EXPECT_EQ(layoutParamInfo("abcdefgh", 3, width),
            (std::vector<InfoLine>{{{"abc", false}}, {{"def", false}}, {{"gh", false}}}));
}

TEST(ParamInfo, LabelsAndAssignmentTargetsShowNothing) {
  const struct {
    const char* line;
    bool none;
  } cases[] = {{"L10:", true},  {"  R001 = 5", true}, {"R001=", true},   {"G01 X=", false},
               {"G01 ", false}, {"", false},          {"  _lab:", true}, {"1 = 2", false}};
  for (const auto& c : cases) EXPECT_EQ(isLabelOrAssignment(c.line), c.none) << c.line;
}

// The first '!' splits name from text and blanks or tabs behind it are dropped; a second one
// belongs to the text, so "IF!x!y" gives "x!y".
TEST(ParamInfo, FunctionListTakesEntriesWithAMarkOnly) {
  const auto entries = functionListEntries({"G00! \trapid", "no mark here", "JMP!", "IF!x!y"});
  EXPECT_EQ(entries, (std::vector<FunctionEntry>{{"G00", "rapid"}, {"JMP", ""}, {"IF", "x!y"}}));
}

// The gap to the caret line is two units: 100 + 16 + 2 = 118. At 760 the lower edge would be 828,
// beyond 800, so it goes above: 760 - 50 - 2 = 708. A window wider than the work area starts at
// its left edge.
TEST(ParamInfo, CompanionsOpenUnderTheCaretOrAboveNearTheEdges) {
  const ScreenRect work{0, 0, 1000, 800};
  EXPECT_EQ(placeUnderCaret({100, 100}, 16, 200, 50, work), (ScreenPoint{100, 118}));
  EXPECT_EQ(placeUnderCaret({900, 100}, 16, 200, 50, work), (ScreenPoint{800, 118}));
  EXPECT_EQ(placeUnderCaret({100, 760}, 16, 200, 50, work), (ScreenPoint{100, 708}));
  EXPECT_EQ(placeUnderCaret({10, 10}, 16, 2000, 50, work), (ScreenPoint{0, 28}));
}

}  // namespace
}  // namespace nc
