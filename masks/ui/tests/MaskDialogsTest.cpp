// The machine-data dialogs on the offscreen platform with the English
// language library: the access code echoes nothing and a wrong one keeps the
// dialog open, the progress dialog cannot be closed by the user, the
// parameter information dialog shows only its rows. The parameter list
// dialog of the process diagnostics in both languages cuts no text.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <filesystem>

#include "masks/core/CParaListeDlg.h"
#include "masks/core/MDocConstants.h"
#include "masks/core/ParaListeModel.h"
#include "masks/ui/CMDCompareDlg.h"
#include "masks/ui/CMDKonfigListDlg.h"
#include "masks/ui/CMDParamInfoDlg.h"
#include "masks/ui/CMDPasswordDlg.h"
#include "masks/ui/CMDProgressDlg.h"
#include "masks/ui/CParaListeDialog.h"
#include "masks/ui/MaskUiIds.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/res/ResourceLibrary.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ScriptedPrompter.h"
#include "platform/ui/UiText.h"
#include "platform/ui/tests/UiTestSupport.h"
#include "project/model/Messages.h"

namespace masks::ui {
namespace {

// Takes the place of the message display during a test: it answers OK at once, so no box waits for
// a user, and keeps the first id of each message for the checks.
class RecordingSink : public project::model::MessageSink {
 public:
  int show(const project::model::Message& m) override {
    // A message without ids is recorded as 0, so the list still has one entry for each message
    // shown.
    ids.push_back(m.ids().empty() ? 0 : m.ids().front());
    return project::model::kAnswerOk;
  }
  std::string text(int id) override { return std::to_string(id); }
  std::vector<int> ids;
};

class MaskDialogsTest : public ::testing::Test {
 protected:
  // The library and the sink are installed as process-wide pointers to members of this fixture,
  // which is why TearDown has to take both out again.
  void SetUp() override {
    platform::ui::test::app();
    platform::setProgramFolder(SUITE_PROG_DIR);
    ASSERT_TRUE(library_.load("e_mres.dll")) << library_.errorText();
    platform::ui::setResourceLibrary(&library_);
    // The sink found here is kept so that TearDown can put it back.
    previous_ = project::model::setMessageSink(&sink_);
  }
  // Runs before the members are destroyed, so neither global pointer is left on a sink or library
  // that has ended.
  void TearDown() override {
    project::model::setMessageSink(previous_);
    platform::ui::setResourceLibrary(nullptr);
    platform::setProgramFolder("");
  }
  platform::res::ResourceLibrary library_;
  RecordingSink sink_;
  project::model::MessageSink* previous_ = nullptr;
};

TEST_F(MaskDialogsTest, TheCodeEchoesNothingAndAWrongOneKeepsTheDialog) {
  // The last value decides whether the master code is offered: with false its check box stays
  // hidden, with true the second dialog below can tick it.
  CMDPasswordDlg dialog({"K7Q2M4PX", "MASTER01", "Service", false});
  auto* edit = dialog.controlAs<QLineEdit>(ids::kCodeEdit);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->echoMode(), QLineEdit::NoEcho);
  // The dialog is not shown in this test, so visibility is asked relative to it; isVisible() would
  // be false for every control.
  EXPECT_FALSE(dialog.controlAs<QCheckBox>(ids::kCodeMaster)->isVisibleTo(&dialog));
  // Differs from the right code in the last character only, so a comparison of just the beginning
  // would be noticed.
  edit->setText("K7Q2M4PY");
  dialog.accept();
  // 0 is the result before any decision: accept() returned without ending the dialog.
  EXPECT_EQ(dialog.result(), 0);
  EXPECT_EQ(sink_.ids, std::vector<int>{MdText::kWrongCode});
  // The rejected entry is cleared, so the next try starts from an empty field.
  EXPECT_TRUE(edit->text().isEmpty());
  edit->setText("K7Q2M4PX");
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(dialog.MasterEntered());

  // With the box ticked the master code is accepted, and MasterEntered() tells the caller which of
  // the two codes was used.
  CMDPasswordDlg offered({"K7Q2M4PX", "MASTER01", "Service", true});
  offered.controlAs<QCheckBox>(ids::kCodeMaster)->setChecked(true);
  offered.controlAs<QLineEdit>(ids::kCodeEdit)->setText("MASTER01");
  offered.accept();
  EXPECT_TRUE(offered.MasterEntered());
}

// The list marks its first entry when it gets the focus, without selecting
// it: Return takes the entry under the mark, as the remembered one when it
// is selected; OK waits for a choice.
TEST_F(MaskDialogsTest, ReturnInTheConfigurationListTakesTheMarkedEntry) {
  // Without a preselected row, Return takes row 0, or row 1 after one step down. With row 1
  // preselected, Return takes row 1 without any step.
  const struct {
    int preselected;
    int arrowsDown;
    int taken;
  } cases[] = {{-1, 0, 0}, {-1, 1, 1}, {1, 0, 1}};
  for (const auto& c : cases) {
    CMDKonfigListDlg dialog({"Operation", "Service and commissioning"}, c.preselected);
    auto* list = dialog.controlAs<QListWidget>(ids::kConfigList);
    auto* ok = dialog.controlAs<QPushButton>(platform::ui::kIdOk);
    ASSERT_TRUE(list && ok);
    // OK is enabled from the start only when a row was preselected; -1 means none.
    EXPECT_EQ(ok->isEnabled(), c.preselected >= 0) << c.preselected;
    dialog.show();
    // Keyboard focus needs an active window, so the keys are sent only once the dialog has become
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    list->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < c.arrowsDown; ++i) QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.preselected << " " << c.arrowsDown;
    EXPECT_EQ(dialog.SelectedRow(), c.taken) << c.preselected << " " << c.arrowsDown;
  }
}

TEST_F(MaskDialogsTest, TheProgressDialogEndsOnlyWhenTheTransferEnds) {
  CMDProgressDlg dialog;
  dialog.show();
  // Escape and close() are the two ways a user could end a dialog. Both must leave it visible, and
  // only Finish() hides it.
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_TRUE(dialog.isVisible());
  dialog.close();
  EXPECT_TRUE(dialog.isVisible());
  dialog.Finish();
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(MaskDialogsTest, ParameterInformationShowsItsRowsAndShrinks) {
  CMDParamInfoDlg full({"heading", {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}, {"e", "5"}}});
  CMDParamInfoDlg two({"heading", {{"Value", "10.5 [mm]"}, {"Minimum", "0"}}});
  // The fields come in pairs of name and value, so row r uses the indexes 2r and 2r + 1. Two rows
  // fill 0 to 3; index 4 would begin the third row and is hidden, and index 1 holds the value of
  // the first row.
  EXPECT_TRUE(two.control(ids::kInfoFields[3])->isVisibleTo(&two));
  EXPECT_FALSE(two.control(ids::kInfoFields[4])->isVisibleTo(&two));
  EXPECT_EQ(two.controlText(ids::kInfoFields[1]), "10.5 [mm]");
  EXPECT_LT(two.height(), full.height());
}

TEST_F(MaskDialogsTest, TheComparisonDialogsButtonsGiveTheirAnswers) {
  CMDCompareDlg take("Machine data");
  take.findChild<QWidget*>("id1006")->setFocus();
  // The signal is emitted with the button's id instead of clicking, so the dialog need not be
  // shown. The other two answers come from accept() and reject().
  Q_EMIT take.buttonClicked(static_cast<int>(ids::kTakeController));
  EXPECT_EQ(take.Answer(), CompareAnswer::kTakeController);
  CMDCompareDlg send("Machine data");
  send.accept();
  EXPECT_EQ(send.Answer(), CompareAnswer::kSendDocument);
  CMDCompareDlg leave("Machine data");
  leave.reject();
  EXPECT_EQ(leave.Answer(), CompareAnswer::kLeave);
}

// The texts of labels and buttons that their controls cut.
std::vector<std::string> cutTexts(const QDialog& dialog) {
  std::vector<std::string> cut;
  for (const QLabel* label : dialog.findChildren<QLabel*>()) {
    // The height of a wrapped label depends on its width: text that needs three lines at the given
    // width is cut in a label two lines high. An unwrapped label is measured by its size hint.
    const int height = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
    if (height > label->height() || label->fontMetrics().horizontalAdvance(label->text()) > label->width())
      cut.push_back(label->text().toStdString());
  }
  for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
    // The size hint covers the button's frame as well as its text, so a button is already reported
    // when the text fits but the frame around it does not.
    if (button->sizeHint().width() > button->width()) cut.push_back(button->text().toStdString());
  }
  return cut;
}

// Every list of every shipped diagnosis catalogue, in its language.
TEST(ParameterListDialog, NoLabelOrButtonIsCutInEitherLanguage) {
  // Works without the fixture because it changes the language library inside the loop; it
  // therefore sets and restores the global state itself.
  platform::ui::test::app();
  platform::setProgramFolder(SUITE_PROG_DIR);
  project::model::MessageSink* previous = project::model::setMessageSink(nullptr);
  // Counts the catalogues found, since the loops below would also pass if they met none.
  int catalogues = 0;
  for (const std::string lang : {"d", "e"}) {
    platform::res::ResourceLibrary library;
    ASSERT_TRUE(library.load(lang + "_mres.dll")) << library.errorText();
    platform::ui::setResourceLibrary(&library);
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(SUITE_SOURCE_DIR) + "/progdata")) {
      // The library and the catalogue must be of the same language, so each pass takes only the
      // files with its own prefix.
      if (entry.path().filename() != lang + "_diagnose.def") continue;
      ++catalogues;
      for (const char* section : {"DGPR", "DGEA", "DGXY", "DGTR"}) {
        // A new folder for each section keeps anything stored for one list from reaching the next.
        suite::testing::TempFolder folder{"masks-list-dialog"};
        masks::diag::CParaListeDlg owner(
            {entry.path().string(), folder.path() + "/", lang + "_", 0, "Presse links"});
        ASSERT_EQ(owner.LoadCatalogue(section), 0) << entry.path() << " " << section;
        owner.ReadTexts();
        masks::diag::ParamListe list;
        masks::diag::ParaListeModel model(owner, list);
        platform::ui::ScriptedPrompter prompter;
        // Stays in place if the callback never runs, so a dialog that did not appear fails the
        // comparison with the empty list instead of passing it.
        std::vector<std::string> cut = {"the dialog was not shown"};
        prompter.onDialog([&cut](QDialog& d) {
          cut = cutTexts(d);
          // The texts are measured while the dialog is up; rejecting it then lets run() return.
          return QDialog::Rejected;
        });
        CParaListeDialog(model).run();
        EXPECT_EQ(cut, std::vector<std::string>{}) << entry.path() << " " << section;
      }
    }
    // Must happen before the library ends with this pass of the loop, or the global pointer would
    // be left dangling.
    platform::ui::setResourceLibrary(nullptr);
  }
  EXPECT_GE(catalogues, 2);
  project::model::setMessageSink(previous);
  platform::setProgramFolder("");
}

}  // namespace
}  // namespace masks::ui
