// tarvini's project view and dialogs, headless: the tree's keys and right
// button, commands blocked by a controller's menu items, the controller
// dialog's COM port kept in memory, the progress dialog's end message, and
// where help is looked for.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QTest>

#include "platform/msg/Messages.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/res/ResourceLibrary.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ResourceDialog.h"
#include "platform/ui/UiText.h"
#include "platform/ui/tests/MenuMnemonics.h"
#include "tarvini/core/CInitProjekt.h"
#include "tarvini/ui/CProjDoc.h"
#include "tarvini/ui/CMainFrame.h"
#include "tarvini/ui/CProjVW.h"
#include "tarvini/ui/InitHelp.h"
#include "tarvini/ui/TarviniUiIds.h"

namespace tarvini::ui {
namespace {

using suite::testing::writeCrLf;

// Fixture for headless tests. Modal dialogs end in a hook instead of a loop, so a test sees which
// ones were opened and can act inside them through onDialog.
class TarviniWindowsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "tarvini_ui_tests";
    static char* argv[] = {name, nullptr};
    // QApplication keeps references to argc and argv, so they are static. The one instance serves
    // all tests of the process and is not deleted.
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
  void SetUp() override {
    // The program folder is set just for the load and emptied again, so the tests run without one.
    platform::setProgramFolder(SUITE_PROG_DIR);
    ASSERT_TRUE(library.load("e_inres.dll"));
    platform::setProgramFolder("");
    platform::ui::setResourceLibrary(&library);
    platform::ui::setModalHook([this](QDialog& d) {
      auto* r = dynamic_cast<platform::ui::ResourceDialog*>(&d);
      // A dialog that is not a ResourceDialog is recorded as 0. Without an onDialog handler, the
      // dialog ends as Rejected.
      dialogs.push_back(r ? static_cast<int>(r->dialogId()) : 0);
      return onDialog ? onDialog(d) : static_cast<int>(QDialog::Rejected);
    });
  }
  void TearDown() override {
    // The hook captures this fixture and the library is its member, so both registrations must go
    // before the fixture is destroyed.
    platform::ui::setModalHook({});
    platform::ui::setResourceLibrary(nullptr);
  }
  // Three controllers; the second blocks the firmware check and the about box in its
  // "version.txt" and sends the NC programs of axes 0 and 2.
  void openProject() {
    std::string text = "[Projekt]\nProjektname=P\nVersionsNr.COM-SW PC=5_22m03\nSteuerungsanzahl=3\n";
    for (int n = 1; n <= 3; ++n)
      text += "[Steuerung" + std::to_string(n) + "]\nSteuerungstyp=KVX40\nName=Presse " + std::to_string(n) +
              "\nName Inhaltsverzeichnis=St" + std::to_string(n) + "\nAdresse=" + std::to_string(n) +
              "\nCOM=2\nKommunikation=9600 e 8 1 selvar 0\nAchsanzahl=2\n"
              "NC-Prog. Achse x=x.ncp 1\nNC-Prog. Achse 1=1.ncp 0\nNC-Prog. Achse 2=2.ncp 1\n";
    writeCrLf(dir / "P._pr", text);
    // The folder is the second controller's "Name Inhaltsverzeichnis". 45008 is kCmdFirmwareCheck
    // and 57664 is kCmdAbout.
    writeCrLf(dir / "St2/version.txt", "[Menuepunkte]\nAnzahl=2\n1=45008\n2=57664\n");
    ASSERT_EQ(projekt.Open(dir / "P._pr", 0), 0);
    document = std::make_unique<CProjDoc>(projekt);
    view = std::make_unique<CProjVW>(*document);
    view->resize(400, 300);
    view->OnInitialUpdate();
  }
  // As the frame asks: the blocked commands first, then the view's.
  bool enabled(std::uint32_t id) {
    platform::ui::CommandUi ui;
    // When the blocked list takes the id, the view's own handler is not asked, so it cannot enable
    // the command again.
    if (!view->blockedCommands().update(id, ui)) view->commands().update(id, ui);
    return ui.enabled;
  }

  platform::res::ResourceLibrary library;
  suite::testing::TempFolder dir{"tarvini-ui"};
  // The order matters: members are destroyed in reverse, so the view goes before the document it
  // was built on, and the document before the project.
  CInitProjekt projekt;
  std::unique_ptr<CProjDoc> document;
  std::unique_ptr<CProjVW> view;
  std::vector<int> dialogs;
  // Its return value becomes the result of the modal call.
  std::function<int(QDialog&)> onDialog;
};

TEST_F(TarviniWindowsTest, KeysWrapAndOnlyAControllerBoxTakesTheRightButton) {
  openProject();
  // Box 0 is the PC and boxes 1 to 3 are the controllers. From box 1, the first Up reaches 0 and
  // the second wraps to 3, which is controller index 2.
  ASSERT_EQ(view->boxCount(), 4);
  EXPECT_EQ(view->selected(), 1);
  QTest::keyClick(view.get(), Qt::Key_Up);
  QTest::keyClick(view.get(), Qt::Key_Up);
  EXPECT_EQ(view->selected(), 3);  // Up on the PC box selects the last controller
  EXPECT_EQ(projekt.GetCurrentIndex(), 2);
  EXPECT_EQ(view->TitleText(), "St3  Presse 3");
  QTest::keyClick(view.get(), Qt::Key_Down);
  EXPECT_EQ(view->selected(), 0);
  QTest::mouseClick(view->viewport(), Qt::RightButton, {}, view->box(0).rect.center());
  EXPECT_TRUE(dialogs.empty());
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->box(2).rect.center());
  EXPECT_EQ(view->selected(), 2);
  QTest::mouseClick(view->viewport(), Qt::RightButton, {}, view->box(2).rect.center());
  // Exactly one entry: neither the right click on the PC box nor the left click on a controller
  // opened a dialog.
  EXPECT_EQ(dialogs, std::vector<int>{static_cast<int>(kDlgController)});
}

TEST_F(TarviniWindowsTest, MenuItemsOfTheSelectedControllerDisableItsCommands) {
  openProject();
  // An initialisation adds 1 and a firmware check 10, so the sum tells which runs started. Had the
  // blocked start message got through below, it would be 11.
  int runs = 0;
  EXPECT_FALSE(enabled(kCmdInitialise));  // no run installed: nothing to start
  view->SetRuns([&] { ++runs; }, [&] { runs += 10; });
  EXPECT_TRUE(enabled(kCmdFirmwareCheck));
  view->select(2);
  EXPECT_FALSE(enabled(kCmdFirmwareCheck));
  EXPECT_FALSE(enabled(kCmdAbout));  // any command the list names
  EXPECT_TRUE(enabled(kCmdInitialise));
  // The start message of the command line is refused like the command.
  platform::msg::PostMessage(view->Hwnd(), kMsgStartFirmwareCheck, 0, 0);
  platform::msg::PostMessage(view->Hwnd(), kMsgStartInitialisation, 0, 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(runs, 1);
  // The third controller has no "version.txt", so selecting it must drop the entries of the second
  // one.
  view->select(3);
  EXPECT_TRUE(enabled(kCmdFirmwareCheck));
  EXPECT_FALSE(view->blockedCommands().handles(kCmdAbout));
}

TEST_F(TarviniWindowsTest, TheControllerDialogShowsTheRecordAndKeepsTheComPortInMemory) {
  openProject();
  view->select(2);
  // The file's bytes are taken before the dialog and compared afterwards, to show that the new
  // port is not written to the project file.
  const std::string before = suite::testing::readBytes(dir / "P._pr");
  QStringList axes;
  QString caption;
  onDialog = [&](QDialog& d) {
    caption = d.windowTitle();
    auto* list = d.findChild<QListWidget*>(platform::ui::controlName(kCtlAxes));
    for (int i = 0; list && i < list->count(); ++i) axes << list->item(i)->text();
    auto* com = d.findChild<QComboBox*>(platform::ui::controlName(kCtlCom));
    EXPECT_EQ(com->currentText(), "COM2");
    // The index counts from zero: index 2 selects port 3, where the record had 2.
    com->setCurrentIndex(2);
    return static_cast<int>(QDialog::Accepted);
  };
  view->ShowControllerDialog();
  EXPECT_EQ(caption, "Controller KVX40");
  // The number after each program name decides: axis 1 has 0 and is left out, axis 2 has 1 and is
  // listed. The entry for x also has 1 and appears last, as the common program.
  EXPECT_EQ(axes, (QStringList{"Axis 2", "Common NC program"}));
  EXPECT_EQ(projekt.Current()->comPort, "3");
  // Another controller with the same port keeps it; the change is to the selected record alone.
  EXPECT_EQ(projekt.Controller(0)->comPort, "2");
  EXPECT_EQ(suite::testing::readBytes(dir / "P._pr"), before);
}

TEST_F(TarviniWindowsTest, TheEndMessageClosesTheProgressDialog) {
  openProject();
  platform::ui::setModalHook({});  // the real modal loop
  // The message is posted first because RunProgress blocks until the dialog ends. It waits in the
  // queue until the dialog's own loop delivers it.
  platform::msg::PostMessage(view->Hwnd(), kMsgEndProgress, 0, 0);
  EXPECT_EQ(view->RunProgress(kTextInitialisationCaption, kTextRunFirst), QDialog::Accepted);
}

// Alt and a letter opens each entry of the main window's menus, in every
// language library.
TEST_F(TarviniWindowsTest, EachMenuEntryHasItsOwnLetterInEveryLanguage) {
  for (const char* name : {"d_inres.dll", "e_inres.dll", "i_inres.dll"}) {
    platform::res::ResourceLibrary language;
    platform::setProgramFolder(SUITE_PROG_DIR);
    ASSERT_TRUE(language.load(name)) << name;
    platform::setProgramFolder("");
    platform::ui::setResourceLibrary(&language);
    const CMainFrame frame;
    const std::vector<std::string> faults = platform::ui::test::mnemonicFaults(*frame.menuBar());
    EXPECT_TRUE(faults.empty()) << name << ": " << ::testing::PrintToString(faults);
    // A menu bar without entries would have no faults either, so this keeps the check above from
    // passing on nothing.
    EXPECT_FALSE(frame.menuBar()->actions().isEmpty()) << name;
    // The registration must leave the local library before it is destroyed at the end of the pass.
    platform::ui::setResourceLibrary(&library);
  }
}

TEST_F(TarviniWindowsTest, HelpFilesInTheLanguageThenInEnglish) {
  const std::string prog = dir / "prog/";
  const std::string folder = prog + "Hilfe/Allgemein/";
  writeCrLf(folder + "main.ini", "[CHM]\nDateiname1=main.chm\nDateiname2=other.chm\n");
  // English has only a folder with a page for the first help file, no "e_main.chm". The lookup
  // still has to accept it and return the .chm path.
  writeCrLf(folder + "e_main/index.html", "<p>main</p>\n");
  writeCrLf(folder + "i_main.chm", "");
  // A textId of 0 means found. Otherwise path names what was missed: the ini file when it has no
  // key for n (n = 3), the English file when English was asked for, or the file in the user's
  // language when both are missing.
  struct Case {
    const char* prefix;
    int n;
    int textId;
    std::string path;
  } const cases[] = {
      {"d_", 1, 0, folder + "e_main.chm"},  // no German file: the English one
      {"i_", 1, 0, folder + "i_main.chm"},
      {"d_", 3, kTextHelpKeyMissing, folder + "main.ini"},
      {"e_", 2, kTextHelpEnglishMissing, folder + "e_other.chm"},
      {"d_", 2, kTextHelpBothMissing, folder + "d_other.chm"},
  };
  for (const Case& c : cases) {
    const HelpFileLookup found = FindHelpFile(prog, c.prefix, c.n);
    EXPECT_EQ(found.textId, c.textId) << c.prefix << c.n;
    EXPECT_EQ(found.path, c.path) << c.prefix << c.n;
  }
}

}  // namespace
}  // namespace tarvini::ui
