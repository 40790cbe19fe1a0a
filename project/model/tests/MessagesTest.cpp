#include <gtest/gtest.h>

#include "project/model/Messages.h"
#include "project/model/tests/TestSupport.h"

namespace project::model {
namespace {

TEST(MessagesTest, ComposeUsesTheSinksTextsAndDefaultsWithoutASink) {
  Message m;
  m.text(16150, {std::string("a._pr"), std::string("/p/"), -4LL}).literal("!");
  EXPECT_EQ(m.ids(), std::vector<int>{16150});
  {
    test::RecordingSink sink;
    sink.texts[16150] = "%s in %s: %d";
    EXPECT_EQ(composeMessage(m), "a._pr in /p/: -4!");
    sink.answers = {kAnswerYes};
    m.buttons = MessageButtons::YesNo;
    EXPECT_EQ(showMessage(m), kAnswerYes);
  }
  // No sink: the default answer, the first button unless the message names another.
  EXPECT_EQ(showMessage(m), kAnswerYes);
  m.defaultButton = kAnswerNo;
  EXPECT_EQ(showMessage(m), kAnswerNo);
  m.buttons = MessageButtons::OkCancel;
  EXPECT_EQ(showMessage(m), kAnswerOk);  // a button it does not have
}

}  // namespace
}  // namespace project::model
