/*
 * Checks how a route of command maps decides which command is enabled and which handler runs, how
 * a range handler learns its number, and how scripted answers reach messageBox.
 */
#include <gtest/gtest.h>

#include <QAction>

#include "platform/ui/CommandRouter.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ScriptedPrompter.h"
#include "platform/ui/tests/UiTestSupport.h"

namespace platform::ui {
namespace {

TEST(CommandRouter, FirstMapOnTheRouteDecidesAndBlockedCommandsAreDisabled) {
  test::app();
  CommandMap view, app;
  int ran = 0;
  // Both maps handle 10 but leave different marks in ran: 10 from the view, 100 from the app.
  view.on(
      10, [&] { ran = 10; }, [](CommandUi& ui) { ui.Enable(false); });
  app.on(10, [&] { ran = 100; });
  app.on(
      11, [&] { ran = 11; },
      [](CommandUi& ui) {
        ui.Enable();
        ui.SetCheck();
      });
  app.on(12, [&] { ran = 12; });
  CommandRouter router;
  router.setRoute([&] { return std::vector<const CommandMap*>{&view, &app}; });
  router.setBlocked([](std::uint32_t id) { return id == 12; });

  EXPECT_FALSE(router.state(10).enabled);  // the view's rule wins over the app's handler
  EXPECT_TRUE(router.state(11).enabled);
  EXPECT_TRUE(router.state(11).checked);
  EXPECT_FALSE(router.state(12).enabled);  // blocked before any rule is asked
  EXPECT_FALSE(router.state(13).enabled);  // nobody handles it

  // The handler of 10 runs although its state is disabled: execute does not refuse it on that
  // ground. 13 has no handler and gives false.
  EXPECT_TRUE(router.execute(10));
  EXPECT_EQ(ran, 10);
  EXPECT_FALSE(router.execute(13));

  QAction* act = router.action(11);
  EXPECT_EQ(act->objectName(), "id11");
  router.updateAll();
  EXPECT_TRUE(act->isEnabled());
  EXPECT_TRUE(act->isChecked());
  // ran still holds 10 from execute; a fired command 12 would have made it 12.
  router.action(12)->trigger();  // disabled actions do not fire
  EXPECT_EQ(ran, 10);
}

TEST(CommandMap, RangeHandlerGetsTheId) {
  CommandMap map;
  std::uint32_t got = 0;
  // 57618 lies inside the range and is handed on unchanged; 57620 is one past its end.
  map.onRange(57616, 57619, [&](std::uint32_t id) { got = id; });
  EXPECT_TRUE(map.run(57618));
  EXPECT_EQ(got, 57618u);
  EXPECT_FALSE(map.handles(57620));
}

TEST(ScriptedPrompter, QueuedAnswersThenDefaultsAndEverythingRecorded) {
  test::app();
  ScriptedPrompter prompter;
  // One answer for four boxes: the first returns No although its default is Yes, and the other
  // three find the queue empty.
  prompter.answer(kIdNo);
  EXPECT_EQ(messageBox(nullptr, "first", Buttons::YesNo), kIdNo);
  // Then each box's default: the first button unless the box names another.
  EXPECT_EQ(messageBox(nullptr, "second", Buttons::YesNo), kIdYes);
  EXPECT_EQ(messageBox(nullptr, "third", Buttons::OkCancel), kIdOk);
  EXPECT_EQ(messageBox(nullptr, {"fourth", {}, Buttons::OkCancel, Icon::Question, kIdCancel}), kIdCancel);
  EXPECT_EQ(prompter.texts(), QStringList({"first", "second", "third", "fourth"}));
}

}  // namespace
}  // namespace platform::ui
