/*
 * Checks NC program lines against the sample syntax definition, and the pattern matcher beneath
 * that check on patterns written by hand. The fixture reads the definition before each test, and
 * Analyse leaves its error and cross-reference lists in that same object, where the tests read
 * them. The matcher and CheckLine return -1 for text that fits and otherwise the zero-based column
 * where it stops fitting. For keyword searches -1 means the opposite: nothing was found.
 */
#include "nc/core/NcProgramCheck.h"

#include <gtest/gtest.h>

#include "nc/core/NcConstants.h"
#include "nc/core/NcKeywordLookup.h"
#include "nc/core/NcMatchContext.h"
#include "nc/core/NcPatternMatcher.h"
#include "nc/core/NcSyntaxDefinition.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TestData.h"

namespace {

using nc::NcProgramCheck;
using nc::NcSyntaxDefinition;

// The views point into the text, which must outlive them. A newline at the very end adds no empty
// last line, and an empty text gives no lines at all.
std::vector<std::string_view> splitLines(const std::string& text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    // Without a further newline end is npos; the count is then larger than what is left, and
    // substr cuts it to the rest of the text.
    lines.push_back(std::string_view(text).substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// check_ is built while definition_ is still empty and has to see what SetUp reads into it later,
// so it depends on that very object and must be declared after it.
class ProgramCheck : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(definition_.Read(suite::testing::dataFile("sample.sdf"), "d_"), 1); }
  NcSyntaxDefinition definition_;
  NcProgramCheck check_{definition_};
};

TEST_F(ProgramCheck, KeywordsAreFoundByTheirStrings) {
  const struct {
    const char* text;
    int number;
  } cases[] = {
      {"", nc::kEmptyKeyword},
      {"G00 X=1", 1},
      {"ELSE", 9},
      {"END", 12},
      {"ENDIF", 10},
      {"L10:", 16},
      {"* note", 990},
      {"/PROGRAMM A", 17},
      {"G00", -1} /* a lone word is searched in nc_rb */,
      {"FOO X", -1},
      {"ELSE X", -1},
  };
  for (const auto& c : cases) {
    // Starts at 0 so that the -1 expected for a miss can only have been written by the call.
    int number = 0;
    EXPECT_EQ(check_.LookupKeyword(c.text, number), c.number >= 0 ? 1 : 0) << c.text;
    EXPECT_EQ(number, c.number) << c.text;
  }
  // Each entry is an underscore, three digits and the keyword. In the second string "END" is first
  // met inside ENDIF, which is no whole keyword, and the search ends there, although _012END
  // follows. A keyword must therefore stand before longer ones that begin with it.
  EXPECT_EQ(nc::findWholeKeyword("_012END_010ENDIF", "ENDIF"), 10);
  EXPECT_EQ(nc::findWholeKeyword("_010ENDIF_012END", "END"), -1) << "only the first occurrence counts";
}

// A column may lie behind the text: "WAIT 07" lacks its third digit and gives 7, its length. "WAIT
// 1000" gives 8, the fourth digit. For "G01 X=1 F=0" it is 7, the blank in front of the refused
// word, not the word itself.
TEST_F(ProgramCheck, LinesAreCheckedAgainstTheirPatterns) {
  const struct {
    const char* line;
    int column;
  } cases[] = {
      {"", -1},           {"   ", -1},          {"FOO X=1", 0},    {"  g01 x=1 ; comment", -1},
      {"G01 X=1 F=0", 7}, {"G01 X=1 Q=1", 7},   {"G04 T=2,5", -1}, {"IF E1.3", -1},
      {"IF B1.3", 3},     {"IF E1.34", 7},      {"WAIT 007", -1},  {"WAIT 07", 7},
      {"WAIT 1000", 8},   {"G00 Y=R1 + 5", -1}, {"G00 Y=R1 X", 8}, {"G00 Y=R1 + R1000", 11},
  };
  for (const auto& c : cases) EXPECT_EQ(check_.CheckLine(c.line, 1), c.column) << c.line;
}

TEST_F(ProgramCheck, SampleProgramHasNoErrors) {
  const std::string text = suite::testing::readBytes(suite::testing::dataFile("sample_program.ncp"));
  ASSERT_EQ(check_.Analyse(splitLines(text), "1k4.ncp"), 1) << definition_.resultLines.at(1);
  EXPECT_EQ(definition_.resultLines, (std::vector<std::string>{" .... 1k4.ncp", "Keine Fehler gefunden"}));
  EXPECT_EQ(definition_.definitionLines, std::vector<std::string>{"R10 : X3"});
  EXPECT_EQ(definition_.useLines, std::vector<std::string>{"R10 : 8, 10"});
  EXPECT_EQ(definition_.labelLines, std::vector<std::string>{"L10 : X4, 16, 17"});
  // Analyse has to switch collecting off again, or lines matched later would add to its lists.
  EXPECT_FALSE(definition_.crossReference().collecting());
}

TEST_F(ProgramCheck, ErrorsAreListedWithTheirTexts) {
  const std::string longLine = "G00 X=1" + std::string(983, ' ');
  const std::vector<std::string_view> lines = {"JMP L99", "FOO", "JMP L99", "DEFINE R5 1",
                                               "LET R5",  "L7:", "L7:",     longLine};
  EXPECT_EQ(check_.Analyse(lines, ""), 0);
  EXPECT_EQ(definition_.resultLines, (std::vector<std::string>{
                                         " ????  No Name",
                                         "00002 / I000 : Syntaxfehler",
                                         "00008 / I000 : Syntaxfehler",
                                         "00004 / R5 : Parameter mit zwei Arten definiert",
                                         "-00001 / L99 : Marke nicht definiert",
                                         "00006 / L7 : Marke doppelt definiert",
                                     }));
  EXPECT_EQ(definition_.labelLines, (std::vector<std::string>{"L7 : X6, X7", "L99 : 1, 3"}));
  EXPECT_EQ(definition_.definitionLines, std::vector<std::string>{"R5 : X4, X5"});
}

// Leading blanks, lower case and a trailing comment do not hinder the keyword search.
TEST_F(ProgramCheck, KeywordAndStatementForHelp) {
  EXPECT_EQ(check_.KeywordAt("  jmp L10 ; go"), 4);
  EXPECT_EQ(check_.KeywordAt("ELSE"), 9);
  EXPECT_EQ(check_.KeywordAt("nothing here"), -1);
  EXPECT_EQ(check_.StatementAt("  g01 X"), 2);
  EXPECT_EQ(check_.StatementAt("G01 X ; F"), -1) << "inside a comment";
}

// Pattern operators on their own, against sub-patterns of the test's choice.
TEST(PatternMatch, OperatorsGroupsAndTerms) {
  NcSyntaxDefinition d;
  // Patterns name these entries by index. @A3_ tries X or Y; @T0_4_1_7_ takes its operators from
  // entry 0, operand words from 4 and operand patterns from 1, which itself leads on to entry 2.
  // Reordering the list changes what nearly every term case tests.
  d.nc_SubString = {"+-*/", "@p2@|@/r -99 99 0@/", "R@/l 0 999 0@/", "X@|Y@|", "FEED@|SPEED@|"};
  // In a number pattern the lower limit, upper limit and digit count follow each other; a count of
  // 0 leaves the length free, up to ten characters. "12345678901" is within its limits and still
  // fails, at 11. The sign counts as a digit place, so "-07" fills three. In "1000" the number
  // takes three digits and the demanded end of text then fails at column 3.
  const struct {
    const char* what;
    const char* pattern;
    const char* text;
    int column;
  } cases[] = {
      {"b2 against one blank", "A@b2_B", "A B", 1},
      {"b2 against two blanks", "A@b2_B", "A  B", -1},
      {"b1 at the end", "A@b1_", "A", -1},
      {"t3 with two left", "A@t3_", "ABC", 3},
      {"t0 up to the blank", "@t0_ B", "X\tY B", -1},
      {"@0 needs a blank", "A@0B", "AB", 1},
      {"three digits 007", "@/l 0 999 3@/", "007", -1},
      {"three digits 07", "@/l 0 999 3@/", "07", 2},
      {"three digits 1000", "@/l 0 999 3@/@8", "1000", 3},
      {"negative counted", "@/l -99 0 3@/", "-07", -1},
      {"real with a comma", "@/r 0 99 0@/", "2,5", -1},
      {"real out of range", "@/r 0 2 0@/", "2,5", 3},
      {"free integer of ten characters", "@/l 0 99999999999 0@/", "1234567890", -1},
      {"free integer ending behind ten", "@/l 0 99999999999 0@/", "12345678901", 11},
      {"alternative", "@A3_=", "Y=", -1},
      {"no alternative", "@A3_", "W", 0},
      {"mandatory group, second", "@{A@|B@}C", "BC", -1},
      {"mandatory group fails", "@{A@|B@}C", "DC", 0},
      {"optional group left out", "@{A@|B@]C", "C", -1},
      {"optional group before a mandatory one", "@{A@|B@]C@{D@|E@}", "ACE", -1},
      {"end required", "A@8", "AB", 1},
      {"term whole", "@T0_4_1_7_", "R1 + 5", -1},
      {"term ends in front of the blank", "@T0_4_1_7_", "R1 X", 2},
      {"term operand word", "@T0_4_1_7_", "FEED+2", -1},
      {"term operand without match", "@T0_4_1_7_", "R1 + R1000", 5},
      {"term ends behind an operator", "@T0_4_1_7_", "R1 +", -1},
  };
  for (const auto& c : cases) {
    // Without a cross reference nothing is recorded and only the column is tested.
    const nc::NcMatchContext context(d, nullptr, 1);
    EXPECT_EQ(nc::matchPattern(context, c.pattern, c.text), c.column) << c.what;
  }
}

// @p enters the parameter among the definitions and @v among the uses. The last number of the term
// pattern, 7, becomes the kind of R1, and the -1 stands where the operand word list would be
// named. The context's 12 is the line number that turns up in "X12".
TEST(PatternMatch, TermsAndParametersAreRecordedWithTheirKinds) {
  NcSyntaxDefinition d;
  d.nc_SubString = {"+-", "@p2@|@v2@|@/r -99 99 0@/", "R@/l 0 999 0@/"};
  auto& xref = d.crossReference();
  xref.SetCollecting(true);
  const nc::NcMatchContext context(d, &xref, 12);
  EXPECT_EQ(nc::matchPattern(context, "@T0_-1_1_7_", "R1 + 5"), -1);
  EXPECT_EQ(nc::matchPattern(context, "@v2_=@p2_", "R2=R3"), -1);
  EXPECT_EQ(xref.definitions().at("R1").kind, 7);
  EXPECT_EQ(xref.uses().at("R2").kind, nc::kUseKindBase);
  EXPECT_EQ(xref.definitions().at("R3").crossReference, "X12");
  // The context made earlier is used again, so the switch has to be looked at during each match
  // and not when the context is built.
  xref.SetCollecting(false);
  EXPECT_EQ(nc::matchPattern(context, "@p2_", "R4"), -1);
  EXPECT_EQ(xref.definitions().count("R4"), 0u) << "adds only while collecting";
}

}  // namespace
