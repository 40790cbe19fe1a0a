// The controllers view and brixel's dialogs, headless.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "brixel/core/CProjKonfig.h"
#include "brixel/ui/BrixelUiIds.h"
#include "brixel/ui/CProjVW.h"
#include "brixel/ui/CVersionDlg.h"
#include "brixel/ui/VersionHelp.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/res/ResourceLibrary.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/AboutBox.h"
#include "platform/ui/HelpWindow.h"
#include "platform/ui/LanguageDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ResourceDialog.h"
#include "platform/ui/UiText.h"

namespace brixel::ui {
namespace {

// Fixture that loads the English library, replaces modal dialogs by a hook and writes small
// projects to a temporary folder. The hook notes each dialog's number and axis lines, so tests can
// check what would have been on screen.
class BrixelWindowsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "brixel_ui_tests";
    static char* argv[] = {name, nullptr};
    // Qt keeps references to argc and argv, so both are static. One application serves all the
    // tests, as a process can have just one.
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
  void SetUp() override {
    // The program folder is a global setting: it points to the suite's folder while the library
    // loads and is cleared again afterwards.
    platform::setProgramFolder(SUITE_PROG_DIR);
    ASSERT_TRUE(library.load("e_brixel.dll"));
    platform::setProgramFolder("");
    platform::ui::setResourceLibrary(&library);
    platform::ui::setModalHook([this](QDialog& d) {
      auto* r = dynamic_cast<platform::ui::ResourceDialog*>(&d);
      // A dialog that is not a ResourceDialog is noted as 0.
      dialogs.push_back(r ? static_cast<int>(r->dialogId()) : 0);
      // The axis texts are copied now, because the dialog is gone once the call that opened it
      // returns.
      if (auto* list = d.findChild<QListWidget*>(platform::ui::controlName(kCtlAxes)))
        for (int i = 0; i < list->count(); ++i) axisLines.push_back(list->item(i)->text());
      return QDialog::Rejected;
    });
  }
  // The hook captures this fixture and the library is one of its members, so both are unset before
  // the fixture is destroyed.
  void TearDown() override {
    platform::ui::setModalHook({});
    platform::ui::setResourceLibrary(nullptr);
  }
  // Writes a project with the given number of controllers and reads it into konfig. Controller n
  // is named "Presse n" and has the folder "Stn"; its common program and axis 2 are marked 1, axis
  // 1 is marked 0. The menu value is the same for all controllers.
  void project(int controllers, const char* menu) {
    std::string text = "[Projekt]\r\nProjektname=P\r\nVersionsNr.COM-SW PC=5_22m03\r\nSteuerungsanzahl=" +
                       std::to_string(controllers) + "\r\n";
    for (int n = 1; n <= controllers; ++n)
      text += "[Steuerung" + std::to_string(n) + "]\r\nSteuerungstyp=KVX40\r\nName=Presse " +
              std::to_string(n) + "\r\nName Inhaltsverzeichnis=St" + std::to_string(n) +
              "\r\nKommunikation=9600 n 8 1 selvar 0 115200\r\nAchsanzahl=2\r\nNC-Prog. Achse x=xk4.ncp 1\r\n"
              "NC-Prog. Achse 1=1k4.ncp 0\r\nNC-Prog. Achse 2=2k4.ncp 1\r\nFirmwaremenu=" +
              menu + "\r\n";
    suite::testing::writeBytes(dir / "P._pr", text);
    konfig.SetProjectFile(dir / "P._pr");
    ASSERT_EQ(konfig.Read(), 0);
  }

  platform::res::ResourceLibrary library;
  suite::testing::TempFolder dir{"brixel-ui"};
  CProjKonfig konfig;
  std::vector<int> dialogs;
  std::vector<QString> axisLines;
};

TEST_F(BrixelWindowsTest, KeysWalkTheBoxesAndWrap) {
  project(1, "1");
  CProjVW view(konfig, dir.path() + "/", "e_", {});
  QString title;
  QObject::connect(&view, &CProjVW::titleChanged, [&](const QString& t) { title = t; });
  view.OnInitialUpdate();
  // The PC and one controller make two boxes, and the current controller 0 is box 1.
  ASSERT_EQ(view.boxCount(), 2);
  EXPECT_EQ(view.selected(), 1);
  // Tab moves on from the last box and wraps to the PC; Up from the PC wraps back to the last box.
  QTest::keyClick(&view, Qt::Key_Tab);
  EXPECT_EQ(view.selected(), 0);
  EXPECT_EQ(title, "PC  5_22");
  QTest::keyClick(&view, Qt::Key_Up);
  EXPECT_EQ(view.selected(), 1);
  EXPECT_EQ(title, "St1  Presse 1");
  QTest::keyClick(&view, Qt::Key_Down);
  EXPECT_EQ(view.selected(), 0);
}

TEST_F(BrixelWindowsTest, TheRightButtonShowsTheSelectedControllerOnly) {
  project(3, "1");
  CProjVW view(konfig, dir.path() + "/", "e_", {});
  view.resize(600, 400);
  view.OnInitialUpdate();
  // With the PC selected the right button opens no dialog.
  view.select(0);
  QTest::mouseClick(view.viewport(), Qt::RightButton, {}, QPoint(30, 30));
  EXPECT_TRUE(dialogs.empty());
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.box(3).rect.center());
  EXPECT_EQ(view.selected(), 3);
  // Box 3 is the third controller, which has index 2 in the configuration.
  EXPECT_EQ(konfig.GetCurrentIndex(), 2);
  // The click is away from the box's centre; the dialog opens for the selected controller.
  QTest::mouseClick(view.viewport(), Qt::RightButton, {}, QPoint(5, 5));
  EXPECT_EQ(dialogs, (std::vector<int>{static_cast<int>(kDlgController)}));
  // Axis 1 is marked 0 and therefore missing, and the common program follows the axes.
  EXPECT_EQ(axisLines, (std::vector<QString>{"Axis 2", "Common NC program"}));
}

TEST_F(BrixelWindowsTest, TheConversionNeedsTheFirmwareMenu) {
  // Each pass overwrites the same project file and reads it into the same konfig, so the second
  // pass also shows that the new value replaces the old one.
  for (const char* menu : {"0", "1"}) {
    project(1, menu);
    CProjVW view(konfig, dir.path() + "/", "e_", {});
    platform::ui::CommandUi ui;
    ASSERT_TRUE(view.commands().update(kCmdConvert, ui));
    EXPECT_EQ(ui.enabled, std::string(menu) == "1") << menu;
  }
}

TEST_F(BrixelWindowsTest, TheVersionDialog) {
  std::vector<platform::ui::HelpRequest> help;
  // Answering true counts as help shown, so no message about a missing file follows.
  platform::ui::setHelpHook([&](const platform::ui::HelpRequest& r) {
    help.push_back(r);
    return true;
  });
  CVersionDlg dialog({"5_30", "5_28"}, "5_22", "/prog/", "e_");
  auto* list = dialog.controlAs<QComboBox>(kCtlVersions);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->count(), 2);
  EXPECT_EQ(list->currentText(), "5_30");
  EXPECT_EQ(dialog.controlText(kCtlCurrentVersion), "5_22");
  auto* helpButton = dialog.controlAs<QPushButton>(kCtlVersionHelp);
  ASSERT_NE(helpButton, nullptr);
  helpButton->click();
  ASSERT_EQ(help.size(), 1u);
  // No such file needs to exist here: the English name is returned without a check.
  EXPECT_EQ(help[0].file, "/prog/KVX40/e_Version.chm");
  // The hook refers to a local vector and has to go before that does.
  platform::ui::setHelpHook({});
  // Plays the user who picks the second version and confirms, which makes Choose return position
  // 1.
  platform::ui::setModalHook([&](QDialog& d) {
    d.findChild<QComboBox*>(platform::ui::controlName(kCtlVersions))->setCurrentIndex(1);
    return QDialog::Accepted;
  });
  EXPECT_EQ(dialog.Choose(), 1);
  // The list still stands at position 1, but a rejected dialog gives -1 all the same.
  platform::ui::setModalHook([](QDialog&) { return QDialog::Rejected; });
  EXPECT_EQ(dialog.Choose(), -1);
}

// Every text of the version dialog fits its control, in each language.
TEST_F(BrixelWindowsTest, TheVersionDialogCutsNoText) {
  for (const char* name : {"d_brixel.dll", "e_brixel.dll", "i_brixel.dll"}) {
    platform::res::ResourceLibrary language;
    platform::setProgramFolder(SUITE_PROG_DIR);
    ASSERT_TRUE(language.load(name)) << name;
    platform::setProgramFolder("");
    // Must come before the dialog is built, since its texts and control sizes come from the
    // library in use at that moment.
    platform::ui::setResourceLibrary(&language);
    CVersionDlg dialog({"5_30", "5_28"}, "5_22", "/prog/", "e_");
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
      // A wrapping label needs the height its text takes at the present width; any other needs the
      // height of its size hint.
      const int needed =
          label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
      EXPECT_LE(needed, label->height()) << name << ": " << label->text().toStdString();
      // The width is measured for the text as one line, for wrapping labels too.
      EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
          << name << ": " << label->text().toStdString();
    }
    for (const QPushButton* button : dialog.findChildren<QPushButton*>())
      EXPECT_LE(button->sizeHint().width(), button->width()) << name << ": " << button->text().toStdString();
    // The fixture's library is put back before the local one is destroyed at the end of the pass.
    platform::ui::setResourceLibrary(&library);
  }
}

TEST_F(BrixelWindowsTest, LanguageQuestionAndAboutBox) {
  platform::ui::setModalHook([](QDialog& d) {
    d.findChild<QComboBox*>(platform::ui::controlName(17001))->setCurrentText("italiano");
    return QDialog::Accepted;
  });
  // The answer is the letter of the chosen language; a cancelled question gives 'd'.
  EXPECT_EQ(platform::ui::AskLanguage("BRIXEL (Sprache, language, lingua)"), 'i');
  platform::ui::setModalHook([](QDialog&) { return QDialog::Rejected; });
  EXPECT_EQ(platform::ui::AskLanguage("BRIXEL (Sprache, language, lingua)"), 'd');

  // The file has just been written, so a date taken from it is today's.
  suite::testing::writeBytes(dir / "brixel", "program");
  QString version, date;
  platform::ui::setModalHook([&](QDialog& d) {
    auto& r = dynamic_cast<platform::ui::ResourceDialog&>(d);
    version = r.controlText(17007);
    date = r.controlText(17004);
    return QDialog::Accepted;
  });
  platform::ui::ShowAboutBox({dir / "brixel", "", "0.1", "BRIXEL"});
  EXPECT_EQ(version, "0.1");
  EXPECT_EQ(date, QDate::currentDate().toString("dd-MM-yyyy"));
}

// The shipped help on the versions opens in the user's language, in English
// for a language that has none; without pages a message names the file.
TEST_F(BrixelWindowsTest, VersionHelpIsShippedAndAMissingOneIsSaid) {
  const std::string prog = std::string(SUITE_SOURCE_DIR) + "/progdata/";
  const struct {
    const char* prefix;
    const char* page;
  } cases[] = {{"d_", "KVX40/d_Version/index.html"},
               {"e_", "KVX40/e_Version/index.html"},
               {"i_", "KVX40/e_Version/index.html"}};
  // Italian has no pages of its own, so "i_" has to lead to the English ones.
  for (const auto& c : cases)
    EXPECT_EQ(platform::ui::helpPagePath({VersionHelpFile(prog, c.prefix)}), prog + c.page) << c.prefix;

  std::vector<QString> boxes;
  platform::ui::setMessageHook([&boxes](const platform::ui::MessageRequest& r) {
    boxes.push_back(r.text);
    return platform::ui::kIdOk;
  });
  // Neither the German nor the English file exists under "/none/", and the message must name the
  // German one.
  ShowVersionHelp("/none/", "d_", nullptr);
  platform::ui::setMessageHook({});
  EXPECT_EQ(boxes, std::vector<QString>{"The help file /none/KVX40/d_Version.chm is missing."});
}

}  // namespace
}  // namespace brixel::ui
