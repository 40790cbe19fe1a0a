// brixel's start with its command line, headless: refusals, the manual
// start and the automatic conversion with its result.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>

#include "brixel/app/CBrixelApp.h"
#include "brixel/ui/BrixelUiIds.h"
#include "brixel/ui/CMainFrame.h"
#include "platform/fs/Fs.h"
#include "platform/process/TextViewer.h"
#include "platform/profile/Profile.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/HelpWindow.h"
#include "platform/ui/MessageBox.h"

namespace brixel {
namespace {

// Each test works on its own copy of the sample project and program folder, so a conversion can
// write to them freely. Message boxes and dialogs are answered by hooks, and the box texts are
// collected in messages for the tests to compare. TearDown removes the hooks, which capture the
// fixture, before the members are destroyed; app, declared last, goes first.
class BrixelAppTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // QApplication keeps a reference to argc and uses argv for its whole life, so both are static.
    // The instance is shared by the tests and not deleted.
    static int argc = 1;
    static char name[] = "brixel_app_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
  void SetUp() override {
    const std::string data = std::string(SUITE_SOURCE_DIR) + "/brixel/core/tests/data";
    suite::testing::copyTree(data + "/prog", dir / "prog");
    suite::testing::copyTree(data + "/project", dir / "project");
    // LoadLanguage looks in the program folder set below, so the libraries must lie there. Only d,
    // e and i are copied, which leaves "/s:x" without one.
    for (const char* library : {"d_brixel.so", "e_brixel.so", "i_brixel.so"})
      suite::testing::writeBytes(dir / ("prog/" + std::string(library)),
                                 suite::testing::readBytes(std::string(SUITE_PROG_DIR) + "/" + library));
    platform::setProgramFolder(dir / "prog");
    platform::ui::setMessageHook([this](const platform::ui::MessageRequest& r) {
      messages.push_back(r.text.toStdString());
      // A yes/no question is declined, and other boxes get OK.
      return r.buttons == platform::ui::Buttons::YesNo ? platform::ui::kIdNo : platform::ui::kIdOk;
    });
    platform::ui::setModalHook([](QDialog&) { return QDialog::Accepted; });
  }
  void TearDown() override {
    platform::ui::setMessageHook({});
    platform::ui::setModalHook({});
    platform::setProgramFolder("");
  }
  bool start(std::vector<std::string> args) {
    // The new app is constructed before the assignment destroys the old one. Tests that start
    // several therefore reset app in between, so that two never exist at once.
    app = std::make_unique<CBrixelApp>(std::move(args));
    return app->InitInstance();
  }
  std::string project() const { return "/p:" + dir / "project/Demo._pr"; }

  suite::testing::TempFolder dir{"brixel-app"};
  std::vector<std::string> messages;
  std::unique_ptr<CBrixelApp> app;
};

TEST_F(BrixelAppTest, RefusedStarts) {
  const std::string bad = "/p:" + dir / "project/Demo.pr";
  // In order: no "/p:", no "/n:", a controller index the project does not have (refused even with
  // "/f:f"), and a file whose last four characters are "o.pr" instead of "._pr".
  const std::vector<std::vector<std::string>> cases = {
      {"/s:e", "/n:0"}, {"/s:e", project()}, {"/s:e", "/n:3", project(), "/f:f"}, {"/s:e", "/n:0", bad}};
  for (const auto& args : cases) {
    messages.clear();
    EXPECT_FALSE(start(args)) << args.back();
    ASSERT_FALSE(messages.empty()) << args.back();
    EXPECT_NE(messages.back().find("/p:\"<project file>\""), std::string::npos) << args.back();
    app.reset();
  }
  // messages still holds the last case, the only one with a text of its own ahead of the command
  // line box.
  EXPECT_EQ(messages.front(),
            "The project could not be read.\nProject file \"" + dir / "project/Demo.pr" + "\"");
  // The start ends in LoadLanguage, before the project is looked at, so the library box is the
  // last message.
  EXPECT_FALSE(start({"/s:x", "/n:0", project()}));
  EXPECT_EQ(messages.back(), "The resource-dll could not be opened: " + dir / "prog/x_brixel.so");
}

TEST_F(BrixelAppTest, TheAutomaticStartConvertsAndCloses) {
  // "/n:" counts from zero while the sections count from one, so "/n:1" converts "Steuerung2".
  // InitInstance only queues the conversion; it runs inside exec below.
  ASSERT_TRUE(start({"/s:e", "/n:1", project(), "/f:f"}));
  QApplication::exec();  // ends when the conversion closed the program
  EXPECT_EQ(platform::profile::getString(dir / "project/Demo._pr", "Steuerung2", "Hauptvers", ""), "5_30");
  ASSERT_FALSE(messages.empty());
  // rfind with position 0 can match only at the start, so this checks the beginning of the text
  // and leaves the rest open.
  EXPECT_EQ(messages.front().rfind("Convert the data of the controller \"Presse links\"", 0), 0u);
}

// Started hidden, nobody sees a box or the version dialog: each takes its
// default (OK to the question, the newest version); the offer to show the
// report is declined, as showing it would open a window.
TEST_F(BrixelAppTest, AHiddenRunTakesEachDefaultAndConverts) {
  std::vector<std::string> shown;
  // The hook records each path that would be opened in a viewer, so an empty list proves that the
  // report was not shown.
  platform::process::setTextViewerHook([&](const std::string& path) {
    shown.push_back(path);
    return true;
  });
  ASSERT_TRUE(start({"/s:e", "/n:1", project(), "/f:f", "/w:0"}));
  QApplication::exec();
  platform::process::setTextViewerHook({});
  EXPECT_TRUE(messages.empty());  // no box reached the screen's place
  EXPECT_EQ(platform::profile::getString(dir / "project/Demo._pr", "Steuerung2", "Hauptvers", ""), "5_30");
  EXPECT_EQ(shown, std::vector<std::string>{});
  app.reset();
}

// The toolkit's own texts (the boxes' buttons) in the chosen language.
TEST_F(BrixelAppTest, TheToolkitSpeaksTheChosenLanguage) {
  const struct {
    const char* language;
    const char* cancel;
  } cases[] = {{"/s:d", "Abbrechen"}, {"/s:e", "Cancel"}, {"/s:i", "Annulla"}};
  for (const auto& c : cases) {
    // Without "/f:f" nothing is queued, and the texts can be checked without running the event
    // loop.
    ASSERT_TRUE(start({c.language, "/n:1", project()})) << c.language;
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), c.cancel) << c.language;
    app.reset();
  }
}

// Help topics open the shipped help on the versions in the chosen language.
TEST_F(BrixelAppTest, HelpTopicsOpenTheShippedVersionHelp) {
  for (const char* folder : {"d_Version", "e_Version"})
    suite::testing::copyTree(std::string(SUITE_SOURCE_DIR) + "/progdata/KVX40/" + folder,
                             dir / ("prog/KVX40/" + std::string(folder)));
  std::vector<platform::ui::HelpRequest> help;
  platform::ui::setHelpHook([&help](const platform::ui::HelpRequest& r) {
    help.push_back(r);
    return true;
  });
  ASSERT_TRUE(start({"/s:d", "/n:0", project()}));
  // The command goes through the frame's router to the handler registered in the constructor of
  // CBrixelApp, as a menu choice would.
  app->Frame()->router().execute(ui::kCmdHelpContents);
  platform::ui::setHelpHook({});
  // Has to be an ASSERT, since the next line reads help[0].
  ASSERT_EQ(help.size(), 1u);
  EXPECT_EQ(platform::ui::helpPagePath(help[0]), dir / "prog/KVX40/d_Version/index.html");
  EXPECT_TRUE(messages.empty()) << messages.front();
}

}  // namespace
}  // namespace brixel
