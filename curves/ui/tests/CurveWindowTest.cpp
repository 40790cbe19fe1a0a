// The curve-table window on the offscreen platform: loading, the chart
// check after a drag, the save question, the commands' states and the
// language texts.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QMdiArea>

#include "curves/core/CKUDoc.h"
#include "curves/core/CurveConstants.h"
#include "curves/core/tests/CurveTestSupport.h"
#include "curves/ui/CKUvw.h"
#include "curves/ui/CKurvenDateiDlg.h"
#include "curves/ui/CMDIKuHelpWnd.h"
#include "curves/ui/CurvePlot.h"
#include "curves/ui/CurveUiConstants.h"
#include "platform/fs/Fs.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/res/ResourceLibrary.h"
#include "platform/testing/FileBytes.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"
#include "platform/ui/tests/UiTestSupport.h"
#include "project/model/Messages.h"

namespace curves::ui {
namespace {

using curves::testing::RecordingSink;

// Each test gets its own temporary folder with copies of the two sample files, and a window opened
// on that folder. Message answers come from `sink`, dialogs go to `modal`, so no test waits for a
// user.
class CurveWindowTest : public ::testing::Test {
 protected:
  // The order matters: the program folder is set before the library is loaded by its bare file
  // name, and library and modal hook are in place before the window is built.
  CurveWindowTest() {
    // Dialogs are laid out from the German library.
    platform::setProgramFolder(CURVES_UI_RES);
    EXPECT_TRUE(library.load("d_mres.dll")) << library.errorText();
    platform::ui::setResourceLibrary(&library);
    // The sample files are copied because the save test overwrites kurven.kuv and makes it
    // read-only; the shared originals stay as they are.
    const std::string sample = std::string(SUITE_SOURCE_DIR) + "/progdata/Beispiele/Demo/Presse/";
    for (const char* name : {"ku.def", "kurven.kuv"})
      folder.put(name, suite::testing::readBytes(sample + name));
    // The hook looks at `modal` at each call, so a test can set it after the window exists. While
    // it is empty, a dialog counts as rejected.
    platform::ui::setModalHook([this](QDialog& d) { return modal ? modal(d) : QDialog::Rejected; });
    auto* frame = new CMDIKuHelpWnd(std::make_unique<CKUDoc>(folder.path()), nullptr, nullptr);
    area.addSubWindow(frame);
    window = frame;
    window->view().LoadCurveFile(0);
  }
  // Both hooks can hold lambdas that capture this fixture, so they are emptied before it goes. The
  // window is deleted while the library is still set, and the global library pointer is cleared
  // before the member it points to is destroyed.
  ~CurveWindowTest() override {
    platform::ui::setModalHook({});
    setCurveFileHook({});
    delete window;
    platform::ui::setResourceLibrary(nullptr);
    platform::setProgramFolder("");
  }
  CKUvw& view() { return window->view(); }
  CKUDoc& doc() { return window->document(); }

  // Members are built in declaration order, so this one has to stay above `area`: a Qt widget
  // needs the application object to exist first.
  struct AppFirst {
    AppFirst() { platform::ui::test::app(); }
  } appFirst;
  platform::res::ResourceLibrary library;
  RecordingSink sink;
  suite::testing::TempFolder folder{"curves-window"};
  QMdiArea area;
  // The area is its Qt parent, but the destructor deletes it explicitly first; a deleted child
  // leaves its parent, so it is not deleted twice.
  CMDIKuHelpWnd* window = nullptr;
  std::function<int(QDialog&)> modal;
};

TEST_F(CurveWindowTest, OpensOnTheFirstActiveCurve) {
  EXPECT_TRUE(sink.shown.empty());
  EXPECT_EQ(window->windowTitle(), "Kurve 1");
  ASSERT_NE(view().plot(), nullptr);
  // The drag tests build on these positions: point 1, counted from 0, lies at 100 between its
  // neighbours at 0 and 200.
  EXPECT_EQ(view().plot()->values().x, (std::vector<double>{0, 100, 200, 400}));
  EXPECT_TRUE(view().commandEnabled(KuCmd::kChoose));
  EXPECT_FALSE(view().commandEnabled(KuCmd::kClearMarks));
  EXPECT_FALSE(view().commandEnabled(KuCmd::kSend));  // no link
}

TEST_F(CurveWindowTest, AFileThatDoesNotFitDisablesTheCurveCommands) {
  std::string bytes = suite::testing::readBytes(folder / "kurven.kuv");
  // The 12 characters replaced are exactly "Kurvenanz=10". The file then claims 5 curves while
  // ku.def still says 10. If the sample lost this text, `find` would give npos and `replace` would
  // throw.
  bytes.replace(bytes.find("Kurvenanz=10"), 12, "Kurvenanz=5");
  folder.put("five.kuv", bytes);
  // The hook stands in for the file dialog and ignores its arguments.
  setCurveFileHook([this](bool, const QString&) { return QString::fromStdString(folder / "five.kuv"); });
  // True here does not mean that the file was taken: the load is refused, and only the message and
  // the command states show it.
  ASSERT_TRUE(view().runCommand(KuCmd::kOpenFile));
  ASSERT_EQ(sink.shown.size(), 1u);
  // `rfind` with position 0 can match only at the start, so this is a prefix check and the rest of
  // the message is left open.
  EXPECT_EQ(sink.shown[0].rfind("<14013> -101\n\nNumber of curves in file ku.def : 10", 0), 0u)
      << sink.shown[0];
  EXPECT_FALSE(view().commandEnabled(KuCmd::kChoose));
  EXPECT_FALSE(view().commandEnabled(KuCmd::kDefine));
  EXPECT_TRUE(view().commandEnabled(KuCmd::kOpenFile));
  // The curves of the good file are still there and are not saved over it.
  EXPECT_EQ(doc().GetTotalPoints(), 40);
}

TEST_F(CurveWindowTest, ADraggedPointIsCheckedBeforeAnotherCurveIsChosen) {
  CurvePlot* plot = view().plot();
  ASSERT_NE(plot, nullptr);
  plot->movePoint(1, 250, 3);  // past its right neighbour at 200
  // Picks the second curve and accepts, as a user would. The null check lets a dialog without the
  // combo box pass through as merely accepted.
  modal = [](QDialog& d) {
    if (auto* combo = d.findChild<QComboBox*>(platform::ui::controlName(KuCtl::kCurveCombo)))
      combo->setCurrentIndex(1);
    return QDialog::Accepted;
  };
  // Answers are set before the command runs, since the question comes up inside `runCommand`.
  sink.answers = {project::model::kAnswerOk};  // OK: stay and correct it
  ASSERT_TRUE(view().runCommand(KuCmd::kChoose));
  EXPECT_EQ(doc().GetCurrentCurve(), 0);
  EXPECT_EQ(sink.ids.back(), (std::vector<int>{14046}));

  // The same command with the other answer: the dragged position is dropped and the choice goes
  // ahead. Index 1 is titled "Kurve 2" because titles count from 1.
  sink.answers = {project::model::kAnswerCancel};  // Cancel: leave the drag
  ASSERT_TRUE(view().runCommand(KuCmd::kChoose));
  EXPECT_EQ(doc().GetCurrentCurve(), 1);
  EXPECT_EQ(window->windowTitle(), "Kurve 2");
  // The point is back at 100, not 250, and the document is unmodified, so a refused drag never
  // reaches the stored curve.
  EXPECT_EQ(std::next(doc().GetDocumentCurves()[0].points.begin())->x, 100.0);
  EXPECT_FALSE(doc().IsModified());
}

TEST_F(CurveWindowTest, TheSaveQuestionDecidesWhetherTheWindowCloses) {
  // 150 lies between the neighbours 0 and 200, so the chart check has nothing to object to and
  // only the save question comes up.
  view().plot()->movePoint(1, 150, 3);
  // Save as leaves the modified flag set.
  setCurveFileHook([this](bool, const QString&) { return QString::fromStdString(folder / "copy.kuv"); });
  ASSERT_TRUE(view().runCommand(KuCmd::kSaveAs));
  EXPECT_TRUE(doc().IsModified());
  EXPECT_TRUE(platform::fs::exists(folder / "copy.kuv"));

  sink.answers = {project::model::kAnswerCancel};
  EXPECT_FALSE(window->queryClose());
  EXPECT_EQ(sink.ids.back(), (std::vector<int>{KuText::kSaveQuestion}));

  // A save that cannot write keeps the window and the old file.
  const std::string before = suite::testing::readBytes(folder / "kurven.kuv");
  // Makes the coming save fail. The test needs the write to be refused, not the question.
  ASSERT_EQ(platform::fs::setReadOnly(folder / "kurven.kuv", true), 0);
  sink.answers = {project::model::kAnswerYes};
  EXPECT_FALSE(window->queryClose());
  EXPECT_EQ(sink.ids.back(), (std::vector<int>{KuText::kSaveFailed}));
  EXPECT_EQ(suite::testing::readBytes(folder / "kurven.kuv"), before);

  // The failed save must have left the document modified, otherwise this second round would close
  // without writing the file.
  ASSERT_EQ(platform::fs::setReadOnly(folder / "kurven.kuv", false), 0);
  sink.answers = {project::model::kAnswerYes};
  EXPECT_TRUE(window->queryClose());
  EXPECT_FALSE(doc().IsModified());
  // Point 1 is stored under key 2, since keys count from 1, and with y before x: `movePoint(1,
  // 150, 3)` gives 3.000 and then 150.000.
  EXPECT_NE(suite::testing::readBytes(folder / "kurven.kuv").find("2=     3.000      150.000"),
            std::string::npos);
}

// With 40 points in use, a limit of 42 leaves exactly 2 free, the largest number that is still
// refused.
TEST_F(CurveWindowTest, DefineIsRefusedWhenTwoPointsOrFewerAreFree) {
  doc().Definition().MaxKurvenPunkte = 42;
  int dialogs = 0;
  // Accepts whatever opens and counts it, so a count of 0 proves that the refusal comes before the
  // dialog.
  modal = [&dialogs](QDialog&) {
    ++dialogs;
    return QDialog::Accepted;
  };
  ASSERT_TRUE(view().runCommand(KuCmd::kDefine));
  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ(sink.ids.back(), (std::vector<int>{KuText::kPointsFull}));
  EXPECT_EQ(doc().GetTotalPoints(), 40);
}

// Label and pattern pairs split by bars and closed by a double bar become Qt's list split by ";;".
// The pattern *.* turns into a plain *, which also takes names without a dot.
TEST(CurveFileFilter, BecomesTheDialogsForm) {
  EXPECT_EQ(convertFilter("Kurvendateien (*.kuv)|*.kuv|Alle Dateien (*.*)|*.*||"),
            "Kurvendateien (*.kuv);;Alle Dateien (*)");
}

TEST(CurveTexts, BothLanguagesHoldEveryTextWithItsArguments) {
  platform::setProgramFolder(CURVES_UI_RES);
  platform::res::ResourceLibrary german, english;
  ASSERT_TRUE(german.load("d_mres.dll")) << german.errorText();
  ASSERT_TRUE(english.load("e_mres.dll")) << english.errorText();
  // Compares the placeholder kinds of each text with those listed beside its id, so a translation
  // that drops or changes an argument fails here.
  for (const auto& use : KuText::kUsed) {
    for (const auto* lib : {&german, &english}) {
      const auto text = lib->string(static_cast<std::uint32_t>(use.id));
      // ASSERT, not EXPECT, because the next line dereferences the text.
      ASSERT_TRUE(text) << use.id;
      EXPECT_EQ(platform::text::placeholderKinds(*text), use.kinds) << use.id;
    }
  }
  EXPECT_NE(german.menu(kCurveMenuId), nullptr);
  for (std::uint32_t id : {13001u, 13003u, 13004u, 13006u, 13007u, 13008u})
    EXPECT_NE(german.dialog(id), nullptr) << id;
  platform::setProgramFolder("");
}

}  // namespace
}  // namespace curves::ui
