/*
 * Pins the exact text of the error lists, the cross-reference and the debug file, down to blanks
 * and line breaks. The fixture supplies two modules and three entries, and each test passes them
 * to the layout functions, which return the finished text or its pieces.
 */
#include "compiler/core/CCodeGenerator.h"
#include "compiler/core/OutputLayouts.h"
#include "compiler/tests/TestMessages.h"

#include <gtest/gtest.h>

namespace compiler {
namespace {

class OutputLayoutsTest : public ::testing::Test {
 protected:
  static ErrorListEntry entry(int module, int line, int level, const char* msg, const char* lineText) {
    ErrorListEntry e;
    e.module = module;
    e.line = line;
    e.level = level;
    e.msg = msg;
    e.lineText = lineText;
    return e;
  }
  test::TestMessageSource source;
  Messages messages_{&source};
  // The fields are name, number of lines and first line in the joined count: A has 10 lines from
  // 1, so B starts at 11.
  std::vector<ModuleEntry> modules{{"/P/A.NCP", 10, 1}, {"/P/B.NCP", 4, 11}};
  std::vector<ErrorListEntry> entries{entry(0, 7, 0, " Fehler 185: 185-text", "G01 X"),
                                      entry(0, 9, 1, " 275-text 202: L5 - 202-text", "L5:"),
                                      entry(1, 0, 0, " Fehler 294: 294-text", "")};
};

TEST_F(OutputLayoutsTest, ClientLists) {
  // List level 0 drops the level 1 entry, so nothing of message 275 appears.
  EXPECT_EQ(layout::clientList(entries, 0, messages_),
            (std::vector<std::string>{"Zeile   7", " : Fehler 185: 185-text\r\n", "                G01 X\r\n",
                                      "107-text", " : Fehler 294: 294-text\r\n"}));
  // One heading, two module headers, three pieces for each entry with source text and two for the
  // entry without. B's header therefore stands at index 8, after 1 + 1 + 3 + 3 pieces.
  EXPECT_EQ(layout::finalClientList(entries, 1, modules, messages_).size(), 1u + 2u + 3u + 3u + 2u);
  EXPECT_EQ(layout::finalClientList(entries, 1, modules, messages_)[0], "\r\n\r\n109-text\r\n");
  EXPECT_EQ(layout::finalClientList(entries, 1, modules, messages_)[8], "\r\n103-text  /P/B.NCP\r\n");
}

TEST_F(OutputLayoutsTest, ErrorFile) {
  EXPECT_EQ(layout::errorFile(entries, 0, modules, 1, messages_),
            "\r\n\r\n 103-text  /P/A.NCP\r\n\r\n"
            " Zeile   7 : Fehler 185: 185-text\r\n"
            "                  G01 X\r\n"
            "\r\n\r\n 103-text  /P/B.NCP\r\n\r\n"
            " 107-text : Fehler 294: 294-text\r\n");
  // Only warnings at list level 0: the module header and text 108.
  EXPECT_EQ(layout::errorFile({entries[1]}, 0, modules, 1, messages_),
            "\r\n\r\n 103-text  /P/B.NCP\r\n\r\n 108-text\r\n");
  EXPECT_EQ(layout::errorFile({}, 0, modules, -1, messages_), "\r\n 108-text\r\n");
}

TEST_F(OutputLayoutsTest, CrossReferenceAndDebugFiles) {
  EXPECT_EQ(layout::crossReference({"R005 : X3, 7"}, {}, {"L10 : X3, 7"}),
            "Crossreferenzen\r\n\r\nR-Parameter:\r\nR005 : X3, 7\r\n\r\nVariablen:\r\n\r\n"
            "Label:\r\nL10 : X3, 7\r\n\r\n");
  const std::vector<DebugRecord> records{{6, 0, 4, 0}, {7, 12, 10, 1}};
  // The last field of a record is printed first and its first field is left out: {7, 12, 10, 1}
  // becomes 1,12,10.
  EXPECT_EQ(layout::debugFile(modules, records),
            "0=/P/A.NCP,1,10\r\n1=/P/B.NCP,11,4\r\n\r\n0,0,4\r\n1,12,10\r\n");
}

}  // namespace
}  // namespace compiler
