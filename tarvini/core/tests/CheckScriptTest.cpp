// The check script: groups of three lines with comments, blanks and the
// incomplete last group.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/TempFolder.h"
#include "tarvini/core/CheckScript.h"

namespace tarvini {
namespace {

// Each raw line is paired with its cleaned form. The cut starts at the first "//", so "a/b // c //
// d" gives "a/b": the single slash stays, and the blank before the comment goes with it. A
// carriage return counts as a trailing blank.
TEST(CheckScriptTest, CleanLineCutsCommentAndTrailingBlanksOnly) {
  const struct {
    std::string raw;
    std::string clean;
  } cases[] = {
      {"OK   // the controller's reply", "OK"},
      {"  MK 1F00 \t\r", "  MK 1F00"},  // leading blanks stay
      {"// only a comment", ""},
      {"a/b // c // d", "a/b"},
      {"   \r", ""},
      {"OK ", "OK"},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckScript::CleanLine(c.raw), c.clean) << c.raw;
}

// Comment and blank lines may stand before, between and after groups without shifting the
// three-line count. The second group is "  MK 2000", "5.22a", "zz"; the trailer after it is no
// start of a third, so the result is End and not Incomplete.
TEST(CheckScriptTest, ReadsGroupsSkippingEmptyLinesThenEnds) {
  suite::testing::TempFolder t("tarvini-check");
  const std::string path = t.put("Pruefen.script",
                                 "// version check\r\n\r\nMK 1F00\r\nOK   // reply\r\n1A3\r\n"
                                 "   \r\n  MK 2000\r\n5.22a\r\nzz\r\n// trailer\r\n");
  CheckScript script;
  ASSERT_TRUE(script.Open(path));
  CheckGroup g;
  ASSERT_EQ(script.Read(g), CheckScript::Next::Group);
  EXPECT_EQ(g.command, "MK 1F00");
  EXPECT_EQ(g.expectedReply, "OK");
  // The third line is read as hexadecimal.
  EXPECT_EQ(g.ErrorValue(), 0x1A3u);
  ASSERT_EQ(script.Read(g), CheckScript::Next::Group);
  EXPECT_EQ(g.command, "  MK 2000");
  EXPECT_EQ(g.ErrorValue(), 0u);  // an error code that does not scan reads as 0
  EXPECT_EQ(script.Read(g), CheckScript::Next::End);
}

// In the second body "// no code" cleans to nothing and is skipped, so the error code is still
// missing.
TEST(CheckScriptTest, CommandWithoutItsTwoLinesIsIncomplete) {
  suite::testing::TempFolder t("tarvini-check");
  for (const std::string body : {"MK 1\r\n", "MK 1\r\nOK\r\n// no code\r\n"}) {
    CheckScript script;
    ASSERT_TRUE(script.Open(t.put("Pruefen.script", body)));
    CheckGroup g;
    EXPECT_EQ(script.Read(g), CheckScript::Next::Incomplete) << body;
  }
}

// Reading after a failed Open gives End, the same as a finished script.
TEST(CheckScriptTest, MissingFileDoesNotOpen) {
  suite::testing::TempFolder t("tarvini-check");
  CheckScript script;
  EXPECT_FALSE(script.Open(t / "Pruefen.script"));
  CheckGroup g;
  EXPECT_EQ(script.Read(g), CheckScript::Next::End);
}

}  // namespace
}  // namespace tarvini
