// tarvini's start with its command line, headless: the starts it refuses
// with their messages, and a start as tarvos32 makes it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMdiSubWindow>
#include <QProcess>
#include <QShortcut>
#include <QTimer>

#include <filesystem>

#include "platform/progdir/ProgramFolder.h"
#include "platform/progdir/UserIni.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/HelpWindow.h"
#include "platform/ui/MessageBox.h"
#include "tarvini/app/CInitApp.h"
#include "tarvini/ui/CMainFrame.h"
#include "tarvini/ui/CProjVW.h"
#include "tarvini/ui/TarviniUiIds.h"

namespace tarvini {
namespace {

// Starts CInitApp inside the test process on a fresh copy of the demo project, with hooks standing
// in for the user: messages are recorded and answered with OK, and modal dialogs are cancelled.
class InitAppTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "tarvini_app_tests";
    static char* argv[] = {name, nullptr};
    // Made once for the process and never deleted. QApplication keeps references to argc and argv,
    // so they are static and outlive this function.
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
  void SetUp() override {
    suite::testing::copyTree(std::string(SUITE_SOURCE_DIR) + "/progdata/Beispiele/Demo", dir / "project");
    suite::testing::writeBytes(dir / "project/DEMO._PR", suite::testing::readBytes(dir / "project/Demo._pr"));
    // Only the English library goes into the program folder, so a start in another language fails
    // unless the test copies that library too.
    suite::testing::writeBytes(dir / "prog/e_inres.so",
                               suite::testing::readBytes(std::string(SUITE_PROG_DIR) + "/e_inres.so"));
    platform::setProgramFolder(dir / "prog");
    platform::ui::setMessageHook([this](const platform::ui::MessageRequest& r) {
      messages.push_back(r.text.toStdString());
      return platform::ui::kIdOk;
    });
    // Rejecting stands for Cancel; this is what leaves a start without "/p:" with no project.
    platform::ui::setModalHook([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
  }
  void TearDown() override {
    // The application goes first, while the hooks can still catch what its shut-down may show.
    app.reset();
    platform::ui::setMessageHook({});
    platform::ui::setModalHook({});
    platform::setProgramFolder("");
  }
  bool start(std::vector<std::string> args) {
    // The new object is built before the old one is released, so tests that start several times
    // reset app in between and never have two at once.
    app = std::make_unique<CInitApp>(std::move(args));
    return app->InitInstance();
  }
  // Puts the path in quotes inside the argument, as in /p:"/tmp/x/project/Demo._pr"; the first
  // refused start below passes one without quotes.
  std::string project(const char* name = "Demo._pr") const {
    return "/p:\"" + dir / "project/" + name + "\"";
  }

  suite::testing::TempFolder dir{"tarvini-app"};
  std::vector<std::string> messages;
  std::unique_ptr<CInitApp> app;
};

// Each start must return false with exactly one message. Demo.pr ends in "o.pr" and not in "._pr",
// so SetProjectFile turns it down; "/n:2" is the first number past a project whose controllers are
// 0 and 1.
TEST_F(InitAppTest, RefusedStartsSayWhyAndEnd) {
  const std::string notRead = "The project could not be read.\nProject file \"";
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } const cases[] = {
      {{"/s:e", "/p:" + dir / "project/Demo.pr"}, notRead + dir / "project/Demo.pr\""},
      // A controller the project does not have is refused by its number, not
      // replaced by the first.
      {{"/s:e", project(), "/n:2", "/f:i"},
       "The project \"" + dir / "project/Demo._pr" +
           "\" has no controller /n:2; its controllers are /n:0 to /n:1."},
      {{"/s:e", project(), "/n:9"},
       "The project \"" + dir / "project/Demo._pr" +
           "\" has no controller /n:9; its controllers are /n:0 to /n:1."},
      {{"/s:e"}, "No project was chosen; TARVINI ends."},  // the file dialog was cancelled
      {{"/s:x", project()}, "The resource-dll could not be opened: " + dir / "prog/x_inres.so"},
  };
  for (const Case& c : cases) {
    messages.clear();
    EXPECT_FALSE(start(c.args)) << c.message;
    EXPECT_EQ(messages, std::vector<std::string>{c.message});
    app.reset();
  }
}

// The callbacks add 1 and 10, so the sum tells which run was started: "/f:i" gives 1, "/f:f" gives
// 10, "/f:x" gives 0, and both together would give 11. The view's selection is one above the "/n:"
// number, and without "/n:" the first controller is selected.
TEST_F(InitAppTest, StartAsTarvosStartsItOpensTheControllerAndPostsTheRun) {
  struct Case {
    std::vector<std::string> args;
    int selected;
    int runs;
    bool noQuestions;
  } const cases[] = {
      {{"/s:e", project("DEMO._PR"), "/n:1", "/f:i", "/j"}, 2, 1, true},
      {{"/n:0", "/f:x", project(), "/w:1", "/s:e"}, 1, 0, false},
      {{"/s:e", project(), "/f:f"}, 1, 10, false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(start(c.args)) << c.args[1];
    EXPECT_TRUE(messages.empty());
    ASSERT_NE(app->View(), nullptr);
    EXPECT_EQ(app->View()->selected(), c.selected);
    EXPECT_TRUE(app->Frame()->isVisible());
    // The project window stands where the project folder's "pj.ini" says.
    const auto* window = qobject_cast<QMdiSubWindow*>(app->View()->parentWidget());
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isMaximized());
    EXPECT_EQ(window->geometry(), QRect(0, 0, 621, 327));
    int runs = 0;
    // Setting the runs after InitInstance works only because the start posts its run instead of
    // calling it; processEvents then delivers it to these callbacks.
    app->View()->SetRuns([&] { ++runs; }, [&] { runs += 10; });
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, c.runs) << c.args[1];
    EXPECT_EQ(app->View()->NoQuestions(), c.noQuestions);
    app.reset();
  }
}

// A run that "/f:i" starts ends the program when it is over, also when it
// could not connect.
TEST_F(InitAppTest, ARunFromTheCommandLineClosesTheProgramAtItsEnd) {
  platform::setUserConfigFolder(dir / "config");
  // COM1 is mapped to a path in the temporary folder that is never created, so opening the port
  // fails without a real device being involved.
  suite::testing::writeBytes(dir / "config/Zandrel/Suite/TARVOS.ini",
                             "[Ports]\r\nCOM1=" + dir / "no-such-tty" + "\r\n");
  ASSERT_TRUE(start({"/s:e", project(), "/f:i", "/j"}));
  ASSERT_TRUE(app->Frame()->isVisible());
  QCoreApplication::processEvents();  // the run
  QCoreApplication::processEvents();  // the program's end after it
  EXPECT_FALSE(app->Frame()->isVisible());
  ASSERT_EQ(messages.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this tests the prefix; the
  // error text after the blank line is left open.
  EXPECT_EQ(messages[0].rfind("The connection to the controller could not be opened.\n\n", 0), 0u)
      << messages[0];
  platform::setUserConfigFolder("");
}

// Started hidden, the frame is never shown: the run's end still ends the
// program's event loop instead of leaving it running for good.
TEST_F(InitAppTest, AHiddenRunFromTheCommandLineEndsTheProgram) {
  platform::setUserConfigFolder(dir / "config");
  suite::testing::writeBytes(dir / "config/Zandrel/Suite/TARVOS.ini",
                             "[Ports]\r\nCOM1=" + dir / "no-such-tty" + "\r\n");
  ASSERT_TRUE(start({"/s:e", project(), "/f:i", "/w:0", "/j"}));
  EXPECT_FALSE(app->Frame()->isVisible());
  constexpr int kStillRunning = 2;
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, [] { QCoreApplication::exit(kStillRunning); });
  // A loop that never ended would hang the test; after 10 seconds it leaves with 2 instead, and
  // the check for 0 fails.
  limit.start(10000);
  EXPECT_EQ(QCoreApplication::exec(), 0);
  platform::setUserConfigFolder("");
}

// Started hidden, a box shows nothing and takes its default.
TEST_F(InitAppTest, AHiddenStartAnswersEveryBoxWithItsDefault) {
  ASSERT_TRUE(start({"/s:e", project(), "/w:0"}));
  using platform::ui::Buttons;
  // With no default given, a Yes/No box answers Yes; the next box names Cancel and gets it. The
  // empty list below shows that the recording hook was not asked.
  EXPECT_EQ(platform::ui::messageBox(nullptr, {"q", {}, Buttons::YesNo}), platform::ui::kIdYes);
  EXPECT_EQ(platform::ui::messageBox(nullptr, {"q", {}, Buttons::OkCancel, {}, platform::ui::kIdCancel}),
            platform::ui::kIdCancel);
  EXPECT_TRUE(messages.empty());
}

// The program started hidden without a project: nobody could choose one, so
// it ends saying so, and the user's configuration folder stays empty (an
// unseen file dialog would keep its folders there).
TEST(TarviniProgram, AHiddenStartWithoutAProjectAsksNothingAndChangesNoSetting) {
  // Runs the built program as a process of its own, which the fixture's hooks could not reach.
  // HOME and XDG_CONFIG_HOME point into a temporary folder, where any settings written would show
  // up.
  const suite::testing::TempFolder home{"tarvini-hidden"};
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", QString::fromStdString(home.path()));
  env.insert("XDG_CONFIG_HOME", QString::fromStdString(home / "config"));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  program.setProcessEnvironment(env);
  program.start(QStringLiteral(SUITE_PROG_DIR "/tarvini"), {"/s:e", "/w:0"});
  ASSERT_TRUE(program.waitForFinished(30000));
  EXPECT_NE(program.exitCode(), 0);
  EXPECT_TRUE(program.readAllStandardError().contains("No project was chosen"));
  EXPECT_FALSE(std::filesystem::exists(home / "config")) << "the configuration folder was written";
}

// The toolkit's own texts (the boxes' buttons) in the chosen language.
TEST_F(InitAppTest, TheToolkitSpeaksTheChosenLanguage) {
  for (const char* library : {"d_inres.so", "i_inres.so"})
    suite::testing::writeBytes(dir / ("prog/" + std::string(library)),
                               suite::testing::readBytes(std::string(SUITE_PROG_DIR) + "/" + library));
  const struct {
    const char* language;
    const char* cancel;
  } cases[] = {{"/s:d", "Abbrechen"}, {"/s:e", "Cancel"}, {"/s:i", "Annulla"}};
  // English follows German in the same process, so a translation left over from the start before
  // would be caught as "Abbrechen".
  for (const auto& c : cases) {
    ASSERT_TRUE(start({c.language, project()})) << c.language;
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), c.cancel) << c.language;
    app.reset();
  }
}

// Help topics and F1 in the controller dialog open tarvini's own pages of
// the shipped help, in the chosen language.
TEST_F(InitAppTest, HelpOpensTarvinisOwnShippedPages) {
  suite::testing::copyTree(std::string(SUITE_SOURCE_DIR) + "/progdata/Hilfe", dir / "prog/Hilfe");
  suite::testing::writeBytes(dir / "prog/d_inres.so",
                             suite::testing::readBytes(std::string(SUITE_PROG_DIR) + "/d_inres.so"));
  std::vector<platform::ui::HelpRequest> help;
  platform::ui::setHelpHook([&help](const platform::ui::HelpRequest& r) {
    help.push_back(r);
    return true;
  });
  // Replaces the fixture's modal hook: it fires the dialog's help shortcut, then cancels the
  // dialog so that execute can return.
  platform::ui::setModalHook([](QDialog& d) {
    Q_EMIT d.findChild<QShortcut*>("dialogHelp")->activated();
    return static_cast<int>(QDialog::Rejected);
  });
  for (const std::string language : {"d", "e"}) {
    help.clear();
    ASSERT_TRUE(start({"/s:" + language, project()}));
    app->Frame()->router().execute(ui::kCmdHelpContents);
    app->Frame()->router().execute(ui::kCmdController);
    ASSERT_EQ(help.size(), 2u) << ::testing::PrintToString(messages);
    // The contents command asks for context 0, the index page; the dialog asks for 0x20000 + 15002
    // = 131072 + 15002 = 146074, which is also the file name of its page.
    const std::pair<std::uint32_t, std::string> pages[] = {{0, "index.html"},
                                                           {0x20000 + 15002, "146074.html"}};
    for (std::size_t i = 0; i < help.size(); ++i) {
      EXPECT_EQ(help[i].file, dir / ("prog/Hilfe/Allgemein/" + language + "_tarvini.chm"));
      EXPECT_EQ(help[i].context, pages[i].first);
      EXPECT_EQ(platform::ui::helpPagePath(help[i]),
                dir / ("prog/Hilfe/Allgemein/" + language + "_tarvini/" + pages[i].second));
    }
    app.reset();
  }
  // The hook holds a reference to the local list and TearDown does not clear it, so it is removed
  // before the list goes.
  platform::ui::setHelpHook({});
  EXPECT_TRUE(messages.empty()) << ::testing::PrintToString(messages);
}

}  // namespace
}  // namespace tarvini
