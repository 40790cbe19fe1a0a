// The main frame as the user meets it: every menu of the language libraries
// (the main menu and those of the windows) opened by Alt and a letter, every
// dialog with its texts whole, and the lock-key panes of the status bar.

#include <optional>
#include <string>
#include <vector>

#include "platform/profile/Profile.h"
#include "platform/res/ResourceLibrary.h"
#include "platform/ui/KeyLocks.h"
#include "platform/ui/ResourceDialog.h"
#include "platform/ui/UiText.h"
#include "platform/ui/tests/MenuMnemonics.h"
#include "platform/ui/tests/TextFits.h"
#include "tarvos32/ui/CMainApp.h"
#include "tarvos32/ui/CMainFrame.h"
#include "tarvos32/ui/ShellIds.h"
#include "tarvos32/ui/tests/ShellUiFixture.h"

namespace tarvos32::ui {
namespace {

class MainFrame : public test::ShellUiFixture {
 protected:
  void SetUp() override {
    ShellUiFixture::SetUp();
    platform::profile::writeString(prog() + "TARVOS.ini", "HelpHandling", "main", "0");
  }
  // The user's copy of the settings, which a program end writes.
  void useLanguage(const char* prefix) {
    platform::profile::writeString((root_ / "config/Zandrel/Suite/TARVOS.ini").string(), "Allgemeines",
                                   "Sprache", prefix);
  }
};

// Alt and a letter opens an entry only where the letter is the entry's own
// in its menu. Each menu of the library goes through the real frame, which
// hides the empty places of the recent-project list.
TEST_F(MainFrame, EachEntryOfEveryMenuHasItsOwnLetterInBothLanguages) {
  for (const char* language : {"d_", "e_"}) {
    useLanguage(language);
    CMainApp app({});
    ASSERT_TRUE(app.InitInstance()) << language;
    ASSERT_EQ(app.GetSprache(), language);
    CMainFrame& frame = *app.GetMainFrame();
    const std::vector<std::uint32_t> menus = platform::ui::resourceLibrary()->menuIds();
    EXPECT_GE(menus.size(), 8u) << language;
    for (std::uint32_t id : menus) {
      ASSERT_TRUE(frame.LoadFrame(id, false)) << language << id;
      const std::vector<std::string> faults = platform::ui::test::mnemonicFaults(*frame.menuBar());
      EXPECT_TRUE(faults.empty()) << language << "mres menu " << id << ": "
                                  << ::testing::PrintToString(faults);
    }
    app.shutdown();
  }
}

// Every dialog of the language libraries shows each of its texts whole.
TEST_F(MainFrame, NoDialogCutsATextInEitherLanguage) {
  for (const char* language : {"d_", "e_"}) {
    useLanguage(language);
    CMainApp app({});
    ASSERT_TRUE(app.InitInstance()) << language;
    ASSERT_EQ(app.GetSprache(), language);
    const std::vector<std::uint32_t> dialogs = platform::ui::resourceLibrary()->dialogIds();
    EXPECT_GE(dialogs.size(), 50u) << language;
    for (std::uint32_t id : dialogs) {
      const platform::ui::ResourceDialog dialog(id);
      const std::vector<std::string> cut = platform::ui::test::cutTexts(dialog);
      EXPECT_TRUE(cut.empty()) << language << "mres dialog " << id << ": " << ::testing::PrintToString(cut);
    }
    app.shutdown();
  }
}

// The Caps and Num Lock panes show their key's state as the display server
// keeps it, blank where it cannot be told.
TEST_F(MainFrame, LockPanesShowTheKeysStates) {
  CMainApp app({});
  ASSERT_TRUE(app.InitInstance());
  CMainFrame& frame = *app.GetMainFrame();
  struct Case {
    std::optional<platform::ui::KeyLocks> locks;
    const char* caps;
    const char* num;
  } const cases[] = {
      {platform::ui::KeyLocks{true, false, false}, "CAP", ""},
      {platform::ui::KeyLocks{false, true, true}, "", "NUM"},
      {platform::ui::KeyLocks{true, true, false}, "CAP", "NUM"},
      {platform::ui::KeyLocks{false, false, false}, "", ""},
      {std::nullopt, "", ""},
  };
  for (const Case& c : cases) {
    frame.SetKeyLockReader([&] { return c.locks; });
    frame.SetCaretStatus(-1, -1, "");  // a pass over the panes
    EXPECT_EQ(frame.paneText(ids::kPaneCaps).toStdString(), c.caps);
    EXPECT_EQ(frame.paneText(ids::kPaneNum).toStdString(), c.num);
  }
  app.shutdown();
}

// The recording pane shows the short text of a status the text file names
// and stays blank for one it does not name.
TEST_F(MainFrame, RecordingPaneIsBlankForAStatusWithoutText) {
  CMainApp app({project()});
  ASSERT_TRUE(app.InitInstance());
  ASSERT_EQ(app.IsProjectOpen(), 1);
  CMainFrame& frame = *app.GetMainFrame();
  const struct {
    int status;
    const char* shown;
  } cases[] = {{1, "Wartet auf Trigger"}, {9, "     "}, {-1, "     "}};
  for (const auto& c : cases) {
    frame.SetRecordingStatus(c.status);
    EXPECT_EQ(frame.paneText(ids::kPaneRecording).toStdString(), c.shown) << c.status;
  }
  app.shutdown();
}

}  // namespace
}  // namespace tarvos32::ui
