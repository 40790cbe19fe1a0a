// tarvos32 composed as its main composes it, on a copy of the sample project
// at the controller level of "Presse": closing the project through the main
// frame's own command (Projekt > Schliessen > OK) and closing the main frame,
// with every kind of window of the controller level open and each of them
// the active one; and the commands the controller's firmware blocks in the
// menus of the mask windows; and every window of both sample controllers.

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/profile/Profile.h"
#include "platform/testing/FileBytes.h"
#include "tarvos32/app/AreaWindows.h"
#include "project/model/ProjKonfig.h"
#include "tarvos32/ui/CMainApp.h"
#include "tarvos32/ui/CMainFrame.h"
#include "tarvos32/ui/CProjDoc.h"
#include "tarvos32/ui/CProjVW.h"
#include "tarvos32/ui/ShellIds.h"
#include "tarvos32/ui/WindowKinds.h"
#include "tarvos32/ui/tests/ShellUiFixture.h"

namespace tarvos32::ui {
namespace {

namespace fsys = std::filesystem;

// The commands of the window menu and the kinds they open.
const std::map<std::uint32_t, int> kKindOf = {
    {ids::kOpenMachineData, kKindMachineData}, {ids::kOpenNc, kKindNc},
    {ids::kOpenRParam, kKindRParam},           {ids::kOpenDiagnostics, kKindDiagnostics},
    {ids::kOpenRecording, kKindRecording},     {ids::kOpenCurves, kKindCurves},
    {ids::kOpenFieldbus, kKindFieldbus}};

class CloseWindows : public test::ShellUiFixture {
 protected:
  void SetUp() override {
    ShellUiFixture::SetUp();
    for (const char* key : {"main", "pj", "md", "rp", "dg", "nc", "ku", "xy", "bm"})
      platform::profile::writeString(prog() + "TARVOS.ini", "HelpHandling", key, "0");
    // The interface library and the NC compiler with its texts, as the program folder ships them.
    for (const char* library : {"selvar.so", "ostrel.so", "d_vemrak510.so", "e_vemrak510.so"})
      fsys::copy_file(fsys::path(SUITE_PROG_DIR) / library, fsys::path(prog()) / library);
    Prepare();
    app_ = std::make_unique<CMainApp>(std::vector<std::string>{project()});
    tarvos32::app::registerAreaWindows(*app_);
    ASSERT_TRUE(app_->InitInstance());
    // The main frame is the active window, as on a desktop: the area then
    // has an active window, which activation and closing go through.
    app_->GetMainFrame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app_->GetMainFrame()));
    router().execute(ids::kToggleLevel);
    ASSERT_EQ(app_->IsProjectOpen(), 2);
    ASSERT_EQ(app_->GetProjKonfig()->GetOrdnername(), "Presse");
  }
  void TearDown() override {
    if (app_) app_->shutdown();
    app_.reset();
    settle();
    ShellUiFixture::TearDown();
  }
  // Changes to the copy of the project before the program starts.
  virtual void Prepare() {}

  platform::ui::CommandRouter& router() { return app_->GetMainFrame()->router(); }
  QMdiArea& area() { return *app_->WindowArea(); }
  // Runs what the event loop would: timers (the main frame's command
  // updates among them), posted events and deferred deletions.
  static void settle() {
    for (int i = 0; i < 10; ++i) {
      QCoreApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  // Opens a kind from the window menu as a user does: the machine data with
  // the first configuration (no access code), both diagnostics windows.
  void open(std::uint32_t command) {
    prompter_->onDialog([](QDialog& d) {
      if (auto* list = d.findChild<QListWidget*>()) list->setCurrentRow(0);
      return QDialog::Accepted;
    });
    choose(command);
  }
  // Chooses a command from the main frame's menu: the menu brings its
  // states up to date as it opens, the action runs the command and updates
  // every state after it.
  void choose(std::uint32_t command) {
    router().updateAll();
    router().action(command)->trigger();
    settle();
  }
  std::vector<int> openKinds() const {
    std::vector<int> open;
    for (int kind = 0; kind < kKindCount; ++kind)
      if (app_->windowKinds().isOpen(kind)) open.push_back(kind);
    return open;
  }

  std::unique_ptr<CMainApp> app_;
};

struct CloseCase {
  const char* name;
  // Opened in this order: the last one is active when the project closes.
  // R-parameter and NC windows exclude each other while no controller is connected.
  std::vector<std::uint32_t> commands;
  // Then chosen in a window of that class: windows that it opens beside itself.
  const char* window = nullptr;
  std::vector<std::uint32_t> then = {};
};

constexpr std::uint32_t kNcCompileResult = 40019;

class CloseWithActiveWindow : public CloseWindows, public ::testing::WithParamInterface<CloseCase> {};

constexpr std::uint32_t kMd = ids::kOpenMachineData, kNc = ids::kOpenNc, kRp = ids::kOpenRParam,
                        kDg = ids::kOpenDiagnostics, kXy = ids::kOpenRecording, kKu = ids::kOpenCurves,
                        kBm = ids::kOpenFieldbus;

const CloseCase kCloseCases[] = {
    {"diagnostics_alone", {kDg}},
    {"diagnostics", {kMd, kRp, kXy, kKu, kBm, kDg}},
    {"machine_data", {kRp, kDg, kXy, kKu, kBm, kMd}},
    {"r_parameters", {kMd, kDg, kXy, kKu, kBm, kRp}},
    {"recording", {kMd, kRp, kDg, kKu, kBm, kXy}},
    {"curves", {kMd, kRp, kDg, kXy, kBm, kKu}},
    {"fieldbus", {kMd, kRp, kDg, kXy, kKu, kBm}},
    {"nc_programs", {kMd, kDg, kXy, kKu, kBm, kNc}},
    {"nc_editor_with_its_compile_result", {kMd, kDg, kNc}, "nc::ui::CMDINcHelpWnd", {kNcCompileResult}},
};

// The program's visible windows outside the MDI area.
std::set<QWidget*> visibleTopLevels() {
  std::set<QWidget*> shown;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) shown.insert(w);
  return shown;
}

TEST_P(CloseWithActiveWindow, ClosingTheProjectClosesEveryWindowAndTheProject) {
  const CloseCase& c = GetParam();
  const std::set<QWidget*> before = visibleTopLevels();
  std::vector<int> kinds;
  for (std::uint32_t command : c.commands) {
    open(command);
    kinds.push_back(kKindOf.at(command));
  }
  if (c.window) {
    for (QMdiSubWindow* w : area().subWindowList())
      if (QString(w->metaObject()->className()) == c.window) area().setActiveSubWindow(w);
    ASSERT_EQ(QString(area().activeSubWindow()->metaObject()->className()), c.window);
  }
  for (std::uint32_t command : c.then) choose(command);
  if (!c.then.empty()) {
    ASSERT_GT(visibleTopLevels().size(), before.size()) << "a window beside the area";
  }
  std::sort(kinds.begin(), kinds.end());
  ASSERT_EQ(openKinds(), kinds) << prompter_->texts().join(" | ").toStdString();
  const int frames = static_cast<int>(area().subWindowList().size());

  prompter_->clear();

  // The question box takes the activation from the main frame, and on a
  // desktop it comes back only after the windows have closed.
  QWidget box;
  box.show();
  box.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
  prompter_->answer(platform::ui::kIdOk);
  choose(ids::kCloseProject);
  box.close();
  settle();

  EXPECT_EQ(app_->IsProjectOpen(), 0) << frames << " windows were open";
  EXPECT_EQ(openKinds(), std::vector<int>{});
  EXPECT_TRUE(area().subWindowList().isEmpty()) << area().subWindowList().size() << " windows left";
  for (QWidget* w : visibleTopLevels())
    EXPECT_TRUE(before.count(w)) << w->objectName().toStdString() << " stays: windows beside the area close";
  EXPECT_EQ(prompter_->texts().size(), 1) << prompter_->texts().join(" | ").toStdString();
  EXPECT_FALSE(router().state(kMd).enabled);
}

INSTANTIATE_TEST_SUITE_P(EachKindActive, CloseWithActiveWindow, ::testing::ValuesIn(kCloseCases),
                         [](const ::testing::TestParamInfo<CloseCase>& p) { return p.param.name; });

TEST_F(CloseWindows, ClosingTheMainFrameClosesTheWindowsAndTheProject) {
  for (std::uint32_t command : {kMd, kRp, kXy, kKu, kDg}) open(command);
  ASSERT_EQ(openKinds().size(), 5u);
  prompter_->clear();
  prompter_->answer(platform::ui::kIdOk);
  EXPECT_TRUE(app_->GetMainFrame()->close());
  settle();
  EXPECT_EQ(app_->IsProjectOpen(), 0);
  EXPECT_EQ(openKinds(), std::vector<int>{});
  EXPECT_TRUE(area().subWindowList().isEmpty());
  EXPECT_EQ(prompter_->texts().size(), 1) << prompter_->texts().join(" | ").toStdString();
}

TEST_F(CloseWindows, CancellingTheQuestionKeepsTheProjectAndItsWindows) {
  for (std::uint32_t command : {kMd, kDg}) open(command);
  prompter_->answer(platform::ui::kIdCancel);
  choose(ids::kCloseProject);
  EXPECT_EQ(app_->IsProjectOpen(), 2);
  EXPECT_EQ(openKinds(), (std::vector<int>{kKindMachineData, kKindDiagnostics}));
}

// A newcomer's first look: every window of both sample controllers, the
// serial "Presse" and the CAN "Foerder", opens from the window menu without
// a single message, one after another.
TEST_F(CloseWindows, EveryWindowOfBothSampleControllersOpensWithoutAMessage) {
  struct Sample {
    int item;
    const char* folder;
  } const samples[] = {{1, "Presse"}, {2, "Foerder"}};
  for (const Sample& sample : samples) {
    if (app_->IsProjectOpen() == 2) choose(ids::kToggleLevel);
    app_->GetProjectDoc()->view()->SelectItem(sample.item);
    prompter_->clear();
    choose(ids::kToggleLevel);
    ASSERT_EQ(app_->IsProjectOpen(), 2);
    ASSERT_EQ(app_->GetProjKonfig()->GetOrdnername(), sample.folder);
    EXPECT_TRUE(prompter_->texts().isEmpty())
        << sample.folder << ": " << prompter_->texts().join(" | ").toStdString();
    for (const auto& [command, kind] : kKindOf) {
      prompter_->clear();
      router().updateAll();
      EXPECT_TRUE(router().state(command).enabled) << sample.folder << " " << command;
      open(command);
      EXPECT_TRUE(app_->windowKinds().isOpen(kind)) << sample.folder << " " << command;
      EXPECT_TRUE(prompter_->texts().isEmpty())
          << sample.folder << " " << command << ": " << prompter_->texts().join(" | ").toStdString();
      app_->windowKinds().close(kind);
      settle();
    }
  }
}

// The firmware of "Presse" blocks reading, writing and printing.
class BlockedCommands : public CloseWindows {
 protected:
  void Prepare() override {
    suite::testing::writeCrLf(projectDir() + "Presse/version.txt",
                              "[Version]\nVers=5_22a\n[Menuepunkte]\nAnzahl=3\n1=32702\n2=32701\n3=57607\n");
  }
  // The mask window's own menu bar, every menu brought up to date as it opens.
  std::map<std::uint32_t, QAction*> maskMenu(QMdiSubWindow& frame) {
    std::map<std::uint32_t, QAction*> actions;
    auto* bar = frame.findChild<QMenuBar*>();
    if (!bar) return actions;
    for (QAction* top : bar->actions()) {
      QMenu* menu = top->menu();
      if (!menu) continue;
      Q_EMIT menu->aboutToShow();
      for (QAction* a : menu->actions())
        if (!a->isSeparator()) actions[a->data().toUInt()] = a;
    }
    return actions;
  }
};

TEST_F(BlockedCommands, AreDisabledInTheMaskWindowsOwnMenusAndDoNothing) {
  for (std::uint32_t command : {kMd, kRp}) {
    open(command);
    QMdiSubWindow* frame = area().activeSubWindow();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->objectName().startsWith("maskFrame")) << frame->objectName().toStdString();
    auto actions = maskMenu(*frame);
    ASSERT_TRUE(actions.count(32702) && actions.count(57607) && actions.count(57634)) << command;
    for (std::uint32_t blocked : {32701u, 32702u, 57607u}) {
      if (!actions.count(blocked)) continue;
      EXPECT_FALSE(actions[blocked]->isEnabled()) << command << " " << blocked;
      EXPECT_FALSE(router().state(blocked).enabled) << command << " " << blocked;
    }
    EXPECT_TRUE(actions[57634]->isEnabled()) << "copying is not blocked";
    // A blocked command chosen anyway (a stale menu state) does nothing:
    // reading would open the comparison list.
    const int windows = static_cast<int>(area().subWindowList().size());
    actions[32702]->setEnabled(true);
    actions[32702]->trigger();
    settle();
    EXPECT_EQ(area().subWindowList().size(), windows) << command;
    EXPECT_TRUE(prompter_->dialogNames().filter("id1015").isEmpty());
  }
}

}  // namespace
}  // namespace tarvos32::ui
