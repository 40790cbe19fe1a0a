// Stored NC programs and the editor's text: every byte survives, line ends
// are stored as CR LF; the companion files' names.
#include <gtest/gtest.h>

#include "nc/core/NcEditorText.h"

namespace nc {
namespace {

TEST(EditorText, EveryByteSurvivesAndLineEndsAreStoredAsCrLf) {
  std::string allBytes;
  // The counter is an int because a char could not reach the end value 0x100, and the loop would
  // not end.
  for (int b = 0x20; b < 0x100; ++b) allBytes += static_cast<char>(b);
  const struct {
    const char* name;
    std::string stored;
    std::string saved;
  } cases[] = {
      {"CR LF kept", "G00 X=1\r\nM02\r\n", "G00 X=1\r\nM02\r\n"},
      {"lone LF and lone CR", "A\nB\rC\r\n", "A\r\nB\r\nC\r\n"},
      {"no final line end", "A\r\nB", "A\r\nB"},
      {"CR at the very end", "A\r", "A\r\n"},
      {"bytes 0x20 to 0xFF", allBytes, allBytes},
      {"empty", "", ""},
  };
  // Goes there and back, so only line ends may change. A missing final line end is not added.
  for (const auto& c : cases) {
    EXPECT_EQ(editorTextToProgram(programToEditorText(c.stored)), c.saved) << c.name;
  }
  // The editor's text is UTF-8 with plain LF: the stored byte E4 becomes the two bytes C3 A4 and
  // turns back into one on saving.
  EXPECT_EQ(programToEditorText("A\r\n\xE4"), "A\n\xC3\xA4");
}

// The part behind the last dot must have exactly three characters, so .nc gives no name. A dot in
// a folder name does not count as an extension.
TEST(EditorText, CompanionFilesNeedAThreeCharacterExtension) {
  const struct {
    std::string program, code;
  } cases[] = {{"/p/1k4.ncp", "/p/1k4.cod"},
               {"/p/PROG.nc", ""},
               {"/p/PROG", ""},
               {"/p.dir/PROG", ""},
               {"/p/a.b.ncp", "/p/a.b.cod"}};
  for (const auto& c : cases) EXPECT_EQ(companionPath(c.program, "cod"), c.code) << c.program;
  EXPECT_EQ(companionPath("/p/1k4.ncp", "sdf"), "/p/1k4.sdf");
}

}  // namespace
}  // namespace nc
