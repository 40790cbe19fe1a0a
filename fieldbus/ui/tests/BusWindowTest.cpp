// The fieldbus window on the offscreen platform: choosing the bus, the
// overview, the save and close questions, the commands' rules and the
// dialogs of the reconciliation.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>

#include "fieldbus/core/CBMDoc.h"
#include "fieldbus/core/FieldbusConstants.h"
#include "fieldbus/core/tests/FieldbusTestSupport.h"
#include "fieldbus/ui/CBMvw.h"
#include "fieldbus/ui/CBusAbgleichDlg.h"
#include "fieldbus/ui/CBusVergleichDlg.h"
#include "fieldbus/ui/CMDIBMFrameWnd.h"
#include "fieldbus/ui/FieldbusUiConstants.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/res/ResourceLibrary.h"
#include "platform/testing/FileBytes.h"
#include "platform/ui/DialogHelp.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"
#include "platform/ui/tests/UiTestSupport.h"
#include "project/model/ProjectEnvironment.h"
#include "project/model/WindowHost.h"

namespace fieldbus::ui {
namespace {

using testing::Fixture;

// Common ground of the window tests: a temporary controller folder, a recording message sink and
// an MDI area for the window. Modal dialogs do not wait for a user; the hook answers in their
// place.
class BusWindowTest : public ::testing::Test {
 protected:
  BusWindowTest() {
    platform::setProgramFolder(FIELDBUS_UI_RES);
    EXPECT_TRUE(library.load("e_mres.dll")) << library.errorText();
    platform::ui::setResourceLibrary(&library);
    // Each modal dialog leaves its object name in `dialogs`, then goes to the test's `modal`
    // function. Without one it counts as cancelled, and its accept never runs.
    platform::ui::setModalHook([this](QDialog& d) {
      dialogs.push_back(d.objectName());
      return modal ? modal(d) : QDialog::Rejected;
    });
  }
  ~BusWindowTest() override {
    platform::ui::setModalHook({});
    // The window goes while the MDI area and the resource library still exist. A test that has
    // closed or deleted it must set the pointer to null, or it would be deleted twice.
    delete window;
    platform::ui::setResourceLibrary(nullptr);
    platform::setProgramFolder("");
  }
  // The fixture is written as the table file before the document opens. The window gets neither a
  // link nor a host. A failed assertion here leaves only this helper, not the test that called it.
  void open(const std::string& fixture) {
    folder.folder.put("bustabelle.abs", Fixture(fixture));
    auto doc = std::make_unique<CBMDoc>(folder.folder.path(), "d_");
    ASSERT_TRUE(doc->Open());
    window = new CMDIBMFrameWnd(std::move(doc), nullptr, nullptr);
    area.addSubWindow(window);
    window->view().AttachToLink();
  }
  CBMvw& view() { return window->view(); }
  QString text() { return view().textView()->toPlainText(); }

  // Declared ahead of the other members because they are constructed in order, and the MDI area
  // below is a widget that needs the application object first.
  struct AppFirst {
    AppFirst() { platform::ui::test::app(); }
  } appFirst;
  platform::res::ResourceLibrary library;
  testing::RecordingSink sink;
  testing::ControllerFolder folder;
  QMdiArea area;
  CMDIBMFrameWnd* window = nullptr;
  std::function<int(QDialog&)> modal;
  QStringList dialogs;
};

// F1 in the window or one of its dialogs reaches the frame: it opens the
// window's own help topics, not the program's general help.
TEST_F(BusWindowTest, F1OpensTheHelpOfTheFieldbusWindow) {
  // A host whose only working parts are the environment and the help call, which notes key and
  // context so the test can compare them.
  struct HelpHost : project::model::WindowHost {
    project::model::ProjectEnvironment& Environment() override { return env; }
    project::model::CProjKonfig* ProjectConfig() const override { return nullptr; }
    ctrllink::CReceiverProtoWnd* Receiver() const override { return nullptr; }
    QMdiArea* WindowArea() const override { return nullptr; }
    void AddFrameCompanion(std::unique_ptr<project::model::FrameCompanion>) override {}
    void ShowKindHelp(const std::string& key, std::uint32_t context) override {
      asked.push_back(key + " " + std::to_string(context));
    }
    project::model::SimpleProjectEnvironment env;
    std::vector<std::string> asked;
  } host;
  folder.folder.put("bustabelle.abs", Fixture("empty-form.abs"));
  auto doc = std::make_unique<CBMDoc>(folder.folder.path(), "d_");
  ASSERT_TRUE(doc->Open());
  window = new CMDIBMFrameWnd(std::move(doc), nullptr, &host);
  area.addSubWindow(window);
  // The id of the picker dialog is passed on purpose: the frame ignores it and runs its own help
  // command, so the host sees context 0.
  EXPECT_TRUE(window->CommandHelp(platform::ui::kDialogHelpBase + 19116));
  EXPECT_EQ(host.asked, std::vector<std::string>{"bm 0"});
  delete window;  // before its host
  window = nullptr;
}

TEST_F(BusWindowTest, AnEmptyTableOffersOnlyTheBusTypes) {
  open("empty-form.abs");
  EXPECT_EQ(text(), "<20053>");
  EXPECT_TRUE(view().commandEnabled(BmCmd::kCanOpen));
  EXPECT_TRUE(view().commandEnabled(BmCmd::kInterbusVariant1));
  // Commands that need a chosen bus stay disabled, the save among them, while closing remains
  // possible.
  for (std::uint32_t id : {BmCmd::kOverview, BmCmd::kTransmit, BmCmd::kReceive, BmCmd::kSave})
    EXPECT_FALSE(view().commandEnabled(id)) << id;
  EXPECT_TRUE(view().commandEnabled(BmCmd::kClose));
}

TEST_F(BusWindowTest, ChoosingCanOpenOpensTheOverviewWhoseNameIsSaved) {
  open("empty-form.abs");
  // Stands in for the user: fills two edits and presses OK. The dialog's accept writes the texts
  // into the working table before the command goes on.
  modal = [](QDialog& d) {
    d.findChild<QLineEdit*>(platform::ui::controlName(BmCtl::kBusName))->setText(QString(40, 'N'));
    d.findChild<QLineEdit*>(platform::ui::controlName(BmCtl::kText3))->setText("Halle 3");
    d.accept();
    return QDialog::Accepted;
  };
  ASSERT_TRUE(view().runCommand(BmCmd::kCanOpen));
  EXPECT_EQ(dialogs, QStringList{"id19005"});
  EXPECT_TRUE(view().commandChecked(BmCmd::kCanOpen));
  EXPECT_FALSE(view().commandEnabled(BmCmd::kProfibus));
  // The 40 characters fit the edit's limit of 100, yet only 31 arrive in the text, so the cut is
  // made when the name is written to the table and not while typing.
  EXPECT_TRUE(text().contains("<20118>\t" + QString(31, 'N') + "\n")) << text().toStdString();
  EXPECT_TRUE(text().contains("<20121>\tHalle 3")) << text().toStdString();
  // No block in use yet: the save refuses and leaves the file alone.
  ASSERT_TRUE(view().runCommand(BmCmd::kSave));
  EXPECT_EQ(sink.ids.back(), (std::vector<int>{20001}));
  EXPECT_EQ(suite::testing::readBytes(folder.path("bustabelle.abs")), Fixture("empty-form.abs"));
}

TEST_F(BusWindowTest, AnOverviewCancelledOnAnEmptyNameStillNamesTheBus) {
  open("empty-form.abs");
  // No `modal` function is set, so the overview is rejected and writes nothing on OK. The name
  // checked below can only come from its constructor.
  ASSERT_TRUE(view().runCommand(BmCmd::kProfibus));  // the hook cancels
  EXPECT_EQ(view().document().Working().busType, kBusProfibus);
  EXPECT_TRUE(text().contains("<20118>\t<20077>")) << text().toStdString();
}

TEST_F(BusWindowTest, ChoosingTheSameBusAsksBeforeStartingAnew) {
  open("canopen-two-blocks.abs");
  // The fixture already is a CANopen table, so choosing CANopen again brings question 20102;
  // Cancel must keep both the type and the mapped objects.
  sink.answers = {project::model::kAnswerCancel};
  ASSERT_TRUE(view().runCommand(BmCmd::kCanOpen));
  EXPECT_EQ(sink.ids.back(), (std::vector<int>{20102}));
  EXPECT_EQ(view().document().Working().busType, kBusCanOpen);
  EXPECT_TRUE(text().contains("Sollposition  (.0)")) << text().toStdString();
  sink.answers = {project::model::kAnswerOk};
  ASSERT_TRUE(view().runCommand(BmCmd::kCanOpen));
  EXPECT_EQ(text(), "<20053>");
  // The text now equals that of an untouched empty table, but here the save is enabled, unlike in
  // the empty-table test above.
  EXPECT_TRUE(view().commandEnabled(BmCmd::kSave));
}

TEST_F(BusWindowTest, ClosingAfterAChangeAsksOnceAndNoWritesNothing) {
  open("canopen-two-blocks.abs");
  // Changes one byte of the working table directly, which is enough for the document to count as
  // modified.
  view().document().Working().texts[0][0] = 'X';
  sink.answers = {project::model::kAnswerNo};
  EXPECT_TRUE(window->close());
  // The frame deletes itself on close, so the fixture's destructor must not touch it again.
  window = nullptr;
  // Comparing the whole record, not just its last item, proves that the question came exactly once
  // and nothing else was reported.
  EXPECT_EQ(sink.ids, (std::vector<std::vector<int>>{{20117}}));
  EXPECT_EQ(suite::testing::readBytes(folder.path("bustabelle.abs")), Fixture("canopen-two-blocks.abs"));
  // The placement is kept for the next opening.
  EXPECT_NE(suite::testing::readBytes(folder.path("bm.ini")).find("Win1NBM="), std::string::npos);
}

TEST_F(BusWindowTest, TheChoiceButtonsAndTheirAbsence) {
  // Button 0 stands for leaving the dialog without pressing any of its three buttons, which must
  // keep the document.
  struct Case {
    std::uint32_t button;
    int choice;
  } cases[] = {{BmCtl::kTake, Choice::kTakeController},
               {BmCtl::kSend, Choice::kSendDocument},
               {BmCtl::kCompare, Choice::kCompare},
               {0, Choice::kKeepDocument}};
  for (const Case& c : cases) {
    modal = [&c](QDialog& d) -> int {
      if (c.button == 0) return QDialog::Rejected;
      // The click runs the dialog's own handler, and the result it sets is handed back as if the
      // modal loop had ended.
      d.findChild<QPushButton*>(platform::ui::controlName(c.button))->click();
      return d.result();
    };
    // A new dialog for each case, so no result carries over from the one before.
    CBusAbgleichDlg dialog;
    EXPECT_EQ(dialog.choose(), c.choice) << c.button;
  }
}

TEST_F(BusWindowTest, TheComparisonShowsBothTablesReadOnly) {
  // Built but never executed, as the constructor alone fills both views. The leading line break
  // and the tab must come through unchanged.
  CBusVergleichDlg dialog("\nA\tdoc", "\nB\tctl");
  ASSERT_NE(dialog.textView(BmCtl::kDocumentText), nullptr);
  EXPECT_EQ(dialog.textView(BmCtl::kDocumentText)->toPlainText(), "\nA\tdoc");
  EXPECT_EQ(dialog.textView(BmCtl::kControllerText)->toPlainText(), "\nB\tctl");
  EXPECT_TRUE(dialog.textView(BmCtl::kControllerText)->isReadOnly());
}

}  // namespace
}  // namespace fieldbus::ui
