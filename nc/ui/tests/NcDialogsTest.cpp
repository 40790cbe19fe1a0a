// The dialogs of the NC communication window, laid out from the German
// library: the choice between fetching and sending, the properties sheet's
// rules and the transfer progress; and the texts in both languages.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "nc/core/NcConstants.h"
#include "nc/ui/CNcEigenschaftArchivDlg.h"
#include "nc/ui/CNcEigenschaftDlg.h"
#include "nc/ui/CNcTransferProgressDlg.h"
#include "nc/ui/CompareProgramsDialog.h"
#include "nc/ui/NcUiConstants.h"
#include "nc/ui/RegisterWindows.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/res/ResourceLibrary.h"
#include "platform/text/Text.h"
#include "platform/ui/DialogHelp.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"
#include "platform/ui/tests/UiTestSupport.h"
#include "project/model/Messages.h"

namespace nc::ui {
namespace {

// Runs the NC dialogs without a user: a modal hook receives the dialog, presses its controls and
// returns the code that ends it, and the test then reads back the choice or the values. The
// fixture installs the German library, the program folder and the hook as process-wide state and
// takes them back afterwards. Pages and the progress dialog need no hook, since they are called
// directly. Two tests stand outside the fixture: one compares the texts of both languages and
// handles the program folder itself, the other swaps the message sink to see which answer a
// question offers as its default.
class NcDialogsTest : public ::testing::Test {
 protected:
  NcDialogsTest() {
    platform::setProgramFolder(SUITE_PROG_DIR);
    EXPECT_TRUE(library.load("d_mres.dll")) << library.errorText();
    platform::ui::setResourceLibrary(&library);
  }
  // This body runs before the members are destroyed, so the global pointer to the library is
  // cleared while the library still exists. The hook goes too, because its lambdas refer to locals
  // of a finished test.
  ~NcDialogsTest() override {
    platform::ui::setModalHook({});
    platform::ui::setResourceLibrary(nullptr);
    platform::setProgramFolder("");
  }
  // Members are built in the order they are declared, before the constructor body runs. Standing
  // first, this one makes sure the QApplication exists before anything that may need it.
  struct AppFirst {
    AppFirst() { platform::ui::test::app(); }
  } appFirst;
  platform::res::ResourceLibrary library;
};

TEST_F(NcDialogsTest, TheChoiceIsTheButtonPressedAndCancelOtherwise) {
  const struct {
    std::uint32_t button;  // 0: the dialog is closed another way
    int choice;
  } cases[] = {{NcCtl::kFetch, komm::Choice::kFetch},
               {NcCtl::kSend, komm::Choice::kSend},
               {NcCtl::kCancel, komm::Choice::kCancel},
               {0, komm::Choice::kCancel}};
  for (const auto& c : cases) {
    // The hook takes the case by reference, which works because choose() calls it within the same
    // pass of the loop.
    platform::ui::setModalHook([&c](QDialog& d) -> int {
      auto& dialog = static_cast<platform::ui::ResourceDialog&>(d);
      // No button is pressed here, so the expected Cancel must come from the choice the dialog
      // holds when nothing sets it.
      if (c.button == 0) return QDialog::Rejected;
      qobject_cast<QPushButton*>(dialog.control(c.button))->click();
      return d.result();
    });
    CompareProgramsDialog dialog("- Allgemein\n- Achse1", true);
    EXPECT_EQ(dialog.choose(), c.choice) << c.button;
    // The leading line break in the expected ending means that the dialog's own text stays in
    // front and the list starts on a line of its own.
    EXPECT_TRUE(dialog.controlText(NcCtl::kCompareList).endsWith("\n- Allgemein\n- Achse1"));
  }
}

// Return, Enter, Escape, the close box and a run nobody watches end the
// dialog with nothing transferred, in both languages, whichever button has
// the keyboard.
TEST_F(NcDialogsTest, NoKeyAndNoCloseTransfersAnything) {
  const struct {
    const char* name;
    std::function<void(QDialog&)> end;
  } ways[] = {
      {"Return", [](QDialog&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }},
      {"Enter", [](QDialog&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter); }},
      {"Escape", [](QDialog&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
      {"close box", [](QDialog& d) { d.close(); }},
      {"unattended", [](QDialog& d) { platform::ui::pressDefaultButton(d); }},
  };
  for (const char* language : {"d_mres.dll", "e_mres.dll"}) {
    platform::res::ResourceLibrary shipped;
    ASSERT_TRUE(shipped.load(language)) << shipped.errorText();
    platform::ui::setResourceLibrary(&shipped);
    for (const auto& way : ways) {
      // Two languages, five ways to end and three focused buttons make 30 runs, each with a new
      // dialog so that no result carries over.
      for (const std::uint32_t focused : {NcCtl::kFetch, NcCtl::kSend, NcCtl::kCancel}) {
        platform::ui::setModalHook([&](QDialog& d) -> int {
          auto& dialog = static_cast<platform::ui::ResourceDialog&>(d);
          d.show();
          d.activateWindow();
          // QApplication::focusWidget() is null while no window of the program has the focus, so
          // the key presses need the dialog active first and the button focused after that.
          EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
          dialog.control(focused)->setFocus();
          way.end(d);
          // A new QDialog already has the result 0, which equals Rejected. Only the vanished
          // window shows that the key really ended the dialog.
          EXPECT_FALSE(d.isVisible()) << language << " " << way.name << " " << focused;
          return d.result();
        });
        CompareProgramsDialog dialog("- Achse1", true);
        EXPECT_EQ(dialog.choose(), komm::Choice::kCancel) << language << " " << way.name << " " << focused;
      }
    }
  }
  // The libraries of the loop lived for one pass each, so the fixture's own is installed again.
  platform::ui::setResourceLibrary(&library);
}

TEST_F(NcDialogsTest, HelpOfTheTransferChoiceIsItsTopicInTheNcHelp) {
  platform::ui::DialogHelpRequest asked;
  platform::ui::setDialogHelpHandler([&asked](const platform::ui::DialogHelpRequest& r) { asked = r; });
  CompareProgramsDialog dialog("- Achse1", true);
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  // F1 goes to a button, not to the dialog, yet the expected context is built from the dialog's
  // number: help asked for on a control leads to the topic of the whole dialog.
  QTest::keyClick(dialog.control(NcCtl::kSend), Qt::Key_F1);
  platform::ui::setDialogHelpHandler({});
  EXPECT_EQ(asked.helpKey, "nc");
  EXPECT_EQ(asked.context, platform::ui::kDialogHelpBase + NcDlg::kCompare);
}

TEST_F(NcDialogsTest, WithoutTheFetchItsButtonIsHiddenAndTheOthersCloseUp) {
  CompareProgramsDialog with("- Achse1", true);
  CompareProgramsDialog without("- Achse1", false);
  // Neither dialog is shown, so isVisible() would be false for every control. isHidden() is true
  // here only if the button was hidden explicitly.
  EXPECT_TRUE(without.control(NcCtl::kFetch)->isHidden());
  // Both dialogs are built alike except for the flag, so the second serves as the measure. In Qt y
  // grows downwards: the two remaining buttons move up by their own distances, while the list
  // moves down.
  EXPECT_EQ(without.control(NcCtl::kSend)->y(), with.control(NcCtl::kSend)->y() - kSendLiftPx);
  EXPECT_EQ(without.control(NcCtl::kCancel)->y(), with.control(NcCtl::kCancel)->y() - kCancelLiftPx);
  EXPECT_EQ(without.control(NcCtl::kCompareList)->y(), with.control(NcCtl::kCompareList)->y() + kListDropPx);
}

TEST_F(NcDialogsTest, ArchivePageRules) {
  NcProperties values;
  values.archiveActive = 0;
  values.archiveSource = 0;
  values.memoryReport = "Speicher\t131.072";
  CNcEigenschaftArchivDlg page(values);
  auto* active = page.controlAs<QCheckBox>(NcCtl::kArchiveActive);
  auto* source = page.controlAs<QCheckBox>(NcCtl::kArchiveSource);
  EXPECT_FALSE(source->isEnabled());  // archiving off: the sources cannot be changed
  EXPECT_EQ(page.findChild<QPlainTextEdit*>()->toPlainText(), "Speicher\t131.072");
  active->click();  // archiving on takes the sources along
  EXPECT_TRUE(source->isEnabled());
  EXPECT_TRUE(source->isChecked());
  EXPECT_TRUE(page.Modified());
  // A separate structure receives the values, so the two ones checked below come from the page and
  // not from the zeros it was built with.
  NcProperties taken;
  page.TakeValues(taken);
  EXPECT_EQ(taken.archiveActive, 1);
  EXPECT_EQ(taken.archiveSource, 1);

  // No archive memory or a missing program: everything disabled.
  values.archiveAvailable = false;
  // With archiving on, the source box would be usable as in the first half, so its being disabled
  // now comes from the missing archive alone.
  values.archiveActive = 1;
  CNcEigenschaftArchivDlg off(values);
  EXPECT_FALSE(off.control(NcCtl::kArchiveActive)->isEnabled());
  EXPECT_FALSE(off.control(NcCtl::kArchiveSource)->isEnabled());
  EXPECT_FALSE(off.findChild<QPlainTextEdit*>()->isEnabled());
}

TEST_F(NcDialogsTest, TheSheetGivesItsValuesBackOnlyOnOk) {
  NcProperties values;
  values.autoParamInfo = 1;
  values.autoHighlight = 1;
  for (const bool ok : {false, true}) {
    platform::ui::setModalHook([ok](QDialog& d) {
      auto& sheet = static_cast<CNcEigenschaftDlg&>(d);
      // The click turns the switch from 1 to 0 in both passes. After Cancel the caller still reads
      // 1, after OK it reads 0, and the untouched highlighting stays 1 either way.
      sheet.HelpPage()->controlAs<QCheckBox>(NcCtl::kAutoParamInfo)->click();
      return ok ? QDialog::Accepted : QDialog::Rejected;
    });
    NcProperties out = values;
    CNcEigenschaftDlg sheet("NC", values);
    EXPECT_EQ(sheet.Run(out), ok);
    EXPECT_EQ(out.autoParamInfo, ok ? 0 : 1);
    EXPECT_EQ(out.autoHighlight, 1);
  }
}

TEST_F(NcDialogsTest, ProgressShowsItsTextAndEndsOnlyWhenTheSeriesEnds) {
  CNcTransferProgressDlg dialog;
  dialog.Start("6126");
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.controlText(NcCtl::kProgressText), "6126");
  dialog.SetText("6127 Achse1");
  EXPECT_EQ(dialog.controlText(NcCtl::kProgressText), "6127 Achse1");
  // Called through the base class, as Qt does for Escape, so the virtual call reaches the dialog's
  // own handling.
  static_cast<QDialog&>(dialog).reject();  // Escape does nothing
  EXPECT_TRUE(dialog.isVisible());
  dialog.Finish();
  EXPECT_FALSE(dialog.isVisible());
  // 1 is QDialog::Accepted, which tells a finished series from the 0 of a rejected dialog.
  EXPECT_EQ(dialog.result(), 1);
}

TEST(NcTexts, BothLanguagesHoldEveryTextWithItsArguments) {
  platform::setProgramFolder(SUITE_PROG_DIR);
  platform::res::ResourceLibrary german, english;
  ASSERT_TRUE(german.load("d_mres.dll")) << german.errorText();
  ASSERT_TRUE(english.load("e_mres.dll")) << english.errorText();
  // One letter stands for each placeholder in order, and an empty string demands a text without
  // any. A translation that drops or changes a placeholder would no longer fit the arguments
  // passed to it.
  const struct {
    int id;
    const char* kinds;
  } used[] = {{6103, ""},  {6104, ""}, {6105, ""},  {6113, "s"}, {6114, ""},  {6123, ""},  {6126, ""},
              {6127, "s"}, {6128, ""}, {6129, "s"}, {6130, "d"}, {6131, ""},  {6132, ""},  {6133, ""},
              {6134, ""},  {6135, ""}, {6136, ""},  {16035, ""}, {16036, ""}, {16160, "s"}};
  for (const auto& u : used) {
    for (const auto* lib : {&german, &english}) {
      const auto text = lib->string(static_cast<std::uint32_t>(u.id));
      // This has to stop the test on failure, because the next line dereferences the text.
      ASSERT_TRUE(text) << u.id;
      EXPECT_EQ(platform::text::placeholderKinds(*text), u.kinds) << u.id;
    }
  }
  for (std::uint32_t id : {NcDlg::kCompare, NcDlg::kArchivePage, NcDlg::kHelpPage, NcDlg::kProgress}) {
    EXPECT_NE(german.dialog(id), nullptr) << id;
    EXPECT_NE(english.dialog(id), nullptr) << id;
  }
  platform::setProgramFolder("");
}

// While the compiler is being stopped, Return on its question waits on: No
// is the default, also for a run nobody watches.
TEST(CompilerQuestion, NoIsTheDefault) {
  // Stands in for the user by giving the message's own default answer, and notes that default so
  // the test can tell a No by default from a No by other means.
  struct Sink : project::model::MessageSink {
    int show(const project::model::Message& m) override {
      defaults.push_back(m.defaultButton);
      return project::model::defaultAnswerOf(m);
    }
    std::string text(int) override { return {}; }
    std::vector<int> defaults;
  } sink;
  // The previous sink is kept and put back below, before this local one goes out of scope.
  project::model::MessageSink* previous = project::model::setMessageSink(&sink);
  EXPECT_FALSE(askCompilerYesNo("Stop waiting?", "Compiler"));
  project::model::setMessageSink(previous);
  // Comparing the whole vector also proves that the question was asked exactly once.
  EXPECT_EQ(sink.defaults, std::vector<int>{project::model::kAnswerNo});
  EXPECT_FALSE(askCompilerYesNo("Stop waiting?", "Compiler"));  // no sink: the default as well
}

}  // namespace
}  // namespace nc::ui
