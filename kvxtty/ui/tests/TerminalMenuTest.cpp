// The terminal window's menu: enabling by port and busy state, the address
// and tab dialogs that refuse and stay, a fetch from the simulated monitor
// saved as a file, the log file, the firmware-monitor dialog and the panel
// against the simulated controller, and saving the window's text.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTextCursor>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

#include <filesystem>
#include <fstream>

#include "kvxtty/core/TerminalTexts.h"
#include "kvxtty/ui/CAddressBegin.h"
#include "kvxtty/ui/CAddressRange.h"
#include "kvxtty/ui/CKvxttyView.h"
#include "kvxtty/ui/CMainFrame.h"
#include "kvxtty/ui/CMoniBefehle.h"
#include "kvxtty/ui/CQp7Simulation.h"
#include "kvxtty/ui/CScriptDlg.h"
#include "kvxtty/ui/CSendeBinaereDaten.h"
#include "kvxtty/ui/CSetTabulator.h"
#include "kvxtty/ui/KvxttyUiConstants.h"
#include "kvxtty/ui/TerminalCommands.h"
#include "platform/profile/Profile.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/ui/HelpWindow.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/ScriptedPrompter.h"
#include "platform/ui/tests/MenuMnemonics.h"
#include "tools/kvxsim/SimOnPty.h"

namespace kvxtty::ui {
namespace {

using namespace TerminalCommand;

// Joins a main frame to a simulated controller through a settings file that maps COM1 to the
// simulator's device. The order of the members matters: dir_ comes before the paths built from it,
// and frame_ after the simulator and the prompter, so that the frame is destroyed before them.
class TerminalMenuTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "kvxtty_ui_tests";
    static char* argv[] = {name, nullptr};
    // Qt allows one application object per process, so the suites share it and it is not deleted.
    // It keeps using argc and argv, which is why they are static.
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
  TerminalMenuTest() {
    platform::profile::writeString(mainIni_, "Ports", "COM1", sim_.device());
    frame_.Port().SetMainIni(mainIni_);
    frame_.CreateTerminal();
    // The chooser reads chosen_ when it is called, not here, so a test sets the path just before
    // the command that asks for a file.
    view()->SetFileChooser([this](bool, const QString&, const QString&) { return chosen_; });
  }
  CKvxttyView* view() { return frame_.View(); }
  bool enabled(std::uint32_t id) {
    // The actions are brought up to date by hand, so the answer fits the port and busy state of
    // this moment.
    frame_.UpdateCommands();
    return frame_.Command(id)->isEnabled();
  }
  // Runs the event loop until the view is idle, for at most 15 seconds. Running out of time is not
  // reported here; the expectations after the call have to notice it.
  void waitWhileBusy() {
    QElapsedTimer t;
    t.start();
    while (view()->Busy() && t.elapsed() < 15000) QApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  // Enters texts by the fields' object names and presses OK. A refusing dialog leaves its earlier
  // result in place, so on one dialog object the refused inputs must be tried before the accepted
  // one.
  static int fill(QDialog& d, std::initializer_list<std::pair<const char*, const char*>> fields) {
    for (auto [name, text] : fields) d.findChild<QLineEdit*>(name)->setText(text);
    d.accept();
    return d.result();
  }

  suite::testing::TempFolder dir_{"kvxtty-menu"};
  std::string mainIni_ = dir_ / "TARVOS.ini";
  tools::kvxsim::SimOnPty sim_;
  platform::ui::ScriptedPrompter prompter_;
  CMainFrame frame_{dir_ / "kvxtty.ini"};
  QString chosen_;
};

TEST_F(TerminalMenuTest, CommandsFollowThePortAndTheBusyState) {
  const std::uint32_t transfers[] = {kStartMonitor, kSendSRecords, kGetSRecords, kSendBinary};
  EXPECT_TRUE(enabled(kConnect));
  EXPECT_FALSE(enabled(kDisconnect));
  EXPECT_FALSE(enabled(kRecord));
  for (std::uint32_t id : transfers) EXPECT_FALSE(enabled(id)) << id;
  view()->RunCommand(kConnect);
  // A message here would mean that the port did not open, and the checks below would then fail for
  // the wrong reason.
  ASSERT_TRUE(prompter_.texts().isEmpty()) << prompter_.texts().join("|").toStdString();
  EXPECT_FALSE(enabled(kConnect));
  EXPECT_TRUE(enabled(kDisconnect));
  EXPECT_TRUE(enabled(kRecord));
  for (std::uint32_t id : transfers) EXPECT_TRUE(enabled(id)) << id;
  // A running transfer locks out the other transfers, but the line can still be disconnected.
  view()->SetBusy(true);
  for (std::uint32_t id : transfers) EXPECT_FALSE(enabled(id)) << id;
  EXPECT_TRUE(enabled(kDisconnect));
  view()->SetBusy(false);
  view()->RunCommand(kDisconnect);
  EXPECT_TRUE(enabled(kConnect));
}

// Alt and a letter opens each entry: every entry has a letter of its own in
// its menu, in the main window and in the dialogs with menus.
TEST_F(TerminalMenuTest, EachMenuEntryHasItsOwnLetter) {
  // The two dialogs are only constructed, not run, since their menu bars already exist then.
  CScriptDlg editor(*view());
  CMoniBefehle firmware(frame_.Engine(), *view());
  for (const QMenuBar* bar :
       {frame_.menuBar(), editor.findChild<QMenuBar*>(), firmware.findChild<QMenuBar*>()}) {
    ASSERT_NE(bar, nullptr);
    const std::vector<std::string> faults = platform::ui::test::mnemonicFaults(*bar);
    EXPECT_TRUE(faults.empty()) << bar->parent()->objectName().toStdString() << ": "
                                << ::testing::PrintToString(faults);
  }
}

// Connect and new port settings say which port, which device and why, in
// the window's language, and where the mapping is kept.
TEST_F(TerminalMenuTest, APortThatDoesNotOpenIsNamedWithItsDeviceAndCause) {
  // A path in the test's own folder that is not created, so opening it must fail.
  const std::string gone = dir_ / "no-such-device";
  platform::profile::writeString(mainIni_, "Ports", "COM1", gone);
  view()->RunCommand(kConnect);
  ASSERT_EQ(prompter_.texts().size(), 1);
  const QString german = prompter_.texts()[0];
  EXPECT_TRUE(german.startsWith(QString::fromStdString(
      "Die Schnittstelle COM1 (Gerät " + gone + ") lässt sich nicht öffnen:\nDas Gerät gibt es nicht.")))
      << german.toStdString();
  EXPECT_TRUE(german.contains(QString::fromStdString(mainIni_))) << german.toStdString();

  view()->SetLanguageOffset(kEnglishOffset);
  view()->RunCommand(kConnect);
  // The prompter keeps its texts over the whole test, so the expected size grows by one with each
  // new message: 1 in German, 2 in English, 3 after the settings dialog.
  ASSERT_EQ(prompter_.texts().size(), 2);
  EXPECT_TRUE(prompter_.texts()[1].startsWith(QString::fromStdString(
      "The port COM1 (device " + gone + ") cannot be opened:\nThe device does not exist.")))
      << prompter_.texts()[1].toStdString();

  // A port that opens again with new settings, when its device has gone.
  platform::profile::writeString(mainIni_, "Ports", "COM1", sim_.device());
  view()->RunCommand(kConnect);
  // Still two texts: this connect succeeded, and the port is open for the next step.
  ASSERT_EQ(prompter_.texts().size(), 2);
  // The mapping changes while the port is open, so the third message comes from opening it again
  // after the dialog and not from the connect.
  platform::profile::writeString(mainIni_, "Ports", "COM1", gone);
  prompter_.onDialog([](QDialog& d) {
    d.accept();
    return QDialog::Accepted;
  });
  view()->RunCommand(kComSettings);
  ASSERT_EQ(prompter_.texts().size(), 3);
  EXPECT_TRUE(prompter_.texts()[2].startsWith("The port COM1 (device "))
      << prompter_.texts()[2].toStdString();
}

TEST_F(TerminalMenuTest, AddressAndTabDialogsRefuseAndStay) {
  CAddressRange range(0);
  // id1002 takes the first address and id1001 the last, both hexadecimal without a prefix. An end
  // equal to the start is refused.
  EXPECT_NE(fill(range, {{"id1002", "10000"}, {"id1001", "10000"}}), QDialog::Accepted);
  EXPECT_NE(fill(range, {{"id1002", "10000"}, {"id1001", "2d0000"}}), QDialog::Accepted);
  EXPECT_EQ(prompter_.texts().size(), 2);
  EXPECT_TRUE(prompter_.texts()[0].contains("7006"));
  // The last address belongs to the range: 10000 to 1001f are 32 bytes.
  EXPECT_EQ(fill(range, {{"id1002", "10000"}, {"id1001", "1001f"}}), QDialog::Accepted);
  EXPECT_EQ(range.End(), 0x1001Fu);
  CAddressBegin begin(2000, "x.bin");
  EXPECT_NE(fill(begin, {{"id1002", "ffff"}}), QDialog::Accepted);
  EXPECT_EQ(fill(begin, {{"id1002", "20000"}}), QDialog::Accepted);
  // 0 and 11 are refused and 10 is taken below, so 10 is the upper limit. A new dialog for each
  // value keeps one result from showing up in the next.
  for (const char* bad : {"0", "11"}) {
    CSetTabulator tabs(4);
    EXPECT_NE(fill(tabs, {{"id1000", bad}}), QDialog::Accepted) << bad;
  }
  CSetTabulator tabs(4);
  EXPECT_EQ(fill(tabs, {{"id1000", "10"}}), QDialog::Accepted);
  EXPECT_EQ(tabs.Characters(), 10);
}

TEST_F(TerminalMenuTest, FetchFromTheMonitorIsSavedWithOneLineFeedAndNoCarriageReturn) {
  sim_.with([](tools::kvxsim::SimController& s) {
    // Fills just the 32 bytes that the test asks for later, 0x10000 to 0x1001F.
    s.monitor().flash().write(0x10000, std::string(32, 'A'));
    return 0;
  });
  view()->RunCommand(kConnect);
  view()->RunCommand(kStartMonitor);
  // The fetch below needs the monitor running. RunCommand returns before the start is done, so the
  // events must be run until the view is idle.
  waitWhileBusy();
  ASSERT_TRUE(prompter_.texts().isEmpty()) << prompter_.texts().join("|").toStdString();
  EXPECT_NE(view()->WindowText().find("KVX-Monitor"), std::string::npos);
  // The address dialog and the file name are asked for while the command runs, so both answers
  // must be in place before it.
  prompter_.onDialog([](QDialog& d) { return fill(d, {{"id1002", "10000"}, {"id1001", "1001f"}}); });
  chosen_ = QString::fromStdString(dir_ / "fetched.abs");
  view()->RunCommand(kGetSRecords);
  waitWhileBusy();
  ASSERT_EQ(prompter_.texts().size(), 1);
  EXPECT_EQ(prompter_.texts()[0], "Die Daten wurden gelesen.");
  const std::string saved = suite::testing::readBytes(dir_ / "fetched.abs");
  EXPECT_EQ(saved.find('\r'), std::string::npos);
  // S2 data records are closed by an S8 record. With address 0 its bytes 04 00 00 00 add up to 04,
  // and the checksum is FF - 04 = FB.
  EXPECT_EQ(saved.substr(saved.size() - 3), "FB\n");
  // An S2 record of length 14 hex, which is 20 bytes: 3 for the address 010000, 16 of data and 1
  // for the checksum. 41 is the letter A.
  EXPECT_NE(saved.find("S21401000041414141"), std::string::npos) << saved;
}

TEST_F(TerminalMenuTest, LogFileRecordsTheTrafficAndAsksBeforeOverwriting) {
  view()->RunCommand(kConnect);
  // The name is given without an extension; the log is found below as traffic.hlg.
  chosen_ = QString::fromStdString(dir_ / "traffic");
  view()->RunCommand(kRecord);
  ASSERT_TRUE(view()->Recording());
  // Goes to the view directly, without the line. The single carriage return is logged as a
  // carriage return and a line feed.
  view()->ShowReceived("ab\rc");
  // The same command ends the recording, and the file is read only after that.
  view()->RunCommand(kRecord);
  EXPECT_FALSE(view()->Recording());
  EXPECT_EQ(suite::testing::readBytes(dir_ / "traffic.hlg"), "ab\r\nc");
  // The log now exists, so the next start asks first. Answering No leaves the recording off.
  prompter_.answer(platform::ui::kIdNo);
  view()->RunCommand(kRecord);
  EXPECT_FALSE(view()->Recording());
  EXPECT_EQ(prompter_.texts(), QStringList{"File existing. Overwrite it ?"});
}

}  // namespace
}  // namespace kvxtty::ui

namespace kvxtty::ui {
namespace {

TEST_F(TerminalMenuTest, ComSettingsShowAndTakeTheListEntries) {
  CKvxTty& tty = frame_.Port();
  tty.baudRate_ = 56000;
  tty.sendBinBaud_ = 1200;  // not in the list: shown as 9600
  tty.byteSize_ = 7;
  tty.parity_ = 1;
  tty.stopBits_ = 1;
  tty.portName_ = "COM12";
  prompter_.onDialog([](QDialog& d) {
    // The boxes are checked by list position, not by value: COM12 is entry 11 and COM1 entry 0,
    // and of the baud rates 56000 is entry 4 and 19200 entry 2.
    const auto index = [&](const char* id) { return d.findChild<QComboBox*>(id)->currentIndex(); };
    EXPECT_EQ(index("id544"), 11);
    EXPECT_EQ(index("id545"), 4);
    EXPECT_EQ(index("id549"), 1);
    EXPECT_EQ(index("id546"), 0);
    EXPECT_EQ(index("id547"), 1);
    EXPECT_EQ(index("id548"), 1);
    d.findChild<QComboBox*>("id545")->setCurrentIndex(2);
    d.findChild<QComboBox*>("id547")->setCurrentIndex(2);
    d.findChild<QComboBox*>("id544")->setCurrentIndex(0);
    d.findChild<QCheckBox*>("id554")->setChecked(true);
    // The dialog is left through its own button, and the result that the button set is handed on
    // to the command.
    d.findChild<QPushButton*>("id3")->click();
    return d.result();
  });
  view()->RunCommand(kComSettings);
  EXPECT_EQ(tty.baudRate_, 19200u);
  // The replacement for 1200 is not just shown: leaving the dialog stores 9600 in the port.
  EXPECT_EQ(tty.sendBinBaud_, 9600u);
  EXPECT_EQ(tty.parity_, 2);
  // id548 was left at entry 1, yet both parity_ and stopBits_ are 2 now, so a list position must
  // not be taken for the stored number.
  EXPECT_EQ(tty.stopBits_, 2);
  EXPECT_EQ(tty.portName_, "COM1");
  EXPECT_TRUE(view()->LocalEcho());
  // The settings also reach the file, not only the open port object.
  EXPECT_EQ(platform::profile::getString(dir_ / "kvxtty.ini", "ComSettings", "BaudRate", ""), "19200");
}

}  // namespace
}  // namespace kvxtty::ui

namespace kvxtty::ui {
namespace {

TEST_F(TerminalMenuTest, ScriptEditorRunsItsTextAndTheProgramStays) {
  // The first line is a comment; the second puts its quoted text into slot 9, which is read back
  // at the end.
  suite::testing::writeBytes(dir_ / "slot.script", "// sets a slot\r\n13 \"from the editor\" #$9\r\n");
  prompter_.onDialog([this](QDialog& d) {
    auto& editor = static_cast<CScriptDlg&>(d);
    editor.Load(QString::fromStdString(dir_ / "slot.script"));
    EXPECT_EQ(editor.windowTitle(), "Script-editor - slot.script");
    // The click returns while the script is still running. The start button stays disabled for
    // that time, so the loop below takes its return as the end of the run.
    editor.StartButton()->click();
    EXPECT_FALSE(editor.StartButton()->isEnabled());
    QElapsedTimer t;
    t.start();
    while (!editor.StartButton()->isEnabled() && t.elapsed() < 5000) QApplication::processEvents();
    EXPECT_TRUE(editor.StartButton()->isEnabled());
    return static_cast<int>(QDialog::Rejected);
  });
  view()->RunCommand(kScriptEditor);
  EXPECT_EQ(view()->Runner().Slot(9), "from the editor");
  // Lets events left over from the run arrive, so that a late message or a view still busy would
  // be seen by the checks below.
  QApplication::processEvents();
  EXPECT_TRUE(prompter_.texts().isEmpty()) << prompter_.texts().join("|").toStdString();
  EXPECT_FALSE(view()->Busy());
}

}  // namespace
}  // namespace kvxtty::ui

namespace kvxtty::ui {
namespace {

TEST_F(TerminalMenuTest, ProgressWindowFollowsTheEngine) {
  CSendeBinaereDaten& progress = frame_.Progress();
  EXPECT_EQ(progress.Maximum(), 20);
  // Range 1 to 3 in steps of 1: two steps lead from 1 to 3, and the third starts again at 1
  // instead of stopping at the end.
  progress.Begin(1, 3, 1);
  EXPECT_TRUE(progress.isVisible());
  EXPECT_EQ(progress.Label(), "Daten werden übertragen ...");
  progress.StepIt();
  progress.StepIt();
  EXPECT_EQ(progress.Value(), 3);
  progress.StepIt();
  EXPECT_EQ(progress.Value(), 1);
  // The text changes while the window is up, without a new Begin.
  progress.SetTextId(8004);
  EXPECT_EQ(progress.Label(), "Der Flash wird gelöscht, bitte warten ...");
  progress.End();
  EXPECT_FALSE(progress.isVisible());
}

}  // namespace
}  // namespace kvxtty::ui

namespace kvxtty::ui {
namespace {

TEST_F(TerminalMenuTest, ALineThatGoesAwayIsReportedAndThePortCloses) {
  // Held by pointer so that the test can destroy this simulator while the port is open. COM1 is
  // mapped to it in place of the fixture's simulator.
  auto gone = std::make_unique<tools::kvxsim::SimOnPty>();
  platform::profile::writeString(mainIni_, "Ports", "COM1", gone->device());
  frame_.Port().SetErrorBackoffMs(1);
  view()->RunCommand(kConnect);
  ASSERT_TRUE(frame_.Port().IsOpen());
  gone.reset();  // the other end of the line closes
  QElapsedTimer t;
  t.start();
  while (frame_.Port().IsOpen() && t.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 5);
  EXPECT_FALSE(frame_.Port().IsOpen());
  // The number of error messages before the port closes is left open, but the notice of the lost
  // connection must come exactly once.
  ASSERT_GE(prompter_.texts().size(), 2);
  EXPECT_TRUE(prompter_.texts().front().contains("(Err:7005)"));
  const QStringList lost = prompter_.texts().filter("Verbindung wurde abgebrochen.");
  EXPECT_EQ(lost.size(), 1) << prompter_.texts().join("|").toStdString();
  for (const auto& m : prompter_.messages()) EXPECT_EQ(m.caption, "KVX Terminal: ERROR");
}

}  // namespace
}  // namespace kvxtty::ui

namespace kvxtty::ui {
namespace {

// Drives the firmware-monitor dialog through its own methods while it stands open beside the
// terminal. The OK button serves as the sign that a reply is complete: it is disabled while one is
// awaited, so a test must wait for it before sending the next line.
class FirmwareMonitorTest : public TerminalMenuTest {
 protected:
  // The command returns with the dialog still open. The view owns up to it through
  // FirmwareMonitor(), which is null when none is open.
  CMoniBefehle* open() {
    view()->RunCommand(kConnect);
    view()->RunCommand(kFirmwareMonitor);
    return view()->FirmwareMonitor();
  }
  void waitForReply(CMoniBefehle& dialog) {
    QElapsedTimer t;
    t.start();
    while (!dialog.OkButton()->isEnabled() && t.elapsed() < 15000)
      QApplication::processEvents(QEventLoop::AllEvents, 5);
    // A failed ASSERT leaves only this function; the calling test goes on and reports its own
    // failures as well.
    ASSERT_TRUE(dialog.OkButton()->isEnabled());
  }
  void sendLine(CMoniBefehle& dialog, const char* line) {
    dialog.CommandEdit()->setPlainText(line);
    // The dialog sends the line with the caret, and setPlainText puts the caret at the start.
    // Without this move "first\nax" would send "first" instead of "ax".
    dialog.CommandEdit()->moveCursor(QTextCursor::End);
    dialog.accept();
    waitForReply(dialog);
  }
  // Returns a copy, so the list does not change under the test while the simulator goes on
  // receiving.
  std::vector<std::string> telegrams() {
    return sim_.with([](tools::kvxsim::SimController& s) { return s.state().telegrams; });
  }
};

TEST_F(FirmwareMonitorTest, DiagnosisLinesGoUpperCaseAndTheirRepliesIntoTheTerminal) {
  CMoniBefehle* dialog = open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->OkButton()->isEnabled());
  EXPECT_EQ(dialog->findChild<QLabel*>("id1016")->text(), "KVX Address : 0");
  // The open dialog has the line to itself: transfers, the panel and a second firmware monitor are
  // locked.
  for (std::uint32_t id : {kStartMonitor, kSendSRecords, kGetSRecords, kSendBinary, kPanel, kFirmwareMonitor})
    EXPECT_FALSE(enabled(id)) << id;
  dialog->ActivateFirmwareMonitor();
  waitForReply(*dialog);
  sendLine(*dialog, "");
  sendLine(*dialog, "first\nax");
  // Activating sends DG, an empty line becomes DG!, and "ax" gets the prefix and capitals: DGAX.
  // The line "first" above it is not sent.
  EXPECT_EQ(telegrams(), (std::vector<std::string>{"DG", "DG!", "DGAX"}));
  const std::string& text = view()->WindowText();
  EXPECT_NE(text.find("\r\nFirmware monitor active\r\n"), std::string::npos) << text;
  // The typed line appears in its own case, followed by the reply.
  EXPECT_NE(text.find("\r\nax\r\nAX: no entries"), std::string::npos) << text;
  EXPECT_EQ(text.find('\x03'), std::string::npos) << "the reply ends before its ETX";
  EXPECT_TRUE(prompter_.texts().isEmpty()) << prompter_.texts().join("|").toStdString();
}

TEST_F(FirmwareMonitorTest, SerialTransferShowsTheWholeReplyWithNamedControlCharacters) {
  CMoniBefehle* dialog = open();
  dialog->SerialDataTransfer();
  // Unlike the diagnosis mode, this one has no opening reply to wait for. A line also goes out as
  // typed, without prefix or capitals.
  EXPECT_TRUE(dialog->OkButton()->isEnabled());
  EXPECT_EQ(dialog->TelegramForLine("dg!"), "dg!");
  sendLine(*dialog, "DG!");
  const std::string& text = view()->WindowText();
  // rfind with position 0 tests the beginning only, so nothing may stand in the window before the
  // first control character.
  EXPECT_EQ(text.rfind("<AKN><ENQ>A<STX>DG\r\nStation 1", 0), 0u) << text;
  EXPECT_NE(text.find("<ETX>"), std::string::npos);
}

TEST_F(FirmwareMonitorTest, StationComesFromTheAddressDialogAndCancelGivesTheLineBack) {
  CMoniBefehle* dialog = open();
  // The handlers are used in the order they were added: the first call gets 127, which is refused
  // with a message and leaves station 0, and the second gets 126.
  prompter_.onDialog([](QDialog& d) { return fill(d, {{"id1000", "127"}}); });
  prompter_.onDialog([](QDialog& d) { return fill(d, {{"id1000", "126"}}); });
  dialog->ChooseAddress();
  EXPECT_EQ(dialog->Station(), 0);
  EXPECT_EQ(prompter_.texts().size(), 1);
  dialog->ChooseAddress();
  EXPECT_EQ(dialog->Station(), 126);
  EXPECT_EQ(dialog->findChild<QLabel*>("id1016")->text(), "KVX Address : 126");
  // SetNotifyWindow hands back the window registered until then. Passing in the expected one
  // checks it without changing it: while the dialog is open, no window is registered for received
  // data.
  EXPECT_EQ(frame_.Port().SetNotifyWindow(platform::msg::Hwnd::Null, NotifySlot::Receive),
            platform::msg::Hwnd::Null);
  dialog->reject();
  // The view has let go of the dialog, so the pointer is not used from here on.
  EXPECT_EQ(view()->FirmwareMonitor(), nullptr);
  EXPECT_EQ(frame_.Port().SetNotifyWindow(view()->hwnd(), NotifySlot::Receive), view()->hwnd());
  EXPECT_TRUE(enabled(kFirmwareMonitor));
}

TEST_F(TerminalMenuTest, PanelShowsTheControllersDisplayAndSendsEachKeyOnce) {
  view()->RunCommand(kConnect);
  prompter_.onDialog([this](QDialog& d) {
    auto& panel = static_cast<CQp7Simulation&>(d);
    QElapsedTimer t;
    t.start();
    while (panel.Display().Line(0).rfind("KVX40", 0) != 0 && t.elapsed() < 5000)
      QApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(panel.Display().Line(1), "Panel output    ");
    // One real press and two automatic repeats, as from a key held down. Only the first may reach
    // the controller.
    for (bool repeat : {false, true, true}) {
      QKeyEvent held(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, QString(), repeat);
      QApplication::sendEvent(&panel, &held);
    }
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, "7");
    QApplication::sendEvent(&panel, &letter);
    panel.findChild<QPushButton*>("id1024")->click();  // CLR
    t.restart();
    // Waits for the last of the three keys. The display shows f for the up key, then 7, then < for
    // CLR.
    while (panel.Display().Line(2).rfind("Key:f7<", 0) != 0 && t.elapsed() < 5000)
      QApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(panel.Display().Line(2), "Key:f7<         ");
    // Escape ends the panel's exchange and is not sent as a key. The engine must be idle before
    // the handler returns, as the line goes back to the terminal then.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&panel, &escape);
    t.restart();
    while (frame_.Engine().Busy() && t.elapsed() < 5000)
      QApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_FALSE(frame_.Engine().Busy());
    return static_cast<int>(QDialog::Rejected);
  });
  view()->RunCommand(kPanel);
  // Three characters for three keys: f once in spite of the repeats, 7, and 08 hex for CLR.
  EXPECT_EQ(sim_.with([](tools::kvxsim::SimController& s) { return s.panel().keys(); }), "f7\x08");
  EXPECT_EQ(frame_.Port().SetNotifyWindow(view()->hwnd(), NotifySlot::Receive), view()->hwnd());
  EXPECT_TRUE(prompter_.texts().isEmpty()) << prompter_.texts().join("|").toStdString();
}

TEST_F(TerminalMenuTest, SaveWritesTheWindowTextAsItStands) {
  view()->ShowReceived("line 1\rline 2\r");
  chosen_ = QString::fromStdString(dir_ / "screen.txt");
  view()->RunCommand(kFileSave);
  // The file holds the window text byte for byte; the line ends come from the window and are not
  // changed in saving.
  EXPECT_EQ(suite::testing::readBytes(dir_ / "screen.txt"), "line 1\r\nline 2\r\n");
  // The folder does not exist, so writing fails. The single message below also shows that the
  // first save was silent.
  chosen_ = QString::fromStdString(dir_ / "no-such-folder/screen.txt");
  view()->RunCommand(kFileSave);
  ASSERT_EQ(prompter_.texts().size(), 1);
  EXPECT_TRUE(prompter_.texts()[0].contains("7000"));
}

// Help topics open the shipped help in the window's language; without it a
// message names the missing file.
TEST_F(TerminalMenuTest, HelpTopicsOpenTheShippedHelpInTheWindowsLanguage) {
  const std::string prog = std::string(SUITE_SOURCE_DIR) + "/progdata";
  std::vector<platform::ui::HelpRequest> help;
  // Catches the requests, so no help window opens. The hook refers to the local vector and must be
  // removed before the test ends.
  platform::ui::setHelpHook([&help](const platform::ui::HelpRequest& r) {
    help.push_back(r);
    return true;
  });
  platform::setProgramFolder(prog);
  QAction* topics = frame_.findChild<QAction*>(QString::number(ID_HELP_INDEX));
  ASSERT_NE(topics, nullptr);
  for (const int offset : {0, kEnglishOffset}) {
    view()->SetLanguageOffset(offset);
    topics->trigger();
  }
  // Removed before the ASSERT below, which could otherwise leave the test with the hook still set.
  platform::ui::setHelpHook({});
  ASSERT_EQ(help.size(), 2u);
  EXPECT_EQ(platform::ui::helpPagePath(help[0]), prog + "/Hilfe/Allgemein/d_kvxtty/index.html");
  EXPECT_EQ(platform::ui::helpPagePath(help[1]), prog + "/Hilfe/Allgemein/e_kvxtty/index.html");

  // This folder holds no help. The language is still English from the last pass of the loop, hence
  // the e_ in the file name.
  platform::setProgramFolder(dir_.path());
  topics->trigger();
  // The program folder is shared by the whole process, so it is reset for the tests that follow.
  platform::setProgramFolder("");
  ASSERT_FALSE(prompter_.texts().isEmpty());
  EXPECT_EQ(prompter_.texts().back().toStdString(),
            "The help file " + dir_.path() + "/Hilfe/Allgemein/e_kvxtty.chm is missing.");
}

}  // namespace
}  // namespace kvxtty::ui
