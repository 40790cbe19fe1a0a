// Reading terminal scripts: comments, numbers, quoted arguments, slots and
// file names in the script's folder.

#include <gtest/gtest.h>

#include "kvxtty/core/TerminalScript.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

namespace kvxtty {
namespace {

// Text from // onward is cut, then trailing blanks. Leading blanks stay, as in "  3 #$1", and
// lines left empty disappear.
TEST(TerminalScript, CommentsAndBlankLinesAreDropped) {
  TerminalScript script;
  script.SetText(
      "// fetch the bus table\r\n\r\n1 COM3 #$0\r\n  3 #$1 // the monitor\r\n9 \"@@\" #$1   \r\n//\r\n2", "");
  EXPECT_EQ(script.Lines(), (std::vector<std::string>{"1 COM3 #$0", "  3 #$1", "9 \"@@\" #$1", "2"}));
}

// A slot mark inside quotes is text, so "#$3" in the first row is not listed, and the blanks
// before "hello" are trimmed. A slot above the limit or without a digit gives -1. In the row with
// the open quote, #$4 still belongs to the quoted part, so no slot is found.
TEST(TerminalScript, NumbersArgumentsAndSlots) {
  struct Case {
    const char* line;
    std::optional<long> number;
    std::vector<std::string> quoted;
    bool complete;
    std::vector<int> slots;  // up to slot 8
  } cases[] = {
      {"  13 \"  hello #$3\" #$9", 13, {"hello #$3"}, true, {-1}},
      {"9 \"@@\" #$1", 9, {"@@"}, true, {1}},
      {"12 #$0 == #$1", 12, {}, true, {0, 1}},
      {"8 \"%bus.s28\" a0000 a0bb3 #$2", 8, {"%bus.s28"}, true, {2}},
      {"7 \"md 10000 #$4", 7, {}, false, {}},
      {"x 1", std::nullopt, {}, true, {}},
      {"-1", -1, {}, true, {}},
      {"100", 100, {}, true, {}},
      {"3 #$", 3, {}, true, {-1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CommandNumber(c.line), c.number) << c.line;
    bool complete = true;
    EXPECT_EQ(QuotedArguments(c.line, complete), c.quoted) << c.line;
    EXPECT_EQ(complete, c.complete) << c.line;
    EXPECT_EQ(SlotNumbers(c.line, 8), c.slots) << c.line;
  }
  // The highest permitted slot is the caller's choice: 9 is valid here but gave -1 under the limit
  // of 8.
  EXPECT_EQ(SlotNumbers("13 \"x\" #$9", 9), std::vector<int>{9});
}

// Resolving only forms a path: sub/x.bin is never created and still resolves. A name that climbs
// out of the folder gives an empty path, while a full path without % keeps its place and only has
// its backslashes turned.
TEST(TerminalScript, PercentNamesStayInTheScriptsFolder) {
  suite::testing::TempFolder dir("terminal-script");
  suite::testing::writeBytes(dir / "scripts/BustabelleSenden.script", "5 \"%bustabelle.abs\"\r\n99\r\n");
  suite::testing::writeBytes(dir / "scripts/bustabelle.abs", "S0030000FC\r\n");
  TerminalScript script;
  ASSERT_TRUE(script.Load(dir / "scripts/BustabelleSenden.script"));
  EXPECT_EQ(script.Folder(), dir / "scripts");
  EXPECT_EQ(script.Lines().size(), 2u);
  EXPECT_EQ(script.ResolvePath("%bustabelle.abs"), dir / "scripts/bustabelle.abs");
  EXPECT_EQ(script.ResolvePath("%sub\\x.bin"), dir / "scripts/sub/x.bin") << "stored backslashes";
  EXPECT_EQ(script.ResolvePath("%..\\secret"), "") << "a % name never leaves the folder";
  EXPECT_EQ(script.ResolvePath("C:\\tmp\\a.s28"), "C:/tmp/a.s28");
  EXPECT_FALSE(script.Load(dir / "missing.script"));
}

}  // namespace
}  // namespace kvxtty
