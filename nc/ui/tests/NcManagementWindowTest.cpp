// The NC program management window of the sample press controller as the
// project window opens it: a button per active slot with its label, a
// missing program marked "X", a button opening or activating its editor,
// the buttons' focus order, the refusal while R-parameter windows are open,
// and its layout kept in "nc.ini".
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "nc/core/CNcKommWnd.h"
#include "nc/core/NcConstants.h"
#include "nc/core/NcKommHost.h"
#include "nc/ui/CMDINcHelpWnd.h"
#include "nc/ui/CMDINcVerwFrameWnd.h"
#include "nc/ui/CNCDoc.h"
#include "nc/ui/CNcVerwDoc.h"
#include "nc/ui/CNcVerwVw.h"
#include "nc/ui/NcEditorWindows.h"
#include "nc/ui/NcUiConstants.h"
#include "nc/ui/NcVerwWindows.h"
#include "nc/ui/tests/support/NcWindowDoubles.h"
#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/res/ResourceLibrary.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/UiText.h"
#include "platform/ui/tests/UiTestSupport.h"
#include "project/model/Messages.h"
#include "project/model/ProjKonfig.h"
#include "project/model/WindowHost.h"
#include "project/model/WindowKindRegistry.h"

namespace nc::ui {
namespace {

using nc::testing::RecordingSink;
using CommHost = nc::testing::QuietCommHost;
using Environment = nc::testing::NcProjectEnvironment;

// Opens the management window on a temporary copy of the sample project, with the real editor
// windows beside it. The host double notes help requests and how often the project window is
// brought forward. Opening goes through the editors, which also open the management window they
// were told about, or directly through the management object. The tests then press buttons, move
// the focus or close frames, and look at the active window, the recorded messages and "nc.ini".
// Closed windows are deleted by posted events, so a test has to let these run before it checks
// what is left.
class Host : public nc::testing::WindowHostStub {
 public:
  using WindowHostStub::WindowHostStub;
  void ShowKindHelpFile(const std::string& key, int file, std::uint32_t context) override {
    help.push_back(key + " " + std::to_string(file) + " " + std::to_string(context));
  }
  void ActivateProjectWindow() override { ++projectActivated; }
  std::vector<std::string> help;
  int projectActivated = 0;
};

class NcManagementWindowTest : public ::testing::Test {
 protected:
  NcManagementWindowTest() {
    project::model::setMessageSink(&sink);
    platform::setProgramFolder(SUITE_PROG_DIR);
    EXPECT_TRUE(library.load("e_mres.dll")) << library.errorText();
    platform::ui::setResourceLibrary(&library);
    // Work happens on a copy, because the tests add programs and the windows write their layout
    // into the controller's folder.
    suite::testing::copyTree(std::string(SUITE_SOURCE_DIR) + "/progdata/Beispiele/Demo", dir.path());
    // Slot 2 takes part too; its program is written by the tests that need it.
    std::string pr = suite::testing::readBytes(dir.path() + "/Demo._pr");
    // The flag behind the program name goes from 0 to 1, nine characters for nine. If the sample
    // no longer held this text, replace() would throw and the test would fail at once.
    pr.replace(pr.find("2k4.ncp 0"), 9, "2k4.ncp 1");
    suite::testing::writeBytes(dir.path() + "/Demo._pr", pr);
    env.commHost = &commHost;
    // The project is read after the change above, so slot 2 already counts as active when the
    // communication window is created.
    EXPECT_EQ(konfig.ReadProjectFile(), 0);
    konfig.CreateNcCommWindow();
    // The tests open and close imaginary R-parameter windows through this flag, which is read anew
    // on each query.
    kinds.add(project::model::kKindRParam, {{}, {}, {}, [this] { return rParamOpen; }, {}});
    // The two objects need each other: management takes the editors in its constructor, so the way
    // back can be set only once both exist.
    editors.SetManagement(&management);
    area.resize(900, 700);
  }
  ~NcManagementWindowTest() override {
    // The order matters: the management window closes first and its posted deletions are carried
    // out, then the remaining editors go, and only then the communication window. The library and
    // the sink stay installed until no window is left that could ask for a text.
    management.CloseNcVerwWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QMdiSubWindow* w : area.subWindowList()) delete w;
    konfig.DestroyNcCommWindow();
    platform::ui::setResourceLibrary(nullptr);
    platform::setProgramFolder("");
    project::model::setMessageSink(nullptr);
  }
  std::string folder() const { return dir.path() + "/Presse/"; }
  // Valid only while the management window is open, as the document and its first view are used
  // unchecked.
  CNcVerwVw& view() { return *management.document()->firstView(); }
  // Gives null for an unknown number or a control that is no button, which is why some tests
  // assert it first.
  QPushButton* button(int id) { return qobject_cast<QPushButton*>(view().ControlWidget(id)); }
  std::vector<QLabel*> labels() {
    std::vector<QLabel*> out;
    // Qt lists children in the order they were added, so as long as nothing restacks them the
    // labels can be addressed by index.
    for (QObject* o : view().canvas()->children())
      if (auto* l = qobject_cast<QLabel*>(o)) out.push_back(l);
    return out;
  }
  // processEvents() alone leaves deferred deletions waiting when no event loop is running, so
  // these are sent explicitly.
  void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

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
  // The editors come before the management object that refers to them, and both come after the
  // host, area and project, so they are destroyed before what they use.
  NcEditorWindows editors{host, kinds};
  NcVerwWindows management{host, editors};
};

TEST_F(NcManagementWindowTest, AButtonPerActiveSlotAMissingProgramMarkedAndTheEditorsReopenedFirst) {
  editors.OpenNcWindows();
  // The recorded editors reopen, then the management window opens on top.
  EXPECT_EQ(editors.editors().size(), 2u);
  ASSERT_TRUE(management.isOpen());
  EXPECT_TRUE(management.isActive());
  EXPECT_EQ(management.document()->title(), "text 16001");
  EXPECT_EQ(management.document()->frames()[0]->windowTitle(), "text 16001");
  EXPECT_TRUE(platform::fs::exists(folder() + verw::kSummaryFile));
  // Slots 0 and 1 have their programs; "2k4.ncp" does not exist.
  for (int id : {1, 2}) {
    ASSERT_NE(button(id), nullptr) << id;
    EXPECT_TRUE(button(id)->isEnabled()) << id;
    EXPECT_EQ(button(id)->text(), ">>") << id;
  }
  // Button numbers are one above the slots: button 3 belongs to slot 2.
  ASSERT_NE(button(3), nullptr);
  EXPECT_FALSE(button(3)->isEnabled());
  EXPECT_EQ(button(3)->text(), "X");
  const auto texts = labels();
  ASSERT_EQ(texts.size(), 3u);
  const auto program = editors.Comm()->GetProgram(2);
  ASSERT_TRUE(program.has_value());
  // The label shows the program's title in brackets, converted from Windows-1252 because the
  // project's texts are stored in that code page.
  EXPECT_EQ(texts[2]->text(), platform::ui::fromCp1252("(" + program->title + ")"));
  // The other labels name their slots by the axis texts.
  EXPECT_TRUE(texts[1]->text().endsWith(" 1")) << texts[1]->text().toStdString();
  // Opening again activates the window; it is made once.
  area.setActiveSubWindow(editors.editors()[0]);
  // The same document pointer after the second call shows that the window was brought forward, not
  // built again.
  CNcVerwDoc* doc = management.document();
  editors.OpenNcWindows();
  EXPECT_EQ(management.document(), doc);
  EXPECT_TRUE(management.isActive());
}

TEST_F(NcManagementWindowTest, AButtonOpensItsSlotsProgramAndThenActivatesItsEditor) {
  // The program is written before the window opens, so this time slot 2 gets a usable button
  // instead of the "X".
  suite::testing::writeBytes(folder() + "2k4.ncp", "G01 X10\r\n");
  management.OpenNcVerwWindow();
  ASSERT_TRUE(management.isOpen());
  ASSERT_TRUE(button(3)->isEnabled());
  QTest::mouseClick(button(3), Qt::LeftButton);
  ASSERT_EQ(editors.editors().size(), 1u);
  CMDINcHelpWnd* editor = editors.editors()[0];
  EXPECT_EQ(editor->document().slot(), 2);
  EXPECT_EQ(area.activeSubWindow(), editor);
  // The editor is active from the click, so the management window is brought forward first;
  // otherwise the check after Return would pass even if the key did nothing.
  area.setActiveSubWindow(management.document()->frames()[0]);
  // Enter on the focused button runs the same command.
  button(3)->setFocus();
  QTest::keyClick(button(3), Qt::Key_Return);
  settle();
  EXPECT_EQ(editors.editors().size(), 1u);
  EXPECT_EQ(area.activeSubWindow(), editor);
}

TEST_F(NcManagementWindowTest, TabAndShiftTabMoveThroughTheUsableButtonsWithWrapAround) {
  suite::testing::writeBytes(folder() + "2k4.ncp", "G01 X10\r\n");
  // Qt gives a widget the keyboard focus only in a shown, active window, so the area has to be
  // both before hasFocus() means anything.
  area.show();
  QApplication::setActiveWindow(&area);
  management.OpenNcVerwWindow();
  settle();
  EXPECT_TRUE(button(1)->hasFocus());
  // Shift+Tab from the first button: the last one.
  QTest::keyPress(button(1), Qt::Key_Shift);
  // Qt reports Shift+Tab as a key of its own, Key_Backtab, with Shift still held.
  QTest::keyClick(button(1), Qt::Key_Backtab, Qt::ShiftModifier);
  settle();
  EXPECT_TRUE(button(3)->hasFocus());
  // The focus has moved to the last button, so the release of Shift belongs there.
  QTest::keyRelease(button(3), Qt::Key_Shift);
  QTest::keyClick(button(3), Qt::Key_Tab);
  settle();
  EXPECT_TRUE(button(1)->hasFocus());
  // A disabled button is passed over.
  button(2)->setEnabled(false);
  QTest::keyClick(button(1), Qt::Key_Tab);
  settle();
  EXPECT_TRUE(button(3)->hasFocus());
}

TEST_F(NcManagementWindowTest, AWindowWithoutRectangleScrollsOverTheClientArea) {
  management.OpenNcVerwWindow();
  CNcVerwVw& v = view();
  const masks::MaskRect r = management.document()->model().List().GetFensterRect(1);
  // The window's rectangle less three frame and two border widths, two
  // frames and a border twice, and the caption.
  EXPECT_EQ(v.ScrollSize(), QSize(r.right - r.left - 14, r.bottom - r.top - 18 - 19));
  // An empty rectangle would give a negative size by the same sum, so the visible area is used
  // instead.
  management.document()->model().List().FindWindow(1)->rect = masks::MaskRect{};
  EXPECT_EQ(v.ScrollSize(), v.viewport()->size());
}

TEST_F(NcManagementWindowTest, RParameterWindowsKeepTheNcWindowsShutButNotAnOpenManagementWindow) {
  rParamOpen = true;
  editors.OpenNcWindows();
  EXPECT_FALSE(management.isOpen());
  EXPECT_EQ(sink.shown, std::vector<int>{NcText::kNcWindowsRefused});
  // The block is lifted just long enough to open the window. With it back in force, the same call
  // brings the open window forward and reports nothing.
  rParamOpen = false;
  management.OpenNcVerwWindow();
  rParamOpen = true;
  sink.shown.clear();
  editors.OpenNcWindows();
  EXPECT_TRUE(sink.shown.empty());
  EXPECT_TRUE(management.isActive());
}

TEST_F(NcManagementWindowTest, ClosingKeepsTheLayoutAndBringsTheNextWindowForward) {
  management.OpenNcVerwWindow();
  CMDINcVerwFrameWnd* frame = management.document()->frames()[0];
  frame->setGeometry(30, 40, 400, 260);
  EXPECT_TRUE(frame->commandRoute()[1]->run(NcCmd::kClose));
  settle();
  EXPECT_FALSE(management.isOpen());
  // No editor is open at this point, so the project window is the one that comes forward.
  EXPECT_EQ(host.projectActivated, 1);
  const std::string ini = folder() + "nc.ini";
  EXPECT_EQ(platform::profile::getString(ini, "Allgemein", "AnzF", ""), "1");
  // Stored as left, top, right and bottom: 30 + 400 = 430 and 40 + 260 = 300. Reading it back has
  // to return to width and height, as the geometry check below confirms.
  EXPECT_EQ(platform::profile::getString(ini, "Fenster1", "Groe", ""), "30 40 430 300");
  // Reopened, it stands where it was; closing its frame with an editor open
  // brings that editor forward.
  management.OpenNcVerwWindow();
  ASSERT_TRUE(management.isOpen());
  EXPECT_EQ(management.document()->frames()[0]->geometry(), QRect(30, 40, 400, 260));
  editors.OpenNcWindows();
  management.document()->frames()[0]->close();
  settle();
  EXPECT_FALSE(management.isOpen());
  EXPECT_EQ(area.activeSubWindow(), editors.editors().front());
  // Still 1 from the first closing: with an editor to bring forward, the project window is left
  // alone.
  EXPECT_EQ(host.projectActivated, 1);
}

TEST_F(NcManagementWindowTest, HelpGoesToTheWindowsTopicOrTheContextAsked) {
  management.OpenNcVerwWindow();
  const std::uint32_t helpId = management.document()->model().List().GetHilfeId(1);
  // 0 asks for the window's own topic, while any other number such as 77 is passed on unchanged.
  view().OnHelp(0);
  view().OnHelp(77);
  EXPECT_TRUE(view().commands().run(NcCmd::kHelpIndex));
  // A window without a help number must yield 0 and not the bare base, which would name some other
  // topic.
  const std::string topic = helpId ? std::to_string(helpId + verw::kHelpIdBase) : "0";
  EXPECT_EQ(host.help, (std::vector<std::string>{"nc 1 " + topic, "nc 1 77", "nc 1 0"}));
}

}  // namespace
}  // namespace nc::ui
