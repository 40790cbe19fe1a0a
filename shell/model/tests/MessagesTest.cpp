/*
 * Checks how formats are filled and how a message behaves with and without a registered sink.
 */
#include <gtest/gtest.h>

#include "shell/model/Messages.h"
#include "shell/model/tests/TestSupport.h"

namespace shell::model {
namespace {

// The rows cover -1 printed as a 32-bit unsigned value, width and flags kept while the length is
// replaced, "12x" read as 12 for %d, and a missing argument leaving a gap.
TEST(MessagesTest, FormatTextFillsConversionsInOrder) {
  const struct {
    const char* fmt;
    std::vector<TextArg> args;
    const char* out;
  } cases[] = {
      {"%s Nr. %d", {std::string("Achse"), 3LL}, "Achse Nr. 3"},
      {"%u%% %X", {-1LL, 255LL}, "4294967295% FF"},
      {"[%5s|%-3d|%03ld]", {std::string("ab"), 7LL, 5LL}, "[   ab|7  |005]"},
      {"%d and %s", {std::string("12x"), 4LL}, "12 and 4"},  // kinds converted
      {"missing %d.", {}, "missing ."},
  };
  for (const auto& c : cases) EXPECT_EQ(formatText(c.fmt, c.args), c.out) << c.fmt;
}

TEST(MessagesTest, ComposeUsesTheSinksTextsAndDefaultsWithoutASink) {
  Message m;
  m.text(16150, {std::string("a._pr"), std::string("/p/"), -4LL}).literal("!");
  EXPECT_EQ(m.ids(), std::vector<int>{16150});
  {
    // The sink registers itself on construction and restores the previous one at the closing
    // brace, so the last check depends on this scope.
    test::RecordingSink sink;
    sink.texts[16150] = "%s in %s: %d";
    EXPECT_EQ(composeMessage(m), "a._pr in /p/: -4!");
    sink.answers = {kAnswerYes};
    m.buttons = MessageButtons::YesNo;
    EXPECT_EQ(showMessage(m), kAnswerYes);
  }
  EXPECT_EQ(showMessage(m), kAnswerNo);  // no sink: the default answer
}

}  // namespace
}  // namespace shell::model
