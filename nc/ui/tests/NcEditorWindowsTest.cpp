// The NC editors of the sample controller as the project window opens them:
// the recorded editors reopen with colours and companions, an open slot is
// activated instead of opened twice, the refusals, the caret status when
// another kind of window comes to the front, and the record at closing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <QTextBlock>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <filesystem>

#include "nc/core/CNcKommWnd.h"
#include "nc/core/NcKommHost.h"
#include "nc/ui/CFctListDlg.h"
#include "nc/ui/CFindReplaceDlg.h"
#include <QPushButton>
#include "nc/ui/CMDINcHelpWnd.h"
#include "nc/ui/CNCDoc.h"
#include "nc/ui/CNCvw.h"
#include "nc/ui/CParamInfoWnd.h"
#include "nc/ui/NcEditorWindows.h"
#include "nc/ui/NcKommWindowHost.h"
#include "nc/ui/NcUiConstants.h"
#include "nc/ui/tests/support/NcWindowDoubles.h"
#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/res/ResourceLibrary.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/tests/UiTestSupport.h"
#include "project/model/Messages.h"
#include "project/model/ProjKonfig.h"
#include "project/model/WindowHost.h"
#include "project/model/WindowKindRegistry.h"
#include "project/model/WindowPlacement.h"

namespace nc::ui {
namespace {

using nc::testing::RecordingSink;
using CommHost = nc::testing::QuietCommHost;
using Environment = nc::testing::NcProjectEnvironment;

class Host : public nc::testing::WindowHostStub {
 public:
  using WindowHostStub::WindowHostStub;
  void ShowIntroduction(const std::string& key, bool) override { introductions += key; }
  void SetCaretStatus(int l, int, const std::string& m) override {
    line = l;
    mode = m;
  }
  int line = 0;
  std::string mode, introductions;
};

class NcEditorWindowsTest : public ::testing::Test {
 protected:
  NcEditorWindowsTest() {
    project::model::setMessageSink(&sink);
    platform::setProgramFolder(SUITE_PROG_DIR);
    EXPECT_TRUE(library.load("e_mres.dll")) << library.errorText();
    platform::ui::setResourceLibrary(&library);
    std::filesystem::copy(std::string(SUITE_SOURCE_DIR) + "/progdata/Beispiele/Demo", dir.path(),
                          std::filesystem::copy_options::recursive);
    env.commHost = &commHost;
    EXPECT_EQ(konfig.ReadProjectFile(), 0);
    konfig.CreateNcCommWindow();
    kinds.add(project::model::kKindRParam, {{}, {}, {}, [this] { return rParamOpen; }, {}});
    area.resize(900, 700);
  }
  ~NcEditorWindowsTest() override {
    for (QMdiSubWindow* w : area.subWindowList()) delete w;
    konfig.DestroyNcCommWindow();
    platform::ui::setResourceLibrary(nullptr);
    platform::setProgramFolder("");
    project::model::setMessageSink(nullptr);
  }
  std::string iniPath() const { return dir.path() + "/Presse/nc.ini"; }

  struct AppFirst {
    AppFirst() { platform::ui::test::app(); }
  } appFirst;
  RecordingSink sink;
  platform::res::ResourceLibrary library;
  suite::testing::TempFolder dir;
  Environment env{dir.path() + "/Demo._pr", std::string(SUITE_SOURCE_DIR) + "/progdata", "e_"};
  project::model::CProjKonfig konfig{env};
  CommHost commHost{konfig};
  QMdiArea area;
  Host host{env, konfig, area};
  project::model::WindowKindRegistry kinds;
  bool rParamOpen = false;
  NcEditorWindows windows{host, kinds};
};

TEST_F(NcEditorWindowsTest, TheRecordedEditorsReopenWithTheirCompanionsAndOpenSlotsAreActivated) {
  windows.OpenNcWindows();
  const auto open = windows.editors();
  ASSERT_EQ(open.size(), 2u);
  EXPECT_EQ(host.introductions, kNcHelpKey);
  EXPECT_EQ(open[0]->document().slot(), 1);
  EXPECT_EQ(open[1]->document().slot(), 0);
  EXPECT_EQ(open[1]->view().windowNumber(), 2);
  EXPECT_FALSE(open[0]->document().syntaxPath().empty());
  EXPECT_FALSE(open[0]->document().IsModified());
  ASSERT_NE(windows.functionList(), nullptr);
  ASSERT_NE(windows.paramInfo(), nullptr);
  // The record is used up.
  EXPECT_EQ(platform::profile::getString(iniPath(), "Ncaktiv", "anzahl", "none"), "none");
  // Opening a slot again activates its editor.
  const auto entry = konfig.GetNcCommWindow()
                         ? dynamic_cast<CNcKommWnd*>(konfig.GetNcCommWindow())->GetProgram(1)
                         : std::nullopt;
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(windows.OpenNcProgram(open[0]->document().programPath(), *entry), open[0]);
  EXPECT_EQ(area.activeSubWindow(), open[0]);
  windows.OpenNcWindows();
  EXPECT_EQ(windows.editors().size(), 2u);
}

TEST_F(NcEditorWindowsTest, RParameterWindowsKeepTheEditorsShutWhileNotConnected) {
  rParamOpen = true;
  windows.OpenNcWindows();
  EXPECT_TRUE(windows.editors().empty());
  EXPECT_EQ(sink.shown, std::vector<int>{NcText::kNcWindowsRefused});
}

TEST_F(NcEditorWindowsTest, ParameterInformationAndTheFunctionListFollowTheCaret) {
  windows.OpenNcWindows();
  CNCvw& view = windows.editors()[0]->view();
  view.setFocus();
  view.moveCursor(QTextCursor::End);
  QTest::keyClicks(&view, "G01 ");
  EXPECT_TRUE(windows.paramInfo()->isVisible());
  ASSERT_FALSE(windows.paramInfo()->lines().empty());
  EXPECT_EQ(windows.paramInfo()->lines()[0][0], (InfoRun{"G01", true}));
  QTest::keyClick(&view, Qt::Key_Return);
  QTest::keyClicks(&view, "L5:");
  EXPECT_FALSE(windows.paramInfo()->isVisible());
  // The sample's eight functions fill the list's eight lines; picking puts
  // the name at the caret, but not while the editor is read-only.
  EXPECT_TRUE(view.commands().run(NcCmd::kFunctionList));
  CFctListDlg* list = windows.functionList();
  EXPECT_EQ(list->list()->count(), 8);
  EXPECT_EQ(list->visibleLines(), 8);
  EXPECT_EQ(list->list()->item(0)->text().section(u'\t', 0, 0), "G00");
  list->Pick();
  EXPECT_TRUE(view.toPlainText().endsWith("L5:G00"));
  view.SetReadOnly(true);
  list->Fill(&view, {"A!a", "B!b", "C!c"});
  EXPECT_EQ(list->visibleLines(), 3);
  list->list()->setCurrentRow(1);
  list->Pick();
  EXPECT_TRUE(view.toPlainText().endsWith("L5:G00"));
}

TEST_F(NcEditorWindowsTest, AnotherKindOfWindowClearsTheCaretAndClosingRecordsTheEditors) {
  windows.OpenNcWindows();
  windows.editors()[0]->view().setFocus();
  windows.editors()[0]->view().UpdateCaretStatus();
  EXPECT_EQ(host.line, 1);
  auto* other = area.addSubWindow(new QWidget);
  other->show();
  area.setActiveSubWindow(other);
  EXPECT_EQ(host.line, -1);
  EXPECT_EQ(host.mode, "");
  EXPECT_TRUE(windows.CloseNcEditorWindows());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(windows.editors().empty());
  EXPECT_EQ(platform::profile::getString(iniPath(), "Ncaktiv", "anzahl", ""), "2");
  EXPECT_EQ(platform::profile::getString(iniPath(), "Ncaktiv", "F1", ""), "1,1");
  EXPECT_EQ(platform::profile::getString(iniPath(), "Ncaktiv", "F2", ""), "2,0");
  // Each editor's placement and first visible line, under its window number.
  project::model::WindowPlacement placement;
  int firstLine = 0;
  EXPECT_EQ(project::model::ReadWindowPlacement(1, "1k4.ncp", placement, firstLine, iniPath(),
                                                project::model::kNcPosWindows),
            1);
  EXPECT_EQ(firstLine, 1);
  EXPECT_NE(platform::profile::getString(iniPath(), project::model::kNcPosWindows,
                                         project::model::PlacementKey(2, "xk4.ncp"), ""),
            "");
}

TEST_F(NcEditorWindowsTest, TheReplaceDialogReplacesFromTheCaretOn) {
  windows.OpenNcWindows();
  CNCvw& view = windows.editors()[1]->view();  // the general program
  CFindReplaceDlg dialog(view, true);
  dialog.SetFindWhat("L20");
  dialog.SetReplaceWith("L30");
  qobject_cast<QPushButton*>(dialog.control(NcEditorId::kReplaceAll))->click();
  EXPECT_FALSE(view.toPlainText().contains("L20"));
  EXPECT_EQ(view.toPlainText().count("L30"), 2);
  EXPECT_EQ(sink.shown.back(), NcText::kReplaced);
}

// OK in the NC properties reaches the editors that are open: colouring and
// the parameter information follow the switches at once, and switching
// colouring off empties the undo buffer.
TEST_F(NcEditorWindowsTest, TheNcPropertiesReachTheOpenEditorsAtOnce) {
  NcKommWindowHost tarvosHost(host);
  tarvosHost.SetEditors(&windows);
  env.commHost = &tarvosHost;
  konfig.CreateNcCommWindow();
  const struct Done {
    project::model::CProjKonfig& konfig;
    ~Done() {
      platform::ui::setModalHook({});
      konfig.DestroyNcCommWindow();  // before the host it talks to
    }
  } done{konfig};
  windows.OpenNcWindows();
  QCoreApplication::processEvents();  // the first colouring
  CNCvw& view = windows.editors()[0]->view();
  const auto coloured = [&view] {
    for (QTextBlock b = view.document()->begin(); b.isValid(); b = b.next())
      if (!b.layout()->formats().isEmpty()) return true;
    return false;
  };
  view.moveCursor(QTextCursor::End);
  QTest::keyClicks(&view, "G04");
  ASSERT_TRUE(coloured());
  ASSERT_TRUE(view.document()->isUndoAvailable());
  ASSERT_TRUE(windows.paramInfo()->enabledInfo());

  bool on = false;
  platform::ui::setModalHook([&on](QDialog& d) {
    for (const char* box : {"id6557", "id6558"}) d.findChild<QCheckBox*>(box)->setChecked(on);
    return static_cast<int>(QDialog::Accepted);
  });
  auto* comm = dynamic_cast<CNcKommWnd*>(konfig.GetNcCommWindow());
  comm->EditProperties();
  EXPECT_FALSE(coloured());
  EXPECT_FALSE(view.document()->isUndoAvailable()) << "the undo buffer goes with the colours";
  EXPECT_FALSE(windows.paramInfo()->enabledInfo());
  on = true;
  comm->EditProperties();
  EXPECT_TRUE(coloured());
  EXPECT_TRUE(windows.paramInfo()->enabledInfo());
}

// Online the editor is read-only, and its caption says why, in the language
// of the user interface.
TEST_F(NcEditorWindowsTest, AnOnlineEditorSaysWhyItIsReadOnly) {
  windows.OpenNcWindows();
  CMDINcHelpWnd& frame = *windows.editors()[0];
  const QString offline = frame.windowTitle();
  for (const char* name : {"d_mres.dll", "e_mres.dll"}) {
    platform::res::ResourceLibrary language;
    ASSERT_TRUE(language.load(name)) << language.errorText();
    platform::ui::setResourceLibrary(&language);
    const auto reason = language.string(NcText::kReadOnlyOnline);
    ASSERT_TRUE(reason && !reason->empty()) << name;
    frame.view().online().GoOnline();
    EXPECT_TRUE(frame.view().isReadOnly());
    EXPECT_EQ(frame.windowTitle(), offline + " - " + platform::ui::fromCp1252(*reason)) << name;
    frame.view().online().GoOffline();
    EXPECT_EQ(frame.windowTitle(), offline) << name;
    platform::ui::setResourceLibrary(&library);
  }
}

// The editor's commands stand in its own menu bar, enabled as the editor's
// state says; going offline with R-parameter windows open says so once, in
// a box that names the program.
TEST_F(NcEditorWindowsTest, TheEditorsMenuBarAndItsBoxOnDisconnect) {
  windows.OpenNcWindows();
  CMDINcHelpWnd& frame = *windows.editors()[0];
  auto* bar = frame.findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->actions().size(), 1);
  QMenu* menu = bar->actions()[0]->menu();
  ASSERT_NE(menu, nullptr);
  const auto entry = [menu](std::uint32_t id) {
    Q_EMIT menu->aboutToShow();
    return menu->findChild<QAction*>(platform::ui::controlName(id));
  };
  for (const std::uint32_t id : {57603u, 40017u, 40018u, 40054u}) ASSERT_NE(entry(id), nullptr) << id;
  EXPECT_TRUE(entry(40018)->isEnabled());
  EXPECT_FALSE(entry(40054)->isEnabled()) << "line tracking needs the online editor";
  frame.view().online().GoOnline();
  EXPECT_TRUE(entry(40054)->isEnabled());

  rParamOpen = true;
  sink.shown.clear();
  frame.view().online().GoOffline();
  EXPECT_EQ(sink.shown, std::vector<int>{6117});
  EXPECT_EQ(sink.captions.back(), frame.document().displayName());
}

// The owner of the editors may go before them (at the end of a program or a
// benchmark): an editor left behind still works and closes without it.
TEST_F(NcEditorWindowsTest, AnEditorOutlivesItsOwner) {
  auto owner = std::make_unique<NcEditorWindows>(host, kinds);
  const auto entry = dynamic_cast<CNcKommWnd*>(konfig.GetNcCommWindow())->GetProgram(1);
  ASSERT_TRUE(entry.has_value());
  QPointer<CMDINcHelpWnd> frame =
      owner->OpenNcProgram(platform::fs::findExisting(entry->folder + entry->source).value(), *entry);
  ASSERT_TRUE(frame);
  owner.reset();
  frame->view().setFocus();
  QTest::keyClicks(&frame->view(), "G01");
  EXPECT_TRUE(frame->document().IsModified());
  delete frame.data();
  EXPECT_TRUE(area.subWindowList().isEmpty());
}

// Closing the project asks right after closing the NC windows whether any
// is still open: a closed editor counts as closed before its frame is deleted.
TEST_F(NcEditorWindowsTest, ClosedEditorsAreNoLongerOpen) {
  windows.OpenNcWindows();
  ASSERT_TRUE(windows.isOpen());
  EXPECT_TRUE(windows.CloseNcEditorWindows());
  EXPECT_FALSE(windows.isOpen());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(area.subWindowList().isEmpty());
}

}  // namespace
}  // namespace nc::ui
