/*
 * Checks how compile messages become a sorted error list and how file errors are worded. Raw
 * records carry an offset into a buffer of NUL-ended lines; convert() turns them into current
 * entries with column, line text and message, which are then sorted and appended to the
 * accumulated list. The order itself is checked pair by pair through sortsBefore.
 */
#include "compiler/core/CErrorList.h"
#include "compiler/core/Exceptions.h"
#include "compiler/core/ResultText.h"
#include "compiler/tests/TestMessages.h"

#include <gtest/gtest.h>

namespace compiler {
namespace {

using namespace std::string_literals;

TEST(ErrorList, RawRecordsBecomeEntriesOfTheirLine) {
  test::TestMessageSource source;
  const Messages messages(&source);
  // The s suffix keeps the embedded NULs, where a plain C string would end at the first. The lines
  // start at offsets 0, 7 and 15, so offset 11 is column 4 of the second and offset 25 is column
  // 10 of the third.
  const std::string buffer = "G01 X1\0JMP L99\0"s + std::string(100, 'A') + '\0';
  CErrorList list;
  list.setModule(2);
  list.addRaw(0, 2, 7 + 4, 199, "L99");           // in the second line
  list.addRaw(1, 3, 7 + 8 + 10, 202);             // a warning in the long line
  list.addRaw(0, 0, RawError::kNoPosition, 294);  // no line, no position
  list.addRaw(0, 1, 0, 0);                        // no message
  list.convert(buffer, messages);
  EXPECT_TRUE(list.raw().empty());
  const auto& e = list.current();
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[0].column, 4);
  EXPECT_EQ(e[0].lineText, "JMP L99");
  EXPECT_EQ(e[0].text, "L99");
  EXPECT_EQ(e[0].msg, " Fehler 199: L99 - 199-text");
  EXPECT_EQ(e[0].module, 2);
  EXPECT_EQ(e[1].column, 10);
  EXPECT_EQ(e[1].lineText, std::string(80, 'A'));
  // This record came without a text, so the entry takes it from the line, cut to 60 characters;
  // the line text is cut to 80 of its 100.
  EXPECT_EQ(e[1].text, std::string(60, 'A'));
  EXPECT_EQ(e[1].msg, " 275-text 202: 202-text");
  EXPECT_EQ(e[2].column, 0);
  EXPECT_EQ(e[2].lineText, "");
  EXPECT_EQ(e[3].msg, "");

  // Appending must come before clearing, or the accumulated list would stay empty.
  list.sortCurrent();
  list.appendCurrent();
  list.clearCurrent();
  EXPECT_EQ(list.accumulated().size(), 4u);
  EXPECT_EQ(list.errorCount(), 3);
  EXPECT_EQ(list.accumulated().back().message, 294);  // line 0 last
}

TEST(ErrorList, SortRule) {
  const auto entry = [](int module, int line, int level, const char* text) {
    ErrorListEntry e;
    e.module = module;
    e.line = line;
    e.level = level;
    e.text = text;
    return e;
  };
  const struct {
    ErrorListEntry a, b;
    bool before;
  } cases[] = {
      {entry(1, 5, 0, "x"), entry(0, 0, 0, "x"), true},  // a line before none, whatever the module
      {entry(0, 0, 0, "x"), entry(1, 5, 0, "x"), false},
      {entry(0, 9, 1, ""), entry(1, 1, 0, "x"), true},    // then the module
      {entry(1, 2, 1, ""), entry(1, 3, 0, "x"), true},    // then the line
      {entry(1, 3, 0, ""), entry(1, 3, 1, "x"), true},    // then errors before warnings
      {entry(1, 3, 0, "x"), entry(1, 3, 0, ""), true},    // then with text first
      {entry(1, 3, 0, "x"), entry(1, 3, 0, "y"), false},  // equal
      {entry(0, 0, 1, "x"), entry(1, 0, 0, ""), true},    // both without line: module first
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(sortsBefore(cases[i].a, cases[i].b), cases[i].before) << i;
    // The swapped check catches a rule that puts both entries first, which a sort can't work with.
    // Equal entries are left out, as neither precedes the other.
    if (cases[i].before) {
      EXPECT_FALSE(sortsBefore(cases[i].b, cases[i].a)) << i;
    }
  }
}

TEST(ResultText, FileErrorsNameKindFileAndCause) {
  test::TestMessageSource source;
  const Messages messages(&source);
  // The name is shown without its folder and recased, PROG.err as Prog.err.
  EXPECT_EQ(fileErrorText(CAtlFileException(13, 28, "/p/DIR.X/PROG.err"), messages),
            "218-text: Prog.err\n243-text (SysErr 28)");
  EXPECT_EQ(fileKindText("/p/a.ncp"), 226);
  EXPECT_EQ(fileKindText("/p/a.Mix"), 224);
  // The dot in the folder name is no extension, so this file gets the same kind as the unknown
  // ".txt".
  EXPECT_EQ(fileKindText("/p/DIR.X/PROG"), 225);
  EXPECT_EQ(fileKindText("/p/a.txt"), 225);
}

}  // namespace
}  // namespace compiler
