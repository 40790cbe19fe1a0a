/*
 * Runs the whole program on a project and checks what opening, changing level and closing do to
 * the menu commands, the project lock and the project file. IsProjectOpen tells the state: 0 for
 * none, 1 for the project level and 2 for the controller level. Tests that need a special project
 * change its files before CMainApp is created, since InitInstance opens the project given on
 * construction. Questions are answered from prompter_, whose texts and dialog names also show what
 * the user was told.
 */
#include <filesystem>
#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/profile/Profile.h"
#include "project/model/ProjKonfig.h"
#include "project/model/ProjectLock.h"
#include "tarvos32/ui/CMainApp.h"
#include "tarvos32/ui/CMainFrame.h"
#include "tarvos32/ui/CProjDoc.h"
#include "tarvos32/ui/CProjVW.h"
#include "tarvos32/ui/WindowKinds.h"
#include "tarvos32/ui/tests/ShellUiFixture.h"

namespace tarvos32::ui {
namespace {

class ProjectWindow : public test::ShellUiFixture {
 protected:
  // Keeps introduction boxes away, which would otherwise mix with the dialogs and answers the
  // tests count.
  void SetUp() override {
    ShellUiFixture::SetUp();
    for (const char* key : {"main", "pj"})
      platform::profile::writeString(prog() + "TARVOS.ini", "HelpHandling", key, "0");
  }
};

// Goes up from level 1 to level 2 and back to 0, checking at each level which commands are
// enabled. Entries of windowKinds are registered by the test itself, so it can see when they are
// opened and closed.
TEST_F(ProjectWindow, OpenEnterLevelAndCloseInOrder) {
  CMainApp app({project()});
  ASSERT_TRUE(app.InitInstance());
  ASSERT_EQ(app.IsProjectOpen(), 1);
  CProjVW* view = app.GetProjectDoc()->view();
  ASSERT_EQ(view->Items().size(), 3u);
  EXPECT_EQ(view->Items()[1].first, "Presse");
  EXPECT_EQ(app.recentProjects().value(0).toStdString(), project());
  auto& router = app.GetMainFrame()->router();
  EXPECT_TRUE(router.state(46018).enabled);
  EXPECT_FALSE(router.state(46011).enabled);  // only at the controller level
  EXPECT_FALSE(router.state(46017).enabled);  // not at the project level

  // A registered kind gets its command at the controller level; absent kinds stay disabled.
  int opened = 0;
  std::vector<std::string> closed;
  app.windowKinds().add(
      kKindMachineData, {nullptr, [&] { ++opened; }, [&] { closed.push_back("md"); }, nullptr, nullptr});
  // Registered after the machine data but expected to close before it: the order in closed is
  // "rp", then "md".
  app.windowKinds().add(kKindRParam,
                                     {nullptr, nullptr, [&] { closed.push_back("rp"); }, nullptr, nullptr});
  router.execute(46018);
  EXPECT_EQ(app.IsProjectOpen(), 2);
  EXPECT_TRUE(view->IsGroupPresent(0));
  EXPECT_TRUE(view->IsGroupPresent(6));  // bm=1
  EXPECT_TRUE(router.state(46011).enabled);
  EXPECT_FALSE(router.state(46013).enabled);
  router.execute(46011);
  EXPECT_EQ(opened, 1);

  // Clears what opening the project left behind, so the next question gets this Cancel.
  // CloseProject(1) then returns 0 and the level stays 2, while CloseProject(-1) closes with no
  // answer queued for it.
  prompter_->clear();
  prompter_->answer(platform::ui::kIdCancel);
  EXPECT_EQ(app.CloseProject(1), 0);
  EXPECT_EQ(app.IsProjectOpen(), 2);
  EXPECT_EQ(app.CloseProject(-1), 1);
  EXPECT_EQ(closed, (std::vector<std::string>{"rp", "md"}));
  EXPECT_EQ(app.IsProjectOpen(), 0);
  EXPECT_EQ(app.GetProjKonfig(), nullptr);
  app.shutdown();
}

// A second program opening a project that another has open is told so,
// with that program's process, and opens nothing. The lock of a program that
// has ended blocks nobody; closing the project gives the lock up.
TEST_F(ProjectWindow, ASecondProgramOnTheProjectIsToldAndOpensNothing) {
  {
    // Declared before the app, so it is still held when the app is destroyed. The lock belongs to
    // this very process, which is why the message is expected to carry getpid().
    const project::model::ProjectLock other(projectDir());
    ASSERT_TRUE(other.Held());
    CMainApp app({project()});
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(app.IsProjectOpen(), 0);
    ASSERT_EQ(prompter_->texts().size(), 1);
    const std::string told = prompter_->texts().front().toStdString();
    EXPECT_NE(told.find(project()), std::string::npos) << told;
    // The space and the bracket frame the number, so a longer one does not pass: 123 is not found
    // in " 5123)".
    EXPECT_NE(told.find(" " + std::to_string(::getpid()) + ")"), std::string::npos) << told;
    app.shutdown();
  }
  // The child takes the lock and leaves by _exit while the temporary object still exists. Its
  // destructor never runs, so the lock is left by a process that ended without giving it up.
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(project::model::ProjectLock(projectDir()).Held() ? 0 : 1);
  int status = -1;
  ::waitpid(ended, &status, 0);
  // Status 0 proves that the child really held the lock; otherwise the rest would test nothing.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  prompter_->clear();
  CMainApp app({project()});
  ASSERT_TRUE(app.InitInstance());
  EXPECT_EQ(app.IsProjectOpen(), 1);
  EXPECT_TRUE(prompter_->texts().isEmpty());
  // The lock is refused even within the same process while the app has the project open. The
  // temporary is gone at the end of the statement, so it cannot disturb the closing below.
  EXPECT_FALSE(project::model::ProjectLock(projectDir()).Held());
  EXPECT_EQ(app.CloseProject(-1), 1);
  EXPECT_TRUE(project::model::ProjectLock(projectDir()).Held());
  app.shutdown();
}

TEST_F(ProjectWindow, FirmwareBlockedCommandsAreDisabled) {
  // Announces two entries but supplies only the first, so the second reads as 0xFFFFFFFF and
  // counts as blocked too. The temporary stream closes the file at the end of the statement,
  // before the cache is cleared and the app reads it.
  std::ofstream(projectDir() + "Presse/version.txt") << "[Menuepunkte]\r\nAnzahl=0x2\r\n1=46018\r\n";
  platform::profile::clearCache();
  CMainApp app({project()});
  ASSERT_TRUE(app.InitInstance());
  EXPECT_EQ(app.IsMenuCommandBlocked(46018), 1);
  EXPECT_EQ(app.IsMenuCommandBlocked(0xFFFFFFFFu), 1);  // key 2 missing
  EXPECT_FALSE(app.GetMainFrame()->router().state(46018).enabled);
  app.shutdown();
}

// Compared with the program's own 5_22m03n03d01x01k01v05, the cases differ in the m part, in a
// higher v and in the leading 4_00. All are refused with a single message, and dialog 17017 never
// appears.
TEST_F(ProjectWindow, OlderAndNewerProjectsAreRefused) {
  struct Case {
    const char* id;
    int dialogs;
  } cases[] = {{"5_22m02n03d01x01k01v04", 0}, {"5_22m03n03d01x01k01v06", 0}, {"4_00m03n03d01x01k01v05", 0}};
  for (const auto& c : cases) {
    platform::profile::writeString(project(), "Projekt", "VersionsNr.COM-SW PC", c.id);
    prompter_->clear();
    CMainApp app({project()});
    // Would agree to the upgrade if 17017 were shown, so a project wrongly offered for upgrading
    // would not pass as refused.
    prompter_->onDialog([](QDialog& d) { return d.objectName() == "id17017" ? 17114 : 0; });
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(app.IsProjectOpen(), 0) << c.id;
    EXPECT_EQ(prompter_->dialogNames().count("id17017"), c.dialogs) << c.id;
    EXPECT_EQ(prompter_->texts().size(), 1) << c.id;
    app.shutdown();
  }
}

// An older project is asked about, upgraded, written with the program's
// identifier and placed at the top left; cancelling the question or the
// 4.x conversion leaves the file as it was.
TEST_F(ProjectWindow, OlderProjectIsUpgradedOrLeftAlone) {
  // Clears the cache first, so the comparison sees what is in the file and not a value kept in
  // memory.
  const auto identifier = [&] {
    platform::profile::clearCache();
    return platform::profile::getString(project(), "Projekt", "VersionsNr.COM-SW PC", "");
  };
  // With v04, answer 17114 opens the project and writes v05, while Cancel leaves v04. The 4_03
  // project is asked about by a message instead, and Cancel there keeps its identifier.
  struct Case {
    const char* id;
    int dialogAnswer;  // of 17017
    int messageAnswer;
    int open;
    const char* after;
  } cases[] = {
      {"5_22m03n03d01x01k01v04", 17114, platform::ui::kIdOk, 1, "5_22m03n03d01x01k01v05"},
      {"5_22m03n03d01x01k01v04", platform::ui::kIdCancel, platform::ui::kIdOk, 0, "5_22m03n03d01x01k01v04"},
      {"4_03m03n03d01x01k01v05", 0, platform::ui::kIdCancel, 0, "4_03m03n03d01x01k01v05"},
  };
  for (const auto& c : cases) {
    platform::profile::writeString(project(), "Projekt", "VersionsNr.COM-SW PC", c.id);
    prompter_->clear();
    CMainApp app({project()});
    prompter_->onDialog([&](QDialog& d) { return d.objectName() == "id17017" ? c.dialogAnswer : 0; });
    prompter_->answer(c.messageAnswer);
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(app.IsProjectOpen(), c.open) << c.id;
    EXPECT_EQ(identifier(), c.after) << c.id;
    if (c.open) {
      // The view sits inside its MDI window, and only that outer window has the position in the
      // main frame, so the loop climbs the parents to it.
      QWidget* frame = app.GetProjectDoc()->view()->parentWidget();
      while (frame && !frame->inherits("QMdiSubWindow")) frame = frame->parentWidget();
      ASSERT_NE(frame, nullptr);
      EXPECT_EQ(frame->geometry(), QRect(0, 0, 520, 400));
      EXPECT_EQ(prompter_->texts().size(), 1);  // "converted"
    }
    app.shutdown();
  }
}

}  // namespace
}  // namespace tarvos32::ui
