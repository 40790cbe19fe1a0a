// The connection-selection dialog and the information dialog on the
// offscreen platform, with the German language library.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <string>

#include "link/core/ConnectionList.h"
#include "link/ui/CInformationDlg.h"
#include "link/ui/CSchnittstellenDlg.h"
#include "link/ui/QtLinkUi.h"
#include "platform/profile/Profile.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/res/ResourceLibrary.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/DialogHelp.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"
#include "platform/ui/tests/UiTestSupport.h"

#include <gtest/gtest.h>

namespace ctrllink::ui {
namespace {

// Two interfaces, the first one chosen with port 2 and addresses 1 to 5. It offers ports 1 to 4
// and addresses 0 to 31; the CAN one has a single port. The counts and limits the tests expect
// come from these numbers.
constexpr const char* kList =
    "[DatenHolen]\nAnzahlSchnittstellen=2\nAusgewaehlteSteuerung=1\nNrSchnittstelle=2\nMinAdresse="
    "1\nMaxAdresse=5\n"
    "[Schnittstelle1]\nAnzeige=Seriell\nNameSchnittstelle=COM\nMinNrSchnittstelle=1\nMaxNrSchnittstelle=4\n"
    "MinAdresse=0\nMaxAdresse=31\nDefaultAdresse=1\nEinstellungen=9600 n 8 1 selvar 0\n"
    "[Schnittstelle2]\nAnzeige=CAN USB\nNameSchnittstelle=CAN\nMinNrSchnittstelle=1\nMaxNrSchnittstelle=1\n"
    "MinAdresse=1\nMaxAdresse=127\nDefaultAdresse=1\nEinstellungen=PEAKUSB 0x1C 500K vintor\n";

// Gives each test its own INI file with kList and the German texts. The message hook records every
// box and answers OK, so no test waits for a user unless it removes the hook.
class LinkDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui::test::app();
    platform::setProgramFolder(LINK_UI_RES);
    ASSERT_TRUE(library_.load("d_mres.dll"));
    // The folder is needed only to find the library and is reset at once, so that the tests run
    // without one.
    platform::setProgramFolder("");
    platform::ui::setResourceLibrary(&library_);
    platform::ui::setMessageHook([this](const platform::ui::MessageRequest& r) {
      boxes_.push_back(r.text);
      return platform::ui::kIdOk;
    });
    suite::testing::writeCrLf(ini_, kList);
    // The INI file was written past the profile layer, so whatever that layer has cached is
    // dropped before a test reads.
    platform::profile::clearCache();
  }
  // The message hook captures this fixture and the ui layer holds a pointer to library_, so both
  // must be let go before the members are destroyed.
  void TearDown() override {
    platform::ui::setMessageHook({});
    platform::ui::setModalHook({});
    platform::ui::setResourceLibrary(nullptr);
    platform::setProgramFolder("");
  }

  platform::res::ResourceLibrary library_;
  suite::testing::TempFolder dir_{"link-dialogs"};
  // Uses dir_, so it must stay declared after it: members are initialised in the order of their
  // declaration.
  std::string ini_ = dir_ / "TARVOS.ini";
  std::vector<QString> boxes_;
};

TEST_F(LinkDialogsTest, ConnectionDialogStoresTheChoiceAndCancelRestoresIt) {
  ConnectionList list(ini_);
  ASSERT_TRUE(CSchnittstellenDlg::ReadConnectionList(list));
  {
    CSchnittstellenDlg dialog(list);
    auto* interfaces = dialog.controlAs<QListWidget>(kInterfaceListId);
    auto* ports = dialog.controlAs<QComboBox>(kPortListId);
    ASSERT_TRUE(interfaces && ports);
    EXPECT_EQ(interfaces->count(), 2);
    EXPECT_EQ(ports->count(), 4);
    EXPECT_EQ(ports->currentText(), "2");
    EXPECT_EQ(dialog.controlText(kPortKindId), "COM");
    // Index 2 in the ports 1 to 4 is port 3, the number the INI file must hold after OK.
    ports->setCurrentIndex(2);
    dialog.setControlText(kFirstAddressId, "");
    dialog.accept();
    ASSERT_EQ(boxes_.size(), 1u) << "an empty address keeps the dialog open";
    // The box names the limits of the chosen interface, 0 and 31, not the stored search range 1 to
    // 5.
    EXPECT_TRUE(boxes_[0].contains("0") && boxes_[0].contains("31")) << boxes_[0].toStdString();
    dialog.setControlText(kFirstAddressId, "3");
    // Equal first and last addresses are a valid range of one controller.
    dialog.setControlText(kLastAddressId, "3");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  // Makes the following reads come from the file, which proves that OK wrote it.
  platform::profile::clearCache();
  EXPECT_EQ(platform::profile::getString(ini_, "DatenHolen", "NrSchnittstelle", ""), "3");
  EXPECT_EQ(platform::profile::getString(ini_, "DatenHolen", "MinAdresse", ""), "3");

  CSchnittstellenDlg dialog(list);
  // Row 1 is interface 2, since the list counts from 1. The selection changes the shared list at
  // once, before OK, which is why Cancel has to read it again.
  dialog.controlAs<QListWidget>(kInterfaceListId)->setCurrentRow(1);
  EXPECT_TRUE(dialog.control(kPortListId)->isHidden()) << "the CAN adapter has no port list";
  EXPECT_EQ(list.ChosenInterface(), 2);
  dialog.reject();
  EXPECT_EQ(list.ChosenInterface(), 1) << "Cancel reads the stored choice again";
}

TEST_F(LinkDialogsTest, F1AsksForTheDialogsTopicInTheGeneralHelpFile) {
  std::vector<platform::ui::DialogHelpRequest> asked;
  platform::ui::setDialogHelpHandler([&](const platform::ui::DialogHelpRequest& r) { asked.push_back(r); });
  ConnectionList list(ini_);
  ASSERT_TRUE(list.Read());
  CSchnittstellenDlg dialog(list);
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  // The key goes to an address field, so this also covers F1 pressed in a child control.
  QTest::keyClick(dialog.control(kFirstAddressId), Qt::Key_F1);
  // The handler refers to the local vector and must be gone before the test returns.
  platform::ui::setDialogHelpHandler({});
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].helpKey, "");
  EXPECT_EQ(asked[0].context, 0x20000u + 17023u);
}

// The question before the controller's programs, curves or bus table are
// overwritten: Return on the real box, and a program nobody watches, say No.
TEST_F(LinkDialogsTest, TheQuestionBeforeAnOverwriteDefaultsToNo) {
  QtLinkUi ui;
  // Without the fixture's hook the real message box opens.
  platform::ui::setMessageHook({});
  QString shown;
  // AskYesNo blocks in the box's own event loop, so the key press has to be queued beforehand; the
  // timer fires once that loop runs.
  QTimer::singleShot(0, [&shown] {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    shown = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
    QTest::keyClick(box, Qt::Key_Return);
  });
  EXPECT_FALSE(ui.AskYesNo("Das NC-Programm wird gesendet."));
  EXPECT_EQ(shown, "Das NC-Programm wird gesendet.");

  platform::ui::MessageRequest asked;
  platform::ui::setMessageHook([&asked](const platform::ui::MessageRequest& r) {
    asked = r;
    // Stands for a box that nobody sees: the answer is the request's default button.
    return platform::ui::defaultAnswer(r);
  });
  EXPECT_FALSE(ui.AskYesNo("Die Kurven werden ersetzt."));
  EXPECT_EQ(asked.defaultButton, platform::ui::kIdNo);
}

TEST_F(LinkDialogsTest, InvalidListIsSaidOnce) {
  // One interface is announced, but its section [Schnittstelle1] is absent, which makes the list
  // invalid.
  suite::testing::writeCrLf(ini_, "[DatenHolen]\nAnzahlSchnittstellen=1\n");
  platform::profile::clearCache();
  ConnectionList list(ini_);
  EXPECT_FALSE(CSchnittstellenDlg::ReadConnectionList(list));
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0], platform::ui::resString(kListInvalidText));
}

TEST_F(LinkDialogsTest, InformationShowsLabelsReadOnly) {
  suite::testing::writeCrLf(dir_ / "d_selvar.txt", "[Information]\n@t.=Typ\n");
  int shown = 0;
  platform::ui::setModalHook([&](QDialog& d) {
    auto* field = d.findChild<QTextEdit*>(platform::ui::controlName(kInformationFieldId));
    EXPECT_TRUE(field && field->isReadOnly());
    // An ASSERT macro returns without a value and cannot be used in a lambda that returns a
    // result, so a plain test guards the pointer.
    if (field != nullptr) {
      // The text file names only the label for t, so that field reads Typ, while N keeps its raw
      // mark @N.
      EXPECT_EQ(field->toPlainText(), "Typ\tKVX40\n@N\tPresse\n");
      // Qt's default tab distance is 80, so a value above 100 shows that the dialog sets its own.
      EXPECT_GT(field->tabStopDistance(), 100);
    }
    ++shown;
    return QDialog::Accepted;
  });
  CInformationDlg dialog;
  dialog.ShowIdentification("@tKVX40@NPresse", dir_ / "d_selvar.txt");
  EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace ctrllink::ui
