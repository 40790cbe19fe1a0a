#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/ui/HelpWindow.h"
#include "platform/testing/TempFolder.h"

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

}  // namespace
}  // namespace platform::ui
