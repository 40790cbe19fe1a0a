/*
 * Feeds short scripts from string literals to ScriptParser. One test takes valid input with an
 * awkward layout and checks the sorted result; the other runs a table of faulty scripts and
 * compares the line and message of the first error. Each case has its own parser and script, so
 * none depends on another.
 */
#include "platform/res/tool/ScriptParser.h"

#include <gtest/gtest.h>

using platform::res::ResourceScript;
using platform::res::ScriptParser;

namespace {

TEST(ScriptParser, TakesCrLfByteOrderMarkCommentsAndSortsById) {
  // The last END has no line break, so the final line must be taken without one.
  const std::string source =
      "\xEF\xBB\xBF# comment\r\n"
      "STRINGTABLE\r\n"
      "  20 \"b\"\r\n"
      "\t\r\n"
      "  # indented comment\r\n"
      "  10 \"a\"\r\n"
      "END\r\n"
      "MENU 2\r\nEND\r\nMENU 1\r\nEND";
  ResourceScript script;
  ScriptParser parser;
  ASSERT_TRUE(parser.parse(source, script)) << parser.errorLine() << ": " << parser.error();
  ASSERT_EQ(script.strings.size(), 2u);
  // The source has 20 before 10 and menu 2 before menu 1, so these checks fail if sorting is left
  // out.
  EXPECT_EQ(script.strings[0].id, 10u);
  EXPECT_EQ(script.strings[0].text, "a");
  EXPECT_EQ(script.strings[1].text, "b");
  ASSERT_EQ(script.menus.size(), 2u);
  EXPECT_EQ(script.menus[0].id, 1u);
}

TEST(ScriptParser, ReportsTheFirstErrorWithItsLine) {
  struct Case {
    const char* source;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {"FOO\n", 1, "unknown keyword FOO"},
      {"\nSTRINGTABLE\n 1 \"a\"\n", 2, "block without END"},
      {"STRINGTABLE\n 1 \"a\\q\"\nEND\n", 2, "unknown escape \\q"},
      {"STRINGTABLE\n 1 \"open\nEND\n", 2, "text without closing double quote"},
      {"STRINGTABLE\n 1 \"a\"\n 0x1 \"b\"\nEND\n", 3, "duplicate string id 1"},
      {"STRINGTABLE\n 1 \"\xE6\x97\xA5\"\nEND\n", 2, "text not representable in Windows-1252"},
      {"STRINGTABLE\n 1 \"\xFF\"\nEND\n", 2, "text not representable in Windows-1252"},
      {"STRINGTABLE\n x \"a\"\nEND\n", 2, "id expected (0 to 4294967295)"},
      {"STRINGTABLE\n 4294967296 \"a\"\nEND\n", 2, "id expected (0 to 4294967295)"},
      {"STRINGTABLE\n 1 \"a\" extra\nEND\n", 2, "unexpected field extra"},
      {"STRINGTABLE\n 1\nEND\n", 2, "too few fields"},
      {"DIALOG 1 0 0 40000 10 \"c\"\nEND\n", 1, "coordinate expected (-32768 to 32767)"},
      {"DIALOG 1 0 0 10 10 \"c\"\n CONTROL 1 KNOB 0 0 1 1 \"\"\nEND\n", 2, "unknown control kind KNOB"},
      {"DIALOG 1 0 0 10 10 \"c\"\n ITEM 1 \"x\"\nEND\n", 2, "unknown dialog keyword ITEM"},
      {"MENU 1\n POPUP \"a\"\n  ITEM 2 \"b\"\nEND\n", 1, "block without END"},
      {"MENU 1\n ITEM \"b\" 2\nEND\n", 2, "id expected (0 to 4294967295)"},
      {"MENU 1\nEND\nMENU 1\nEND\n", 3, "duplicate menu id 1"},
  };
  for (const Case& c : cases) {
    ResourceScript script;
    ScriptParser parser;
    EXPECT_FALSE(parser.parse(c.source, script)) << c.source;
    EXPECT_EQ(parser.errorLine(), c.line) << c.source;
    EXPECT_EQ(parser.error(), c.message) << c.source;
  }
}

}  // namespace
