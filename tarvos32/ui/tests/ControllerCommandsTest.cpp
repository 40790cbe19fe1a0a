/*
 * Runs the controller, synchronous run and archive commands through the main window's router, and
 * builds one settings dialog directly. Answers and dialog handlers are queued on prompter_ before
 * the command that uses them runs, so the queue has to follow the order in which the command asks.
 * Results are then compared in the view's items, in the keys of the project file and in the
 * folders on disk. Each test starts its own CMainApp and shuts it down at the end.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>

#include "platform/fs/Fs.h"
#include "platform/fs/tests/FailureTools.h"
#include "platform/profile/Profile.h"
#include "platform/testing/FileBytes.h"
#include "platform/ui/UiText.h"
#include "project/model/ArchivEinstellungen.h"
#include "project/model/ProjKonfig.h"
#include "tarvos32/ui/CMainApp.h"
#include "tarvos32/ui/CMainFrame.h"
#include "tarvos32/ui/CProjDoc.h"
#include "tarvos32/ui/CProjVW.h"
#include "tarvos32/ui/CSteuerungDlg.h"
#include "tarvos32/ui/tests/ShellUiFixture.h"

namespace tarvos32::ui {
namespace {

using platform::ui::kIdNo;
using platform::ui::kIdYes;

class ControllerCommands : public test::ShellUiFixture {
 protected:
  // The two HelpHandling entries are written before a test creates its CMainApp, so the
  // application already starts with them at 0.
  void SetUp() override {
    ShellUiFixture::SetUp();
    for (const char* key : {"main", "pj"})
      platform::profile::writeString(prog() + "TARVOS.ini", "HelpHandling", key, "0");
  }
  // Controls are found by the object name made from their numeric id. findChild gives a null
  // pointer when the id or the widget type W does not match, and the callers use the result at
  // once.
  template <class W>
  static W* child(QDialog& d, int id) {
    return d.findChild<W*>(platform::ui::controlName(static_cast<std::uint32_t>(id)));
  }
  // setText() alone emits textChanged but not textEdited, which Qt keeps for typing. The signal is
  // therefore sent by hand, so that a dialog listening for user input reacts.
  static void typeName(QDialog& d, const QString& name) {
    auto* edit = child<QLineEdit>(d, 15101);
    edit->setText(name);
    Q_EMIT edit->textEdited(name);
  }
  std::string key(const std::string& section, const std::string& k) {
    platform::profile::clearCache();
    return platform::profile::getString(project(), section, k, "<none>");
  }
};

// The view starts as root, Presse, Foerder. Adding behind Presse gives root, Presse, ACHSE3,
// Foerder, so the new controller has index 2 and Foerder moves to 3.
TEST_F(ControllerCommands, AddChangeShowAndRemoveKeepTreeListFileAndFoldersInStep) {
  CMainApp app({project()});
  ASSERT_TRUE(app.InitInstance());
  CProjVW* view = app.GetProjectDoc()->view();
  auto& router = app.GetMainFrame()->router();
  view->SelectItem(0);
  EXPECT_TRUE(router.state(45018).enabled);
  EXPECT_FALSE(router.state(45001).enabled);  // the root is no controller
  EXPECT_FALSE(router.state(45002).enabled);
  view->SelectItem(1);
  EXPECT_TRUE(router.state(45001).enabled);
  EXPECT_TRUE(router.state(45021).enabled);

  // Add after "Presse": confirm, type KVX40 (with its description), address 3, folder ACHSE3.
  prompter_->answer(kIdYes);
  QString description;
  // The type dialog is accepted untouched, which takes the type it has preselected. The
  // description is copied out here because the dialog exists only while the command runs.
  prompter_->onDialog([&](QDialog& d) {
    description = child<QPlainTextEdit>(d, 15134)->toPlainText();
    return int(QDialog::Accepted);
  });
  prompter_->onDialog([&](QDialog& d) {
    EXPECT_TRUE(d.windowTitle().endsWith(" KVX40"));
    EXPECT_TRUE(child<QComboBox>(d, 15106)->isHidden());  // a serial type has no CAN rates
    // The address list begins at 1, so index 2 is address 3, and index 3 in the later change is
    // address 4.
    child<QComboBox>(d, 15102)->setCurrentIndex(2);
    EXPECT_EQ(child<QLabel>(d, 15137)->text(), "S1: 2");
    // accept() is virtual, so the dialog can do its own checks and storing there. result() then
    // hands back what came of it, which a plain Accepted would skip.
    typeName(d, "ACHSE3");
    d.accept();
    return d.result();
  });
  ASSERT_TRUE(router.execute(45018));
  EXPECT_TRUE(description.contains("KVX40"));
  // The root counts as an item, so three controllers make four items, and a controller's index
  // equals the number of its Steuerung section.
  ASSERT_EQ(view->Items().size(), 4u);
  EXPECT_EQ(view->Items()[2].first, "ACHSE3");
  EXPECT_EQ(view->SelectedItem(), 2);
  EXPECT_EQ(key("Projekt", "Steuerungsanzahl"), "3");
  EXPECT_EQ(key("Steuerung2", "Name Inhaltsverzeichnis"), "ACHSE3");
  EXPECT_EQ(key("Steuerung2", "Adresse"), "3");
  // A file inside the folder shows that the folder was filled, not just created.
  EXPECT_TRUE(platform::fs::exists(projectDir() + "ACHSE3/rpwin_muster.ini"));

  // Change the address to 4.
  prompter_->onDialog([&](QDialog& d) {
    EXPECT_FALSE(child<QComboBox>(d, 15100)->isEnabled());
    child<QComboBox>(d, 15102)->setCurrentIndex(3);
    d.accept();
    return d.result();
  });
  ASSERT_TRUE(router.execute(45001));
  EXPECT_EQ(key("Steuerung2", "Adresse"), "4");

  // Properties: every control disabled, nothing written back.
  prompter_->onDialog([&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), platform::ui::resString(16152));
    EXPECT_FALSE(child<QComboBox>(d, 15102)->isEnabled());
    EXPECT_TRUE(child<QListWidget>(d, 15104)->isHidden());
    return int(QDialog::Accepted);
  });
  ASSERT_TRUE(router.execute(45021));
  // Type, settings, change and properties make four dialogs; a fifth would mean that a command
  // asked for something unexpected.
  EXPECT_EQ(prompter_->dialogNames().size(), 4);

  // Remove: the first question answered No changes nothing, the stored group included.
  prompter_->clear();
  prompter_->answer(kIdNo);
  ASSERT_TRUE(router.execute(45002));
  EXPECT_EQ(view->Items().size(), 4u);
  EXPECT_EQ(key("Gleichlauf", "Master"), "Presse");
  // Removal needs two confirmations: the question that was answered No before, then the warning
  // checked below.
  prompter_->answer(kIdYes);
  prompter_->answer(kIdYes);
  ASSERT_TRUE(router.execute(45002));
  ASSERT_EQ(view->Items().size(), 3u);
  // The second question: the warning and what it warns of, apart.
  EXPECT_TRUE(prompter_->texts().last().startsWith(platform::ui::resString(16005) + " " +
                                                   platform::ui::resString(16080)))
      << prompter_->texts().last().toStdString();
  // The selection stays at index 2, which Foerder now holds after moving up from 3.
  EXPECT_EQ(view->SelectedItem(), 2);
  EXPECT_EQ(view->Items()[2].first, "Foerder");
  EXPECT_FALSE(platform::fs::exists(projectDir() + "ACHSE3"));
  // The stored synchronous run group goes with the removed controller: the key is gone, not just
  // changed.
  EXPECT_EQ(key("Gleichlauf", "Master"), "<none>");
  EXPECT_EQ(key("Projekt", "Steuerungsanzahl"), "2");

  // The last controller of a project stays, even after both confirmations.
  for (int i = 0; i < 4; ++i) prompter_->answer(kIdYes);
  // Each removal uses up two of the four answers. The first goes from 3 items to 2, the root and
  // one controller; the second is refused with a box. execute() is true both times, so it does not
  // tell whether a controller was removed.
  ASSERT_TRUE(router.execute(45002));
  ASSERT_TRUE(router.execute(45002));
  EXPECT_EQ(view->Items().size(), 2u);
  EXPECT_EQ(prompter_->texts().last(), platform::ui::resString(16027));
  app.shutdown();
}

// Adding a controller on a full disk: one box, in the user's words, naming
// the version folder where the text says version folder, the controller
// folder, and the file that found no room.
TEST_F(ControllerCommands, AControllerThatCannotBeFilledIsOneBoxNamingEachFolderInItsPlace) {
  CMainApp app({project()});
  ASSERT_TRUE(app.InitInstance());
  app.GetProjectDoc()->view()->SelectItem(1);
  // Texts from the start of the application are dropped, so that the count below begins with the
  // command's own question.
  prompter_->clear();
  prompter_->answer(kIdYes);
  prompter_->onDialog([](QDialog&) { return int(QDialog::Accepted); });
  prompter_->onDialog([](QDialog& d) {
    typeName(d, "ACHSE3");
    d.accept();
    return d.result();
  });
  {
    // The block limits the shortage to the command itself; the checks and the shutdown come after
    // it.
    FileSizeLimit full(16);
    ASSERT_TRUE(app.GetMainFrame()->router().execute(45018));
  }
  const QStringList boxes = prompter_->texts();
  ASSERT_EQ(boxes.size(), 2) << boxes.join("\n---\n").toStdString();  // the question, then one box
  const QString version = QString::fromStdString(prog() + "KVX40/ver5_22/");
  const QString target = QString::fromStdString(projectDir() + "ACHSE3/");
  EXPECT_TRUE(boxes[1].startsWith("Der Versionsordner " + version + " konnte nicht in den Steuerungsordner " +
                                  target + " kopiert werden."))
      << boxes[1].toStdString();
  // Just the folder part of the path is compared, so the test does not depend on which file was
  // the first to find no room.
  EXPECT_TRUE(boxes[1].contains("\n\n" + target)) << boxes[1].toStdString();
  EXPECT_TRUE(boxes[1].endsWith("\nAuf dem Datentr\u00E4ger ist kein Platz mehr frei."))
      << boxes[1].toStdString();
  // A failed add is undone completely: the half-filled folder is removed and the stored count
  // stays at 2.
  EXPECT_FALSE(platform::fs::exists(projectDir() + "ACHSE3"));
  EXPECT_EQ(key("Projekt", "Steuerungsanzahl"), "2");
  app.shutdown();
}

TEST_F(ControllerCommands, SettingsDialogLayoutFollowsTheRecord) {
  CMainApp app({project()});
  ASSERT_TRUE(app.InitInstance());
  auto* konfig = app.GetProjKonfig();
  // SelectController counts from 0, so 1 is the second controller, and it returns 0 on success.
  ASSERT_EQ(konfig->SelectController(1), 0);  // the CAN controller
  // This is a copy, so changing it below leaves the configuration's own record alone.
  project::model::SteuerungsDaten record = *konfig->GetCurrentRecord();
  using Mode = project::model::SteuerungDlgMode;
  CSteuerungDlg edit(*konfig, app.GetCatalogue(), 0, Mode::Edit, -1, record.steuerungstyp, record, nullptr);
  // isHidden() reports the control's own state. isVisible() would be false for any control here,
  // because the dialog is not shown.
  EXPECT_FALSE(edit.findChild<QComboBox*>("id15106")->isHidden());
  EXPECT_EQ(edit.controlText(15139), "S2: 4");  // 500K at address 2
  const int height = edit.height();

  record.ncHidden = "0 1";  // every axis of the record
  CSteuerungDlg hidden(*konfig, app.GetCatalogue(), 0, Mode::Edit, -1, record.steuerungstyp, record, nullptr);
  // With no axis left to show, the list is hidden and the dialog shrinks by 125 against the height
  // measured before.
  EXPECT_EQ(hidden.height(), height - 125);
  EXPECT_TRUE(hidden.findChild<QListWidget*>("id15107")->isHidden());

  CSteuerungDlg view(*konfig, app.GetCatalogue(), 0, Mode::View, -1, record.steuerungstyp, record, nullptr);
  const int y = edit.control(15107)->y();
  // The position is compared with the Edit dialog that was built before ncHidden was set: in View
  // mode the control lies 100 higher.
  EXPECT_EQ(view.control(15107)->y(), y - 100);
  app.shutdown();
}

TEST_F(ControllerCommands, SynchronousRunDialogStoresMasterAndModeAndWritesNothingUnchanged) {
  CMainApp app({project()});
  ASSERT_TRUE(app.InitInstance());
  auto& router = app.GetMainFrame()->router();
  ASSERT_TRUE(router.state(40006).enabled);
  const std::string before = suite::testing::readBytes(project());
  // Unchanged: OK writes nothing.
  prompter_->onDialog([&](QDialog& d) {
    EXPECT_EQ(child<QPlainTextEdit>(d, 15143)->toPlainText(),
              "Presse\nFoerder\n");  // the box shows the lines
    EXPECT_EQ(child<QLabel>(d, 15148)->text(), "Presse");
    d.accept();
    return d.result();
  });
  ASSERT_TRUE(router.execute(40006));
  // Comparing the raw bytes also catches a rewrite that keeps the values but changes order or
  // spacing.
  EXPECT_EQ(suite::testing::readBytes(project()), before);

  // Master Foerder chosen in the master selection, mode 2.
  prompter_->onDialog([&](QDialog& d) {
    // The handler for the master selection is queued from inside the outer handler, just before
    // the click that opens it. Row 1 is Foerder, the second controller.
    prompter_->onDialog([](QDialog& select) {
      select.findChild<QListWidget*>("id15149")->setCurrentRow(1);
      return int(QDialog::Accepted);
    });
    child<QPushButton>(d, 15145)->click();
    // click() returns after the selection has closed, so the label already shows the new master.
    EXPECT_EQ(child<QLabel>(d, 15148)->text(), "Foerder");
    child<QRadioButton>(d, 15147)->click();
    d.accept();
    return d.result();
  });
  ASSERT_TRUE(router.execute(40006));
  EXPECT_EQ(key("Gleichlauf", "Master"), "Foerder");
  EXPECT_EQ(key("Gleichlauf", "MasterAdresse"), "2");
  EXPECT_EQ(key("Gleichlauf", "Modus"), "2");
  EXPECT_EQ(key("Gleichlauf", "AdressListe"), "1 33 2");
  // The unchanged run opened one dialog, the second run two: the settings and the master selection
  // inside it.
  EXPECT_EQ(prompter_->dialogNames().size(), 3);
  app.shutdown();
}

TEST_F(ControllerCommands, ArchiveSettingsExistOnlyAtTheControllerLevel) {
  CMainApp app({project()});
  ASSERT_TRUE(app.InitInstance());
  CProjDoc* doc = app.GetProjectDoc();
  auto& router = app.GetMainFrame()->router();
  EXPECT_EQ(doc->GetArchivEinstellungen(), nullptr);
  // The same command goes down to the controller level and back: IsProjectOpen() is 2 there and 1
  // at the project level.
  router.execute(46018);
  ASSERT_EQ(app.IsProjectOpen(), 2);
  ASSERT_NE(doc->GetArchivEinstellungen(), nullptr);
  EXPECT_EQ(doc->GetArchivEinstellungen()->Bereiche().size(), 3u);  // axis count + 1
  EXPECT_FALSE(router.state(40006).enabled);
  router.execute(46018);
  EXPECT_EQ(app.IsProjectOpen(), 1);
  // Back at the project level the document returns null again, so code has to ask for the settings
  // anew and test the result instead of keeping the pointer.
  EXPECT_EQ(doc->GetArchivEinstellungen(), nullptr);
  app.shutdown();
}

}  // namespace
}  // namespace tarvos32::ui
