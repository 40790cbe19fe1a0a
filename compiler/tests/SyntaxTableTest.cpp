/*
 * Checks both halves of the syntax table: the builder turns a definition text into a binary image,
 * and the table loads that image and answers lookups of statements, sub-rules, lists and markers.
 * Tests either work on images in memory or go through files, with output written to a temporary
 * folder. Expected message texts such as 132-text come from the test message source, so they pin
 * the number and the layout, not real wording. Failed builds must raise the right exception and,
 * where files are used, leave no output behind.
 */
#include "compiler/core/CBinFile.h"
#include "compiler/core/CSyntaxTable.h"
#include "compiler/core/CSyntaxTableBuilder.h"
#include "compiler/core/Exceptions.h"
#include "compiler/tests/TestMessages.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace compiler {
namespace {

using suite::testing::TempFolder;

const std::string kData = SUITE_TEST_DATA_DIR;

class SyntaxTableTest : public ::testing::Test {
 protected:
  std::string build(std::string_view text) { return builder.BuildImage(text); }
  // The text of the compiler exception a build raises ("" when it builds).
  std::string buildError(std::string_view text) {
    try {
      builder.BuildImage(text);
    } catch (const CCompilerException& e) {
      return e.description();
    }
    return "";
  }
  // A build error is not caught here, so a definition that should load but does not build fails
  // the test with its exception.
  void load(std::string_view text) { table.LoadImage(build(text)); }

  // Members are constructed in this order: messages is given source, and builder and table are
  // given messages, so each receives an object that already exists.
  test::TestMessageSource source;
  Messages messages{&source};
  CSyntaxTableBuilder builder{messages};
  CSyntaxTable table{messages};
};

TEST_F(SyntaxTableTest, TinyDefinitionMatchesTheHandComputedTable) {
  const std::string golden = test::readBytes(kData + "/tiny_definition.pro");
  // Checked first, so a data file that cannot be read, which comes back as an empty string, stops
  // the test here.
  ASSERT_EQ(golden.size(), 1170u);
  EXPECT_EQ(build(test::readBytes(kData + "/tiny_definition.def")), golden);

  // Through the files, with Windows line ends in the definition text.
  TempFolder dir("compiler-tiny");
  std::string crlf;
  for (char c : test::readBytes(kData + "/tiny_definition.def"))
    crlf += c == '\n' ? "\r\n" : std::string(1, c);
  test::writeBytes(dir / "tiny.def", crlf);
  // The definition was written as tiny.def but is opened as TINY.DEF, so the builder has to find
  // files whatever the case of their names. The carriage returns must leave no trace in the image.
  builder.Build(dir / "TINY.DEF", dir / "TINY.PRO");
  EXPECT_EQ(test::readBytes(dir / "TINY.PRO"), golden);
}

TEST_F(SyntaxTableTest, LoadedTinyTableAnswersLookups) {
  table.Load(kData + "/tiny_definition.pro");
  ASSERT_EQ(table.statementCount(), 3);
  // The literal is split because a hex escape takes every hex digit that follows: in one piece, 01
  // would become part of the escape.
  EXPECT_STREQ(table.statementName(0),
               "\xB6"
               "01");
  EXPECT_EQ(table.defaultStatementIndex(), 0);

  // Longest name first, resuming at index + 1 gives the next candidate.
  auto m = table.statementLookup("G012");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->index, 1);
  EXPECT_EQ(m->length, 3u);
  EXPECT_STREQ(table.statementRule(1), "X NUM");
  m = table.statementLookup("G012", m->index + 1);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->index, 2);
  EXPECT_EQ(m->length, 2u);
  EXPECT_STREQ(table.statementRule(2), "Y 3.14");
  EXPECT_FALSE(table.statementLookup("G012", 3));
  EXPECT_FALSE(table.statementLookup("M02"));
  EXPECT_FALSE(
      table.statementLookup("\xB6"
                            "01"));

  std::string keyword = "G01";
  // The default matches with length 0, as it takes nothing from the input, and its own name is
  // written into keyword. The plain lookup above does not find it even by that name.
  m = table.defaultStatementLookup(keyword, 2);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->index, 0);
  EXPECT_EQ(m->length, 0u);
  EXPECT_EQ(keyword,
            "\xB6"
            "01");
  EXPECT_FALSE(table.defaultStatementLookup(keyword, 1));

  m = table.subRuleLookup("NUM X");
  ASSERT_TRUE(m);
  EXPECT_STREQ(table.subRuleValue(m->index), "<r:-9;9>");
  EXPECT_STREQ(table.inlineCommentMarker(), ";");
  EXPECT_STREQ(table.lineCommentMarker(), "*");
  EXPECT_STREQ(table.defineKeyword(), "DEF");
  // A part that the definition leaves out reads as a null pointer, and an absent list as one with
  // no names.
  EXPECT_EQ(table.single(CSyntaxTable::kStringT), nullptr);
  ASSERT_EQ(table.listCount(CSyntaxTable::kPostParse), 1);
  EXPECT_STREQ(table.listName(CSyntaxTable::kPostParse, 0), "kvx_jump_offset");
  EXPECT_EQ(table.listCount(CSyntaxTable::kListR), 0);
}

TEST_F(SyntaxTableTest, StatementsKeepDefinitionOrderAmongEqualNames) {
  load("G0!.first!#\nG01!.x!#\nG0!.second!#\n");
  // G01 moves to the front because its name is longer, while the two G0 entries stay in the order
  // they were written.
  EXPECT_STREQ(table.statementRule(0), "x");
  EXPECT_STREQ(table.statementRule(1), "first");
  EXPECT_STREQ(table.statementRule(2), "second");
  EXPECT_EQ(table.defaultStatementIndex(), -1);
  std::string keyword = "G0";
  EXPECT_FALSE(table.defaultStatementLookup(keyword, 0));
}

TEST_F(SyntaxTableTest, MacrosReplaceOnlyWholeNames) {
  load("PI!.3.14!%\nP!.9!%\nS!.X=PI PIX X_PI (PI) P!#\n");
  // PIX and X_PI are longer names that merely contain PI, so they stay. P is replaced where it
  // stands alone, but not inside PI.
  EXPECT_STREQ(table.statementRule(0), "X=3.14 PIX X_PI (3.14) 9");
}

TEST_F(SyntaxTableTest, LinesJoinWithoutTrailingBlanksAndSkippedTextVanishes) {
  load("S!.A  \n  B\t\n!#\n![ T!.never!# !] !?R!.r !$ note\n !$!!x!*\n");
  // The two blanks come from the start of the second line: those after A and the tab after B are
  // dropped, and the line end itself adds nothing.
  EXPECT_STREQ(table.statementRule(0), "A  B");
  ASSERT_EQ(table.statementCount(), 1);
  EXPECT_STREQ(table.subRuleName(0), "R");
  // The note between its two markers vanishes but the blank before it stays, and a doubled
  // exclamation mark stands for one.
  EXPECT_STREQ(table.subRuleValue(0), "r !x");
}

TEST_F(SyntaxTableTest, DefinitionSizeLimit) {
  const std::string head = "G01!.X!#\n!$";
  // The filler is a comment, so the limit counts the raw text, not what is left of it: 11 bytes of
  // head, 129986 of filler and 2 for the end marker make 129999, the largest size that builds.
  std::string text = head + std::string(129999 - head.size() - 2, 'c') + "!$";
  ASSERT_EQ(text.size(), 129999u);
  load(text);
  EXPECT_EQ(table.statementCount(), 1);

  TempFolder dir("compiler-size");
  test::writeBytes(dir / "ok.def", text);
  builder.Build(dir / "ok.def", dir / "ok.pro");
  // One more byte inside the comment makes 130000, which is refused.
  text.insert(head.size(), "c");
  test::writeBytes(dir / "big.def", text);
  try {
    builder.Build(dir / "big.def", dir / "big.pro");
    FAIL() << "130000 bytes built";
  } catch (const CCompilerException& e) {
    EXPECT_EQ(e.description(), "FEHLER (132): 132-text");
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "big.pro"));
}

TEST_F(SyntaxTableTest, OffsetsBeyond16BitsAreRefused) {
  // Fits the 130000 bytes, but string offsets past 65535 cannot be stored.
  EXPECT_EQ(buildError("S!." + std::string(70000, 'x') + "!#"), "FEHLER (132): 132-text");
  // Output growing into the unread text: a macro longer than its uses allow.
  const std::string big = "M!." + std::string(60000, 'v') + "!%\nS!.M M M!#";
  // The three uses need 180002 bytes, 60000 each and two blanks. Unlike the error above, this one
  // names the line being read. rfind with start 0 can match only at the front, so it tests the
  // prefix.
  EXPECT_EQ(buildError(big).rfind("FEHLER (132):  132-text  Zeile 2", 0), 0u) << buildError(big);
}

TEST_F(SyntaxTableTest, BuildErrorsNameNumberLineAndText) {
  EXPECT_EQ(buildError(test::readBytes(kData + "/broken/unknown_directive.def")),
            "FEHLER (133):  133-text  Zeile 2  Text: ABC!qDEF");
  // The quoted text starts after the tab and is cut to 20 characters, with dots for the rest; the
  // shorter text above is quoted whole.
  EXPECT_EQ(buildError("ok!.x!#\n\tA123456789B123456789!qC\n"),
            "FEHLER (133):  133-text  Zeile 2  Text: A123456789B123456789...");

  const struct {
    const char* file;
    int number;
    int line;
  } cases[] = {
      {"marker_in_named_entry", 134, 1},
      {"inline_marker_twice", 135, 2},
      {"line_marker_twice", 135, 1},
      {"comment_without_end", 136, 3},
      {"statement_without_name_end", 137, 1},
      {"sub_rule_without_name_end", 137, 1},
      {"macro_without_name_end", 137, 1},
      {"entry_without_end", 138, 2},
      {"name_end_twice", 138, 1},
      {"empty_name", 139, 1},
      {"name_begins_with_nul", 139, 1},  // as a macro it would match without moving on
      {"define_twice", 140, 1},
      {"list_v_21_names", 141, 21},
      {"list_n_21_names", 142, 21},
      {"list_e_21_names", 143, 21},
      {"list_r_21_names", 144, 21},
      {"string_i_twice", 145, 1},
      {"string_m_twice", 147, 1},
      {"string_t_twice", 148, 1},
      {"repeated_sub_rule", 156, 3},  // reported at the repeat
  };
  TempFolder dir("compiler-broken");
  for (const auto& c : cases) {
    // The number appears twice, once in the frame and once in the text from the test message
    // source. What follows the head is left unchecked.
    const std::string head = "FEHLER (" + std::to_string(c.number) + "):  " + std::to_string(c.number) +
                             "-text  Zeile " + std::to_string(c.line) + "  Text: ";
    std::string text;
    try {
      builder.Build(kData + "/broken/" + c.file + ".def", dir / "broken.pro");
    } catch (const CCompilerException& e) {
      text = e.description();
    }
    // A build that raises nothing leaves text empty, which does not begin with head either, so it
    // fails here.
    EXPECT_EQ(text.rfind(head, 0), 0u) << c.file << " -> " << text;
    EXPECT_FALSE(std::filesystem::exists(dir / "broken.pro")) << c.file;
  }
  // Twenty names fit each list.
  std::string twenty = test::readBytes(kData + "/broken/list_v_21_names.def");
  // Cuts from the last name to the end of the text, which leaves twenty names; the empty error
  // text below means that they build.
  twenty.erase(twenty.rfind("s20"));
  EXPECT_EQ(buildError(twenty), "");
}

// Our test dialect uses every directive; its table drives the later stages.
TEST_F(SyntaxTableTest, SampleDialectBuildsWithEveryPart) {
  TempFolder dir("compiler-dialect");
  builder.Build(kData + "/dialect/def.txt", dir / "DEF.PRO");
  // The table was written as DEF.PRO, so loading also has to ignore the case of the file name.
  table.Load(dir / "def.pro");
  EXPECT_EQ(table.statementCount(), 29);
  EXPECT_EQ(table.subRuleCount(), 5);
  EXPECT_EQ(table.defaultStatementIndex(), 0);
  EXPECT_EQ(table.listCount(CSyntaxTable::kListR), 2);
  EXPECT_EQ(table.listCount(CSyntaxTable::kPreprocessing), 8);
  EXPECT_EQ(table.listCount(CSyntaxTable::kPostParse), 8);
  EXPECT_EQ(table.listCount(CSyntaxTable::kFinal), 3);
  // Unset parts read as null, so this proves that the dialect defines each of them.
  for (int s = 0; s < CSyntaxTable::kSingleCount; ++s)
    EXPECT_NE(table.single(static_cast<CSyntaxTable::Single>(s)), nullptr) << s;
  EXPECT_STREQ(table.single(CSyntaxTable::kStringM), "5.10");
  EXPECT_FALSE(table.statementLookup("G02"));  // inside the skipped group

  auto m = table.statementLookup("ENDIF");
  ASSERT_TRUE(m);
  EXPECT_STREQ(table.statementName(m->index), "ENDIF");
  // ENDIF also begins with END, and resuming after the longer match reaches that shorter name.
  m = table.statementLookup("ENDIF", m->index + 1);
  ASSERT_TRUE(m);
  EXPECT_STREQ(table.statementName(m->index), "END");
  EXPECT_STREQ(table.statementRule(table.statementLookup("STOP")->index), "@<s:0x7F> [_ \"!\"]");
  EXPECT_STREQ(table.statementRule(table.statementLookup("G01")->index),
               "@<s:0x11> ^[3: _ AXIS REAL]     [_ \"F=\" <u:1;30000> @<s:>]");
  EXPECT_STREQ(table.subRuleValue(table.subRuleLookup("REAL")->index),
               "\"=\" _ @S(27) <r:-99999.999;99999.999> @S(26)");
}

TEST_F(SyntaxTableTest, DamagedTablesFailToLoadWith151) {
  const std::string good = test::readBytes(kData + "/tiny_definition.pro");
  auto loadError = [&](std::string image) {
    try {
      table.LoadImage(std::move(image));
    } catch (const CCompilerException& e) {
      return e.description();
    }
    // A plain "" would not compile: all returns of the lambda must deduce the same type, and the
    // one above returns a std::string.
    return std::string();
  };
  std::string badEnd = good;
  badEnd.back() = 5;
  EXPECT_EQ(loadError(badEnd), "FEHLER (151): 151-text");
  EXPECT_EQ(loadError(good.substr(0, good.size() - 1)), "FEHLER (151): 151-text");
  std::string badOffset = good;
  // A high byte of 7F makes the offset at least 32512, far outside the 1170 bytes of the image.
  badOffset[96] = '\x7F';  // high byte of the sub-rule's name offset
  EXPECT_EQ(loadError(badOffset), "FEHLER (151): 151-text");
  EXPECT_EQ(loadError(good + std::string(130000, '\0')), "FEHLER (151): 151-text");
  EXPECT_FALSE(table.loaded());
  // The same table object takes a good image after the failed loads, so a failure does not block
  // later use.
  EXPECT_EQ(loadError(good), "");
}

TEST_F(SyntaxTableTest, TableWriteFailureIsAFileError) {
  TempFolder dir("compiler-write_failure");
  test::writeBytes(dir / "tiny.def", test::readBytes(kData + "/tiny_definition.def"));
  try {
    builder.Build(dir / "tiny.def", dir / "nofolder/TINY.PRO");
    FAIL() << "written into a missing folder";
  } catch (const CAtlFileException& e) {
    // The definition itself is readable and valid, so the failure comes from writing, and the
    // exception must name the output path, not the definition.
    EXPECT_EQ(e.cause(), 3);
    EXPECT_EQ(e.fileName(), dir / "nofolder/TINY.PRO");
  }
}

}  // namespace
}  // namespace compiler
