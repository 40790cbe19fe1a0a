/*
 * Checks the texts, dialogs, menus and status panes that are built from the tables of a test
 * library. The fixture loads that library for each test and makes it the process-wide source, from
 * which the windows take their contents by number. Controls and actions are then found by those
 * numbers, and command maps bind handlers to them.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "platform/progdir/ProgramFolder.h"
#include "platform/res/ResourceLibrary.h"
#include "platform/ui/CommandView.h"
#include "platform/ui/MdiFrame.h"
#include "platform/ui/ResourceDialog.h"
#include "platform/ui/ScriptedPrompter.h"
#include "platform/ui/UiText.h"
#include "platform/ui/tests/UiTestSupport.h"

namespace platform::ui {
namespace {

class ResourceUi : public ::testing::Test {
 protected:
  void SetUp() override {
    test::app();
    platform::setProgramFolder(UI_TEST_PROG);
    // A failed load ends SetUp here and skips the test body; TearDown still runs.
    ASSERT_TRUE(library_.load("t_ui.dll")) << library_.errorText();
    setResourceLibrary(&library_);
  }
  void TearDown() override {
    // setResourceLibrary keeps the bare pointer, so it is cleared while library_ still exists.
    setResourceLibrary(nullptr);
    platform::setProgramFolder("");
  }
  platform::res::ResourceLibrary library_;
};

TEST_F(ResourceUi, TextsComeOutOfWindows1252) {
  // The expected text is given as UTF-8, so bytes passed on without conversion would not match.
  EXPECT_EQ(resString(100), QString::fromUtf8("Grüße"));
  EXPECT_TRUE(resString(101).isEmpty());
}

TEST_F(ResourceUi, DialogControlsAreFoundByNumberAndButtonsEndOrReport) {
  ResourceDialog dialog(400);
  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Prüfen"));
  EXPECT_NE(dialog.controlAs<QCheckBox>(502), nullptr);
  EXPECT_NE(dialog.controlAs<QComboBox>(503), nullptr);
  EXPECT_EQ(dialog.controlText(501), "Text");
  dialog.setControlText(501, "neu");
  EXPECT_EQ(dialog.controlText(501), "neu");

  int reported = 0;
  QObject::connect(&dialog, &ResourceDialog::buttonClicked, [&](int id) { reported = id; });
  // 500 is neither 1 nor 2, so the click is reported and does not end the dialog.
  dialog.controlAs<QPushButton>(500)->click();
  EXPECT_EQ(reported, 500);

  ScriptedPrompter prompter;
  // execModal returns what this function returns, not what the click did, so the result that
  // button 1 has set is handed on. The cast holds because the only dialog run here is the
  // ResourceDialog above.
  prompter.onDialog([](QDialog& d) {
    static_cast<ResourceDialog&>(d).controlAs<QPushButton>(1)->click();
    return d.result();
  });
  EXPECT_EQ(execModal(dialog), QDialog::Accepted);
  EXPECT_EQ(prompter.dialogNames(), QStringList({"id400"}));
}

TEST_F(ResourceUi, MissingDialogGivesAnEmptyOne) {
  ResourceDialog dialog(999);
  EXPECT_EQ(dialog.control(1), nullptr);
}

TEST_F(ResourceUi, MenuBarFollowsTheMenuTableAndSharesActionsWithTheToolbar) {
  MdiFrame frame;
  CommandMap app;
  bool ran = false;
  app.on(301, [&] { ran = true; });
  frame.setApplicationCommands(&app);
  ASSERT_TRUE(frame.loadMenu(200));
  // The failed load must leave the menu of 200 in place, since the checks below read it.
  ASSERT_FALSE(frame.loadMenu(201));
  auto top = frame.menuBar()->actions();
  ASSERT_EQ(top.size(), 2);
  EXPECT_EQ(top[0]->text(), "&Datei");
  auto file = top[0]->menu()->actions();
  ASSERT_EQ(file.size(), 3);  // Neu, separator, Mehr
  EXPECT_TRUE(file[1]->isSeparator());
  QAction* inner = file[2]->menu()->actions().at(0);
  EXPECT_EQ(inner->objectName(), "id301");
  EXPECT_TRUE(inner->isEnabled());
  // Only 301 was given a handler, so 300 from the same table stays disabled.
  EXPECT_FALSE(frame.router().action(300)->isEnabled());  // no handler
  frame.setToolbar({301, kSeparatorId, 300});
  inner->trigger();
  EXPECT_TRUE(ran);

  frame.setIndicators({59144, 59140});
  // The leading spaces must survive; the pane that was never set reads as empty.
  frame.setPaneText(59144, "  x");
  EXPECT_EQ(frame.paneText(59144), "  x");
  EXPECT_EQ(frame.paneText(59140), "");
}

// A view as the windows build theirs.
class MenuView : public CommandView {
 public:
  using CommandView::buildMenu;
};

TEST_F(ResourceUi, ViewMenuEntriesFollowTheirCommandsAsTheMenuOpens) {
  // Both modes go through the same steps, and only the check mark at the end may differ.
  for (const MenuChecks checks : {MenuChecks::kNone, MenuChecks::kShown}) {
    SCOPED_TRACE(checks == MenuChecks::kShown ? "checks shown" : "no checks");
    MenuView view;
    bool enabled = false;
    int runs = 0;
    view.commands().on(
        310, [&] { ++runs; },
        [&](CommandUi& ui) {
          ui.Enable(enabled);
          // Set in both modes, so isChecked below depends on the mode alone.
          ui.SetCheck();
        });
    view.buildMenu(210, checks);
    const auto* bar = view.findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QMenu* table = bar->actions().at(0)->menu();
    const auto entries = table->actions();
    ASSERT_EQ(entries.size(), 3);  // Eins, separator, Zwei
    EXPECT_TRUE(entries[1]->isSeparator());
    QAction* first = entries[0];
    EXPECT_EQ(first->objectName(), "id310");

    // Emitted by hand in place of opening the menu; this is the moment when the entries take on
    // their commands' state.
    Q_EMIT table->aboutToShow();
    EXPECT_FALSE(first->isEnabled());
    EXPECT_FALSE(entries[2]->isEnabled());  // no handler
    // A disabled command is refused, and runs stays 0; the 1 expected further down comes from the
    // trigger alone.
    EXPECT_FALSE(view.runCommand(310));
    enabled = true;
    Q_EMIT table->aboutToShow();
    EXPECT_TRUE(first->isEnabled());
    EXPECT_EQ(first->isChecked(), checks == MenuChecks::kShown);
    first->trigger();
    EXPECT_EQ(runs, 1);
  }
  MenuView bare;
  // No menu comes of 211, so the view gets no menu bar at all, not an empty one.
  bare.buildMenu(211);
  EXPECT_EQ(bare.findChild<QMenuBar*>(), nullptr);
}

}  // namespace
}  // namespace platform::ui
