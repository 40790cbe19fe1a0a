/*
 * Colours lines and whole texts and compares the result character by character or range by range.
 * For single lines, paint turns the ranges from colourLine into a string of letters, so a table
 * row shows the expected colours beside the text. Whole texts go through colourText, and
 * mergeBatch is also called alone to test how it picks the majority role and which ranges it
 * leaves. The tests share no state.
 */
#include "nc/core/NcLineColouring.h"

#include <gtest/gtest.h>

namespace {

using nc::ColourRange;
using nc::ColourRole;
constexpr ColourRole D = ColourRole::Default;
constexpr ColourRole C = ColourRole::Comment;
constexpr ColourRole K = ColourRole::Key;

// The line's colours as one letter per character: d, c or k.
std::string paint(const std::string& line, bool labelHilite, const std::vector<std::string>& keywords) {
  std::vector<ColourRange> ranges;
  nc::colourLine(line, nc::NcKeywordSet(keywords), labelHilite, 0, ranges);
  // A character that no range covers stays '?', so a gap fails the comparison. A range that runs
  // past the line makes at() throw.
  std::string out(line.size(), '?');
  for (const auto& r : ranges) {
    for (std::size_t i = r.start; i < r.start + r.length; ++i)
      out.at(i) = r.role == D ? 'd' : r.role == C ? 'c' : 'k';
  }
  return out;
}

TEST(LineColouring, WordsLabelsAndComments) {
  // G and LABEL1 are in the list on purpose. G stays uncoloured because it is a single letter, and
  // LABEL1 stays uncoloured with the label switch off, so a label is recognised before the
  // keywords are searched.
  const std::vector<std::string> keywords = {"IF", "JMP", "G", "LABEL1"};
  const struct {
    const char* what;
    const char* line;
    bool labelHilite;
    const char* colours;
  } cases[] = {
      {"keyword in lower case", "  jmp L10", true, "ddkkkdddd"},
      {"label switch off", "LABEL1 ; note", false,
       "ddddddd"
       "cccccc"},
      {"label switch on", "LABEL1 ; note", true,
       "kkkkkkd"
       "cccccc"},
      {"a label's line is not searched for keywords", "L1 IF x", true, "kkddddd"},
      {"one letter is never a keyword", "G IF", true, "ddkk"},
      {"one-letter label is a word", "l IF", true, "ddkk"},
      {"keyword touching a comment", "IF;JMP", true, "kkcccc"},
      {"word must start with a letter", "\tIF 1IF", true, "dkkdddd"},
      {"only whole keywords", "IFX JMPS", true, "dddddddd"},
      {"empty line", "", true, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(paint(c.line, c.labelHilite, keywords), c.colours) << c.what;
}

// The 998 blanks put IF on the last two examined characters, 998 and 999. The semicolon at 1001
// lies behind the limit, so it starts no comment and the rest gets the default colour. A comment
// that begins earlier is cut at the same place: of 1202 characters, 1000 are coloured.
TEST(LineColouring, OnlyTheFirstThousandCharactersAreExamined) {
  std::string line(998, ' ');
  line += "IF ; behind";
  const std::string colours = paint(line, true, {"IF"});
  EXPECT_EQ(colours.substr(998, 2), "kk");
  EXPECT_EQ(colours.substr(1000), std::string(line.size() - 1000, 'd')) << "the comment is not seen";
  std::string longComment = "; " + std::string(1200, 'x');
  EXPECT_EQ(paint(longComment, true, {}), std::string(1000, 'c') + std::string(202, 'd'));
}

TEST(LineColouring, BatchAppliesTheMajorityOnceAndTheRestAsRanges) {
  const nc::NcKeywordSet keywords({"IF", "JMP"});
  // Lines: "IF A", "B ; c", "JMP" with CR LF; offsets 0, 6, 13.
  const auto batch = nc::colourText("IF A\r\nB ; c\r\nJMP", keywords, true);
  ASSERT_TRUE(batch.majority.has_value());
  EXPECT_EQ(*batch.majority, D);
  // Starts count from the beginning of the text: the comment is at 2 in its line, which begins at
  // 6, so 8. Default ranges are left out, as the majority role already covers them.
  EXPECT_EQ(batch.ranges, (std::vector<ColourRange>{{0, 2, K}, {8, 3, C}, {13, 3, K}}));

  // A caller has to check for a majority before using it.
  EXPECT_FALSE(nc::colourText("", keywords, true).majority.has_value()) << "black for an empty batch";
  // Both roles have one range of two characters, so only the fixed order of roles decides.
  const auto tie = nc::mergeBatch({{0, 2, K}, {2, 2, C}});
  EXPECT_EQ(*tie.majority, C) << "comment before keyword on a tie";
  EXPECT_EQ(tie.ranges, (std::vector<ColourRange>{{0, 2, K}}));
  // Ranges of the majority role drop out even where they do not touch, as the one at 5 shows, and
  // only the default range at 3 is left to apply.
  const auto merged = nc::mergeBatch({{0, 2, K}, {2, 1, K}, {3, 1, D}, {5, 1, K}});
  EXPECT_EQ(*merged.majority, K);
  EXPECT_EQ(merged.ranges, (std::vector<ColourRange>{{3, 1, D}}));
}

}  // namespace
