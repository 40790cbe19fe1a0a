// The terminal window headless: what received bytes do to the text, typing
// with and without local echo, the font from the settings file, the window
// that closes only with the main frame.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QStatusBar>
#include <QTest>

#include "kvxtty/core/SettingsPath.h"
#include "kvxtty/core/TerminalMenuTexts.h"
#include "kvxtty/core/TerminalPlacement.h"
#include "kvxtty/ui/CAboutDlg.h"
#include "kvxtty/ui/CChildFrame.h"
#include "kvxtty/ui/CKvxttyApp.h"
#include "kvxtty/ui/CKvxttyView.h"
#include "kvxtty/ui/CMainFrame.h"
#include "kvxtty/ui/KvxttyUiConstants.h"
#include "platform/profile/Profile.h"
#include "platform/progdir/UserIni.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/MessageBox.h"
#include "tools/kvxsim/SimOnPty.h"

namespace kvxtty::ui {
namespace {

// Tests build their frames through frame(), so settings written before the call are the ones the
// new frame reads. Message boxes do not open: a hook notes their text in boxes_ and answers OK.
class TerminalViewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "kvxtty_ui_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
  void SetUp() override {
    platform::ui::setMessageHook([this](const platform::ui::MessageRequest& r) {
      boxes_.push_back(r.text.toStdString());
      return platform::ui::kIdOk;
    });
  }
  // The hook holds a pointer to this fixture and must be gone before the fixture is.
  void TearDown() override { platform::ui::setMessageHook({}); }

  std::unique_ptr<CMainFrame> frame() {
    auto f = std::make_unique<CMainFrame>(ini_);
    f->CreateTerminal();
    return f;
  }

  suite::testing::TempFolder dir_{"kvxtty-view"};
  std::string ini_ = dir_ / "kvxtty.ini";
  std::vector<std::string> boxes_;
};

TEST_F(TerminalViewTest, ReceivedBytesAsTheWindowShowsThem) {
  // A carriage return brings its own line feed and a received line feed is dropped, so "x\r\n"
  // stays as it is and "\n\n" shows nothing. A backspace removes the character before it, even one
  // from an earlier call: "ab" and then "\bc" give "ac".
  const struct {
    std::string before, received, after;
  } cases[] = {
      {"", "AB\bC", "AC"},
      {"", "x\r\n", "x\r\n"},
      {"ab", "\bc", "ac"},
      {"", "\n\n", ""},
  };
  for (const auto& c : cases) {
    auto f = frame();
    f->View()->ShowReceived(c.before);
    f->View()->ShowReceived(c.received);
    EXPECT_EQ(f->View()->WindowText(), c.after) << c.received;
    std::string shownText = c.after;
    // The widget keeps its lines without carriage returns, so they are taken out before comparing.
    std::erase(shownText, '\r');
    EXPECT_EQ(f->View()->toPlainText().toStdString(), shownText);
  }
  auto f = frame();
  f->View()->ShowReceived(std::string(20000, 'a'));
  f->View()->ShowReceived("z");
  // 20000 + 1 - 4096 = 15905: the text has lost 4096 characters over the two calls.
  EXPECT_EQ(f->View()->WindowText().size(), 15905u);
  EXPECT_EQ(f->View()->toPlainText().size(), 15905);
  // Lines across the cut: the widget keeps showing the window text.
  std::string lines;
  for (int i = 0; i < 3000; ++i) lines += "line " + std::to_string(i) + "\r";
  // Pieces of 700 characters break lines at arbitrary places, as data from a line does.
  for (std::size_t at = 0; at < lines.size(); at += 700) f->View()->ShowReceived(lines.substr(at, 700));
  std::string expected = f->View()->WindowText();
  std::erase(expected, '\r');
  EXPECT_EQ(f->View()->toPlainText().toStdString(), expected);
  // A carriage return is stored as two characters, so a piece of 700 adds at most 1400 to a text
  // that may already hold 0x3FFF.
  EXPECT_LE(f->View()->WindowText().size(), 0x3FFFu + 700 * 2);
}

TEST_F(TerminalViewTest, TypedCharactersGoToTheLineAndShowOnlyWithEcho) {
  tools::kvxsim::SimOnPty sim;
  const std::string mainIni = dir_ / "TARVOS.ini";
  platform::profile::writeString(mainIni, "Ports", "COM1", sim.device());
  auto f = frame();
  f->Port().SetMainIni(mainIni);
  CKvxttyView* view = f->View();
  QTest::keyClicks(view, "ab");
  EXPECT_EQ(view->WindowText(), "") << "nothing is sent or shown while the port is closed";
  // Opens the port directly, without the menu command; 0 means success.
  ASSERT_EQ(f->Port().Open(view->hwnd(), platform::msg::Hwnd::Null, "COM1"), 0);
  QTest::keyClicks(view, "ab");
  // The characters went out, but without local echo typing alone changes nothing in the window.
  EXPECT_EQ(view->WindowText(), "");
  view->SetLocalEcho(true);
  QTest::keyClicks(view, "cd");
  EXPECT_EQ(view->WindowText(), "cd");
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(TerminalViewTest, FontFromTheSettingsFile) {
  platform::profile::writeString(ini_, "Font", "Height", "0");
  platform::profile::writeString(ini_, "Font", "FaceName", "Arial");
  // With Height 0 the stored Arial is ignored and the defaults stay.
  EXPECT_EQ(frame()->View()->Font().faceName, "Courier New");
  platform::profile::writeString(ini_, "Font", "Height", "-16");
  platform::profile::writeString(ini_, "Font", "Weight", "700");
  // Taken as a copy, because the frame is a temporary that ends with this statement.
  const TerminalFont font = frame()->View()->Font();
  EXPECT_EQ(font.faceName, "Arial");
  EXPECT_EQ(font.height, -16);
  // A weight of 700 is just enough to count as bold.
  EXPECT_TRUE(font.ToQFont().bold());
}

TEST_F(TerminalViewTest, TerminalWindowClosesOnlyWithTheFrameWhichStoresPlacements) {
  platform::profile::writeString(ini_, "Settings", "WindowPos", "0,1,-1,-1,-1,-1,10,20,410,320");
  auto f = frame();
  auto* child = f->findChild<CChildFrame*>();
  ASSERT_NE(child, nullptr);
  // The last four stored numbers are left, top, right and bottom: 410 - 10 = 400 wide and 320 - 20
  // = 300 high.
  EXPECT_EQ(child->geometry(), QRect(10, 20, 400, 300));
  child->close();
  EXPECT_EQ(boxes_, (std::vector<std::string>{"Monitor window must be open"}));
  // The main frame was never shown, so isVisible would be false in either case; this asks only
  // whether the child itself was hidden.
  EXPECT_TRUE(child->isVisibleTo(f.get()));
  f->close();
  // Closing the frame writes the same placement back, along with the tab stops and the font that
  // the file did not hold before.
  EXPECT_EQ(platform::profile::getString(ini_, "Settings", "WindowPos", ""), "0,1,-1,-1,-1,-1,10,20,410,320");
  EXPECT_EQ(platform::profile::getString(ini_, "Settings", "TabStops", ""), "8");
  EXPECT_EQ(platform::profile::getString(ini_, "Font", "FaceName", ""), "Courier New");
}

// After the message pane: the caret, then Caps, Num and Scroll Lock, each
// named while its key is locked and blank otherwise or where the platform
// cannot tell (the offscreen platform of the tests).
TEST_F(TerminalViewTest, StatusBarShowsTheCaretAndTheLockedKeys) {
  auto f = frame();
  std::vector<std::string> panes;
  // Only the panes carry names that begin with "id"; other labels of the status bar are passed
  // over.
  for (QLabel* pane : f->statusBar()->findChildren<QLabel*>())
    if (pane->objectName().startsWith("id")) panes.push_back(pane->objectName().toStdString());
  EXPECT_EQ(panes, (std::vector<std::string>{"id59135", "id59137", "id59138", "id59139"}));
  const auto shown = [&] {
    f->UpdateCommands();
    return std::vector<std::string>{f->paneText(kCapsPaneId).toStdString(),
                                    f->paneText(kNumPaneId).toStdString(),
                                    f->paneText(kScrollPaneId).toStdString()};
  };
  f->View()->ShowReceived("ab\r\ncd");
  f->UpdateCommands();
  EXPECT_EQ(f->paneText(kCaretPaneId).toStdString(), CaretPaneText(2, 3));
  EXPECT_EQ(shown(), (std::vector<std::string>{"", "", ""}));
  struct Case {
    platform::ui::KeyLocks locks;
    std::vector<std::string> panes;
  } const cases[] = {
      {{true, false, false}, {"CAP", "", ""}},
      {{false, true, true}, {"", "NUM", "SCRL"}},
      {{true, true, true}, {"CAP", "NUM", "SCRL"}},
      {{false, false, false}, {"", "", ""}},
  };
  for (const Case& c : cases) {
    // Takes the place of the real keyboard state. The locks are given in the order Caps, Num,
    // Scroll.
    f->SetKeyLockReader([&] { return std::optional<platform::ui::KeyLocks>(c.locks); });
    EXPECT_EQ(shown(), c.panes);
  }
  f->SetKeyLockReader([] { return std::optional<platform::ui::KeyLocks>(); });
  EXPECT_EQ(shown(), (std::vector<std::string>{"", "", ""}));
}

// The stored rectangle places the main window's frame, title bar included,
// so that the first start's window lies wholly on the screen; the place
// comes back unchanged from a close and a new start.
TEST_F(TerminalViewTest, MainWindowsFrameLiesWhereItsPlacementSays) {
  struct Case {
    const char* stored;
    QPoint frameAt;
  } const cases[] = {
      {nullptr, QPoint(0, 0)},  // the first start
      {"0,1,-1,-1,-1,-1,100,50,700,450", QPoint(100, 50)},
  };
  for (const Case& c : cases) {
    if (c.stored != nullptr) platform::profile::writeString(ini_, "Settings", "MainWindowPos", c.stored);
    std::string stored;
    {
      auto f = frame();
      f->ShowWith(f->ShowCommand());
      QApplication::processEvents();
      EXPECT_EQ(f->frameGeometry().topLeft(), c.frameAt) << (c.stored ? c.stored : "default");
      // The content begins no higher than the frame, so the title bar is not pushed above the
      // stored place.
      EXPECT_GE(f->geometry().top(), c.frameAt.y());
      f->close();
      stored = platform::profile::getString(ini_, "Settings", "MainWindowPos", "");
    }
    auto again = frame();
    again->ShowWith(again->ShowCommand());
    QApplication::processEvents();
    EXPECT_EQ(again->frameGeometry().topLeft(), c.frameAt) << stored;
    again->close();
    // A second round must store the same text; a window that moved by its title bar at each start
    // would fail here.
    EXPECT_EQ(platform::profile::getString(ini_, "Settings", "MainWindowPos", ""), stored);
  }
}

TEST_F(TerminalViewTest, PlacementTextsNeedAllTenNumbers) {
  // Nine numbers are refused as a whole. With ten, the second is the show command, and formatting
  // gives the same text back.
  EXPECT_FALSE(ParseTerminalPlacement("0,1,-1,-1,-1,-1,0,0,621"));
  const auto p = ParseTerminalPlacement("2,3,-1,-1,-1,-1,0,0,800,400");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->showCmd, 3u);
  EXPECT_EQ(FormatTerminalPlacement(*p), "2,3,-1,-1,-1,-1,0,0,800,400");
}

TEST_F(TerminalViewTest, AboutBoxShowsTheProgramFilesDate) {
  CAboutDlg about;
  // Only the length is checked, since the date depends on the program file.
  EXPECT_EQ(about.Text(17004).size(), 10);
  EXPECT_EQ(about.Text(17008), "KVX Terminal");
}

// The toolkit's own texts (the boxes' buttons) in the terminal's language:
// German at language offset 0, English at 2000.
TEST_F(TerminalViewTest, TheToolkitSpeaksTheTerminalsLanguage) {
  // The settings file is looked up in this folder, so it must be set before the path is asked for.
  // The language is written before the app starts because InitInstance reads it.
  platform::setUserConfigFolder(dir_.path());
  for (const auto& [offset, cancel] : {std::pair{"0", "Abbrechen"}, std::pair{"2000", "Cancel"}}) {
    platform::profile::writeString(settingsFilePath(), "Settings", "Language", offset);
    CKvxttyApp app({});
    ASSERT_TRUE(app.InitInstance()) << offset;
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), cancel) << offset;
    // The German texts must be gone before the second pass, which expects the English ones.
    app.shutdown();
  }
  // The folder holds for the whole process and is reset for later tests.
  platform::setUserConfigFolder("");
}

}  // namespace
}  // namespace kvxtty::ui
