#include "compiler/core/CCodeGenerator.h"
#include "compiler/core/CErrorList.h"
#include "compiler/core/CLineParser.h"
#include "compiler/core/COptionSet.h"
#include "compiler/core/CSourceText.h"
#include "compiler/core/CSyntaxTable.h"
#include "compiler/core/CSyntaxTableBuilder.h"
#include "compiler/core/Exceptions.h"
#include "compiler/tests/TestMessages.h"
#include "platform/testing/FileBytes.h"

#include <gtest/gtest.h>

namespace compiler {
namespace {

using Bytes = std::vector<std::uint8_t>;
const std::string kDefects = std::string(SUITE_SOURCE_DIR) + "/compiler/tests/data/dialect/defects/";

// The test catalogue with the two formats the module loop fills in.
class ParserMessages : public test::TestMessageSource {
 public:
  // Only the two progress formats need real placeholders; other numbers keep the plain test texts.
  std::optional<std::string> lookup(int number) const override {
    if (number == 245) return "Zeile %d";
    if (number == 246) return "%d Zeilen";
    return test::TestMessageSource::lookup(number);
  }
};

// Holds a complete parser with everything it refers to. Members are built in declaration order, so
// the parser has to stay below the table, generator, error list and options that it is given.
class ParserTest : public ::testing::Test {
 protected:
  // The definition becomes a table image in memory, so no file is needed, and a test may call this
  // again to change its rules.
  void define(const std::string& definition) { table.LoadImage(builder.BuildImage(definition)); }
  // Parses the first line of the source lines given.
  CLineParser::Result parse(const std::string& lines) {
    start(lines);
    return parser.parseLine(0);
  }
  // Clears what the previous line left behind, so that rows of one table cannot influence each
  // other, then ties the parser to the new text.
  void start(const std::string& lines) {
    options.reset();
    gen.reset();
    errors.clearRaw();
    src.SetText(lines);
    parser.useSource(src, 0);
  }
  Bytes code() {
    // The code of the statement just parsed has to be committed before committedCode can show it.
    gen.commit();
    return gen.committedCode();
  }
  std::vector<int> messages() const { return test::messageNumbers(errors); }
  // The number of the fatal rule error a parse raises, 0 for none.
  int fatalNumber(const std::string& lines) {
    try {
      parse(lines);
    } catch (const CCompilerException& e) {
      lastFatal = e.description();
      // Conversion starts after the bracket and stops at the closing one, so "FEHLER (181): ..."
      // gives 181. An exception that is no rule error gives -1.
      return e.isFatalRule() ? std::stoi(e.description().substr(e.description().find('(') + 1)) : -1;
    }
    return 0;
  }

  ParserMessages source;
  Messages messages_{&source};
  COptionSet options;
  CErrorList errors;
  CCodeGenerator gen{messages_, options, errors};
  CSyntaxTable table{messages_};
  CSyntaxTableBuilder builder{messages_};
  CSourceText src{messages_};
  CLineParser parser{messages_, table, gen, errors, options};
  std::string lastFatal;
};

TEST_F(ParserTest, NumberFieldsReadCheckAndCommit) {
  define(
      "D3!.<3d:0;999>!#\nI!.<i:-10;10>!#\nU!.<u:0;65535>!#\nX!.<x:0;FF>!#\nR!.<r:-1.5;2e3>!#\n"
      "Z!.<03d:0;500>!#\nZ!.^&!#\nW!.<3d:0;500>!#\nW!.^&!#");
  // Shows the order of checks: D37 has too few digits for width 3 and gives 189, a sign where the
  // range has no negative part gives 188, and a value outside the range gives 187. The 40-digit
  // number and 1E999 must also end in 187 and not wrap or become infinite.
  const struct {
    const char* line;
    int message;  // 0: compiled
    double value;
    bool committed;
  } cases[] = {
      {"D3007", 0, 7, false},      {"D3123", 0, 123, false},
      {"D37", 189, 0, false},      {"D3+12", 188, 0, false},
      {"D3-12", 188, 0, false},    {"D3", 186, 0, false},
      {"I-0x0A", 0, -10, false},   {"I10", 0, 10, false},
      {"I11", 187, 0, false},      {"I1234567890123456789012345678901234567890", 187, 0, false},
      {"U65535", 0, 65535, false}, {"U65536", 187, 0, false},
      {"XFF", 0, 255, false},      {"X100", 187, 0, false},
      {"R.5", 0, 0.5, false},      {"R2E3", 0, 2000, false},
      {"R-1.5", 0, -1.5, false},   {"R+1", 188, 0, false},
      {"R1E999", 187, 0, false},   {"Z600", 187, 0, true},  // width 0...: final, the second Z is not tried
      {"Z6", 189, 0, true},        {"W600", 0, 0, false},   // the second W takes the line
  };
  for (const auto& c : cases) {
    const auto r = parse(c.line);
    if (c.message == 0) {
      EXPECT_EQ(r, CLineParser::kOk) << c.line;
      EXPECT_TRUE(errors.raw().empty()) << c.line;
      const auto& x = parser.registers();
      // Real fields leave their value in xr, the integer ones in x.
      EXPECT_EQ(c.line[0] == 'R' ? x.xr : static_cast<double>(x.x), c.value) << c.line;
    } else {
      EXPECT_EQ(r, CLineParser::kFailed) << c.line;
      EXPECT_EQ(messages(), std::vector<int>{c.message}) << c.line;
    }
  }
}

TEST_F(ParserTest, CandidatesAndTheBestAttempt) {
  // Both candidates fail: the errors of the one that read farther stay,
  // whichever was tried first.
  define("AB!.\"X\"!#\nA!.\"BCD\"!#");
  // The AB rule stops at position 2, where it wants X; the A rule reads on to position 3 and stops
  // at E, so its error is kept.
  EXPECT_EQ(parse("ABCE"), CLineParser::kFailed);
  ASSERT_EQ(messages(), std::vector<int>{185});
  EXPECT_EQ(errors.raw()[0].position, 3u);
  EXPECT_EQ(errors.raw()[0].line, 1);
  define("AB!.\"CX\"!#\nA!.\"B\"!#");
  // Now the longer keyword gets farther: AB reads C and fails at position 3, whereas A ends after
  // B with input left at position 2.
  EXPECT_EQ(parse("ABCD"), CLineParser::kFailed);
  ASSERT_EQ(messages(), std::vector<int>{185});
  EXPECT_EQ(errors.raw()[0].position, 3u);

  // No statement and no default statement: 182 at column 0, unless quiet.
  define("G!.\"1\"!#");
  EXPECT_EQ(parse("\n  Q1"), CLineParser::kFailed);
  EXPECT_EQ(messages(), std::vector<int>{182});
  EXPECT_EQ(errors.raw()[0].position, 0u);
  gen.setQuiet(true);
  // The error list is not cleared before this call, so a single 182 afterwards proves that the
  // quiet attempt added nothing although it failed.
  EXPECT_EQ(parser.parseLine(1), CLineParser::kFailed);
  EXPECT_EQ(messages(), std::vector<int>{182});

  // Input left after the rule; the default statement gets the whole line.
  define(
      "G!.\"1\"!#\n\xB6"
      "01!.^&\":\" @<c:7>!#");
  EXPECT_EQ(parse("G12"), CLineParser::kFailed);
  EXPECT_EQ(messages(), std::vector<int>{183});
  // The G rule leaves the colon over and fails; the default statement then reads from the start of
  // the line up to the colon and writes 7.
  EXPECT_EQ(parse("G1:"), CLineParser::kOk);
  EXPECT_EQ(parser.keyword(),
            "\xB6"
            "01");
  EXPECT_EQ(code(), Bytes{7});
}

// Outside input of any form ends in raw errors, never beyond the line.
TEST_F(ParserTest, AnySourceLineGivesRawErrors) {
  define(
      "G!.\"1\" <d:0;9>!#\n\xB6"
      "01!.^&\":\"!#");
  // Long digit runs must be out of range and not wrap into 0 to 9. Bytes 0x80 and 0xFF are no
  // digits, so the number counts as missing, and a blank line lacks the colon that the default
  // statement wants.
  const struct {
    std::string line;
    int message;
  } cases[] = {
      {"G1" + std::string(100000, '7'), 187},
      {"G1\x80\xFF", 186},
      {"   ", 190},
      {"\xB6"
       "01",
       190},
      {"G1" + std::string(40, '9'), 187},
  };
  for (const auto& c : cases) {
    // The length names the failing row without printing 100000 characters.
    EXPECT_EQ(parse(c.line), CLineParser::kFailed) << c.line.size();
    EXPECT_EQ(messages(), std::vector<int>{c.message}) << c.line.size();
  }
}

TEST_F(ParserTest, CommitmentMakesLaterErrorsFinal) {
  // Both pairs have a short keyword that takes any rest. Only G1 contains ^s, so its failure at Y
  // is final and G is not tried, while H1Y falls back to H.
  define("G1!.^s \"X\"!#\nG!.^&!#\nH1!.\"X\"!#\nH!.^&!#");
  EXPECT_EQ(parse("G1Y"), CLineParser::kFailed);
  EXPECT_EQ(messages(), std::vector<int>{185});
  EXPECT_EQ(parse("H1Y"), CLineParser::kOk);
  EXPECT_EQ(parser.keyword(), "H");
}

TEST_F(ParserTest, LiteralErrors) {
  define(
      "L!.\"A B\"!#\n\xB6"
      "01!.\"Q\"!#");
  const struct {
    const char* line;
    int message;
  } cases[] = {{"LAXB", 276}, {"LAB", 276}, {"LA", 184}, {"LC", 185}, {"Z", 182}};
  for (const auto& c : cases) {
    EXPECT_EQ(parse(c.line), CLineParser::kFailed) << c.line;
    EXPECT_EQ(messages(), std::vector<int>{c.message}) << c.line;
  }
  // A doubled quote inside a rule literal stands for one quote in the source.
  define("Q!.\"A\"\"B\"!#");
  EXPECT_EQ(parse("QA\"B"), CLineParser::kOk);
}

TEST_F(ParserTest, GroupsAlternativesAndRepeats) {
  define(
      "N!.^[3: _ <d:0;9> @<c:>]!#\nM!.^{2: _ <d:0;9> @<c:>}!#\n"
      "C!.{\"AB\" \"X\" @<c:1> || \"A\" \"Y\" @<c:2> | \"ABZ\" @<c:3>}!#\n"
      "O!.[\"A\" @<c:9> \"B\"] \"AC\"!#\nP!.^[ \"A\"]!#\nS!.^[4: ^<s:s+1>] @<c:s>!#");
  // Square brackets allow zero rounds and braces need one, so N alone compiles and M alone gives
  // 186. A fourth number after N stays unread and gives 183. In OAC the option reads A and writes
  // 9 before it fails at C; both are undone, and "AC" then matches from the start.
  const struct {
    const char* line;
    int message;
    Bytes code;
  } cases[] = {
      {"N 1 2 3", 0, {1, 2, 3}},
      {"N", 0, {}},
      {"N 1 2 3 4", 183, {}},
      {"M 4 5", 0, {4, 5}},
      {"M", 186, {}},
      {"CAY", 0, {2}},
      {"CABZ", 0, {3}},
      {"CABQ", 185, {}},  // the farther first alternative's error
      {"OAC", 0, {}},     // the failed option leaves the input and code as they were
      {"PAAAA", 0, {}},
      {"S", 0, {4}},  // rounds that read nothing still count
  };
  for (const auto& c : cases) {
    const auto r = parse(c.line);
    EXPECT_EQ(messages(), c.message ? std::vector<int>{c.message} : std::vector<int>{}) << c.line;
    EXPECT_EQ(r == CLineParser::kOk, c.message == 0) << c.line;
    if (c.message == 0) {
      EXPECT_EQ(code(), c.code) << c.line;
    }
  }
  parse("CABQ");
  EXPECT_EQ(errors.raw()[0].position, 3u);
}

TEST_F(ParserTest, CodeCommandsAndExpressions) {
  define(
      "E!.<d:0;99> @<s:x*2+1> @<c:-1> @<l:0x10-3*2> ^<s:7> @<s:s/2> @<c:>!#\n"
      "F!.<r:0;9> @<f:> @<f:-0.5> ^<d:x*2> @<d:s>!#\n"
      "H!.@[0A1b] @<l:0x01020304> @Cm(2)!#\n"
      "M!.@Mr(2) @<s:0x0A0B> @<s:0x0C0D> @Mm(2)!#\n"
      "T!._ @Ab ^$ @Ae!#\nK!.@T(3) ^&\"=\" @Ab ^& @Ae!#");
  // Expressions run from left to right without precedence: 0x10-3*2 is (16-3)*2 = 26. Values are
  // written high byte first. H writes six bytes and cuts the last two; M reserves two bytes and
  // moves the last two into them, so 0C0D comes before 0A0B. Tokens end with a zero byte.
  const struct {
    const char* line;
    Bytes code;
  } cases[] = {
      {"E5", {0, 11, 0xFF, 0, 0, 0, 26, 0, 3, 5}},
      {"F1.5", {0x3F, 0xC0, 0, 0, 0xBF, 0, 0, 0, 0x40, 0x08, 0, 0, 0, 0, 0, 0}},
      {"H", {0x0A, 0x1B, 1, 2}},
      {"M", {0x0C, 0x0D, 0x0A, 0x0B}},
      {"T AB", {'A', 'B', 0}},
      {"KX=YZ", {'Y', 'Z', 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse(c.line), CLineParser::kOk) << c.line;
    EXPECT_TRUE(errors.raw().empty()) << c.line;
    EXPECT_EQ(code(), c.code) << c.line;
  }
  // These registers belong to the last row, KX=YZ, so that row has to stay last.
  EXPECT_EQ(parser.registers().t, 3);
  EXPECT_EQ(parser.registers().token, "YZ");  // the last token
}

TEST_F(ParserTest, InputCommands) {
  define(
      "V!._ ^$a @S(41)!#\nK!.^&\"=\"!#\nDO!._ ^#!#\nG!.@<c:1>!#\n"
      "BL!.@<c:0xB0> ^#\"END\" @<c:0xB1>!#\nB1!.@<c:0xB0> ^#\"\" @<c:0xB1>!#\n"
      "T!.\"&\" ^n \"B\"!#");
  const struct {
    const char* lines;
    int message;
    Bytes code;
    std::size_t lastLine;
  } cases[] = {
      {"V 1A", 302, {}, 0},
      {"V A1_", 0, {0, 0}, 0},
      {"KAB", 190, {}, 0},
      {"DO G", 0, {1}, 0},
      {"DO Q", 182, {}, 0},
      {"BL\nG\nEND", 0, {0xB0, 1, 0xB1}, 2},
      {"BL X\nG\nEND", 260, {}, 0},
      {"BL\nG", 261, {0xB0, 1, 0xB1}, 1},
      {"B1\nG\nG", 0, {0xB0, 1, 0xB1}, 1},
      {"T&\nB", 0, {}, 1},
      {"T&X\nB", 262, {}, 0},
      {"T&", 263, {}, 0},
  };
  for (const auto& c : cases) {
    const auto r = parse(c.lines);
    EXPECT_EQ(messages(), c.message ? std::vector<int>{c.message} : std::vector<int>{}) << c.lines;
    // The row with 261 has a message and code as well, so its code is compared too.
    if (c.message == 0 || !c.code.empty()) {
      EXPECT_EQ(code(), c.code) << c.lines;
    }
    if (c.message == 0) {
      EXPECT_EQ(r, CLineParser::kOk) << c.lines;
      // The index counts from 0 and names the last line used: BL, G, END finishes at 2.
      EXPECT_EQ(parser.lineIndex(), c.lastLine) << c.lines;
    }
  }
  // A failing line inside a block: its own error and line, the parse error flag.
  EXPECT_EQ(parse("BL\nG\nQ\nEND"), CLineParser::kOk);
  EXPECT_EQ(messages(), std::vector<int>{182});
  EXPECT_EQ(errors.raw()[0].line, 3);
  EXPECT_TRUE(options.parseError);
  // The failing line adds no code, but the block still gets its closing byte.
  EXPECT_EQ(code(), (Bytes{0xB0, 1, 0xB1}));
}

TEST_F(ParserTest, ModuleLoopReportsProgressAndStops) {
  define("G!.@<c:1>!#");
  std::string lines;
  for (int i = 0; i < 25; ++i) lines += "G\n";
  start(lines + "Q");
  std::vector<std::pair<ClientTextKind, std::string>> texts;
  parser.setClientText([&](ClientTextKind kind, const std::string& text) { texts.emplace_back(kind, text); });
  parser.parseModule(src, 0);
  const std::vector<std::pair<ClientTextKind, std::string>> expected{
      {ClientTextKind::kOutputOnly, "Zeile 10"},
      {ClientTextKind::kOutputOnly, "Zeile 20"},
      {ClientTextKind::kInsert, "26 Zeilen"}};
  EXPECT_EQ(texts, expected);
  EXPECT_EQ(code().size(), 25u);
  EXPECT_TRUE(options.parseError);
  EXPECT_EQ(errors.raw().back().line, 26);

  // The parser receives the address of the flag, so the flag must outlive the parsing that reads
  // it. It is already set when parseModule starts, and the call has to end with an exception.
  std::atomic<bool> stop{true};
  parser.setStopFlag(&stop);
  try {
    parser.parseModule(src, 0);
    FAIL() << "no stop";
  } catch (const CCompilerException& e) {
    // This description has no number in brackets, unlike the rule errors that fatalNumber reads.
    EXPECT_EQ(e.description(), "208-text");
  }
}

// Each rule defect ends the parse with its number and the rule excerpt.
TEST_F(ParserTest, RuleDefectsAreFatal) {
  const struct {
    const char* file;
    const char* line;
    int number;
  } cases[] = {
      {"group_end_outside_group", "XAB", 159},
      {"quote_not_closed", "XA", 160},
      {"unknown_code_command", "X", 161},
      {"unknown_sub_rule", "X", 162},
      {"unknown_input_command", "X", 163},
      {"action_without_close", "X", 164},
      {"unknown_action", "X", 165},
      {"sub_rule_calls_itself", "X", 166},
      {"group_not_closed", "XC", 167},
      {"group_not_closed", "XA", 167},
      {"group_closed_by_other_bracket", "XA", 167},
      {"repeat_option_count_zero", "X", 168},
      {"repeat_choice_count_zero", "X", 169},
      {"byte_out_of_range", "X", 171},
      {"bad_hex_byte", "X", 172},
      {"end_without_mark", "X", 173},
      {"cut_without_count", "X", 174},
      {"reserve_without_count", "X", 175},
      {"move_without_close", "X", 176},
      {"move_without_reservation", "X", 177},
      {"unknown_field_type", "X1", 178},
      {"field_without_semicolon", "X1", 179},
      {"token_text_not_closed", "X", 180},
      {"token_text_too_long", "X", 181},
      {"block_begin_without_kind", "X", 251},
      {"block_end_without_kind", "X", 252},
      {"block_text_not_closed", "X", 258},
      {"block_text_too_long", "X", 259},
      {"register_unknown_type", "X", 268},
      {"type_without_close", "X", 271},
  };
  for (const auto& c : cases) {
    // The table must accept the defective definition; the defect shows only when a line reaches
    // that part of the rule, which is why each row brings its own line.
    define(suite::testing::readBytes(kDefects + c.file + ".def"));
    EXPECT_EQ(fatalNumber(c.line), c.number) << c.file;
  }
  define(suite::testing::readBytes(kDefects + "token_text_too_long.def"));
  // Called for its side effect on lastFatal; the loop has already checked the number.
  fatalNumber("X");
  // The excerpt keeps 15 characters: ^&" and the twelve letters A to L.
  EXPECT_EQ(lastFatal, "FEHLER (181):  181-text  Text: ^&\"ABCDEFGHIJKL...");
}

}  // namespace
}  // namespace compiler
