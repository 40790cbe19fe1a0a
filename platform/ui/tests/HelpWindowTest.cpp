#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QTextBrowser>
#include <QWindow>

#include "platform/ui/HelpWindow.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/tests/UiTestSupport.h"

namespace platform::ui {
namespace {

namespace fsys = std::filesystem;

class HelpPages : public ::testing::Test {
 protected:
  void SetUp() override {
    tmp_.put("d_main/index.html", "<html></html>");
    tmp_.put("d_main/83535.html", "<html></html>");
  }
  std::string file(const char* name) const { return tmp_ / name; }
  suite::testing::TempFolder tmp_{"help_pages"};
};

TEST_F(HelpPages, HelpFileMapsToItsPageFolder) {
  EXPECT_TRUE(helpFileExists(file("d_main.chm")));
  EXPECT_TRUE(helpFileExists(file("D_MAIN.CHM")));  // names from Windows tables
  EXPECT_FALSE(helpFileExists(file("e_main.chm")));

  struct Case {
    int command;
    std::uint32_t context;
    const char* page;
  } cases[] = {
      {kHelpDisplayTopic, 0, "index.html"},
      {kHelpContext, 83535, "83535.html"},
      {kHelpContext, 4711, "index.html"},  // no page for that context: default topic
      {kHelpContext, 0, "index.html"},
  };
  for (const auto& c : cases) {
    std::string page = helpPagePath({file("d_main.chm"), c.command, c.context});
    EXPECT_EQ(fsys::path(page).filename(), c.page) << c.context;
  }
  EXPECT_EQ(helpPagePath({file("e_main.chm"), kHelpDisplayTopic, 0}), "");
}

TEST_F(HelpPages, HookReceivesRequests) {
  HelpRequest seen;
  setHelpHook([&](const HelpRequest& r) {
    seen = r;
    return true;
  });
  EXPECT_TRUE(showHelp({file("d_main.chm"), kHelpContext, 7}));
  setHelpHook({});
  EXPECT_EQ(seen.context, 7u);
  EXPECT_FALSE(showHelp({file("x.chm"), kHelpDisplayTopic, 0}));  // no pages: nothing shown
}

// The help window belongs to its owner for the window manager, which keeps
// it above the (maximised) main frame also when a closing box hands the
// focus back to the frame.
TEST_F(HelpPages, TheWindowStaysAboveItsOwner) {
  test::app();
  QWidget owner;
  owner.show();
  setHelpOwner(&owner);
  ASSERT_TRUE(showHelp({file("d_main.chm"), kHelpDisplayTopic, 0}));
  setHelpOwner(nullptr);
  auto* window = owner.findChild<QTextBrowser*>("helpWindow");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowType(), Qt::Dialog);
  EXPECT_FALSE(window->isModal());
  ASSERT_NE(window->windowHandle(), nullptr);
  EXPECT_EQ(window->windowHandle()->transientParent(), owner.windowHandle());
}

}  // namespace
}  // namespace platform::ui
