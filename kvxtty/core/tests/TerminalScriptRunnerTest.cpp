// The script runner over a scripted engine: commands, slots, results sent to
// the caller, errors that end a script and errors that do not.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <filesystem>
#include <fstream>

#include "kvxtty/core/KvxTtyConstants.h"
#include "kvxtty/core/TerminalCopyData.h"
#include "kvxtty/core/TerminalScriptRunner.h"
#include "kvxtty/core/tests/support/KomFixture.h"
#include "kvxtty/core/tests/support/ScriptDoubles.h"
#include "platform/msg/ManualClock.h"
#include "platform/msg/MessageWindow.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

namespace kvxtty {
namespace {

using testing::Outcome;

// Moves on a millisecond each time it is read.
class TickingClock final : public platform::msg::Clock {
 public:
  // Since every read costs a millisecond, a time limit measured on this clock is reached after a
  // countable number of reads, however fast the machine is.
  std::int64_t nowMs() const override { return now_++; }

 private:
  mutable std::int64_t now_ = 0;
};

// Two S-records. In the first, count 08 covers three address bytes (0A0000), four data bytes and
// the checksum: 08+0A+01+02+03+04 is 1C, whose complement is E3. The S8 record ends the block.
constexpr const char* kRecords = "S2080A000001020304E3\r\nS804000000FB\r\n";

// The fixture ties the runner to doubles, so a test sets the engine's outcomes beforehand and
// afterwards reads slots, packets, messages and engine calls. Command-line port COM2 and station 5
// apply unless a test sets others.
class ScriptRunnerTest : public ::testing::Test {
 protected:
  ScriptRunnerTest() {
    testing::ensureCoreApp();
    runner_.SetCommandLine("COM2", "5");
  }

  void run(const std::vector<std::string>& lines, std::string folder = {}) {
    runner_.StartScript(lines, std::move(folder));
    pump();
  }
  // The limit of 100 rounds lets a script that waits for records or for the clock return to the
  // test with Running() still true, instead of hanging here.
  void pump() {
    for (int i = 0; i < 100 && runner_.Running(); ++i) QCoreApplication::processEvents();
  }
  std::string slot(int n) const { return runner_.Slot(n); }
  // Each packet becomes "destination text". The packet's dwData is left out, so tests that care
  // about the packet type read packets_.sent directly.
  std::vector<std::string> results() const {
    std::vector<std::string> texts;
    for (const auto& p : packets_.sent) texts.push_back(p.destination + " " + p.text);
    return texts;
  }

  platform::msg::ManualClock clock_{0};
  testing::ScriptedEngine engine_;
  testing::RecordingPackets packets_;
  testing::RecordingUi ui_;
  // The runner is given references to the doubles and the clock's address. It is declared after
  // them so that it is built later and destroyed earlier than they are.
  TerminalScriptRunner runner_{engine_, ui_, packets_, &clock_};
  suite::testing::TempFolder dir_{"kvxtty-script"};
};

// The monitor start delivers no reply text. The 512 comes from the engine's MonitorVersion(), goes
// into slot 1 and from there into the packet. Its trace stands at index 2, behind those of the
// first two script lines.
TEST_F(ScriptRunnerTest, VersionScriptAnswersTheCallerAndCloses) {
  run({"1 COM3 #$0", "3 #$1", "9 \"@@\" #$1", "2"});
  EXPECT_FALSE(runner_.Running());
  ASSERT_EQ(packets_.sent.size(), 1u);
  EXPECT_EQ(packets_.sent[0].destination, "@@");
  EXPECT_EQ(packets_.sent[0].dwData, TerminalPacket::kResult);
  EXPECT_EQ(packets_.sent[0].text, "512");
  EXPECT_EQ(engine_.calls, (std::vector<std::string>{"open COM3", "monitor", "close"}));
  EXPECT_EQ(slot(0), "1");
  EXPECT_EQ(ui_.closes, 1);
  EXPECT_FALSE(ui_.busy);
  EXPECT_EQ(packets_.traces.front(), "1 COM3 #$0");
  EXPECT_EQ(packets_.traces[2], "Monitor Ver: 512");
}

// The port is taken from the line, then from the command line, then COM1. In "1 #$9" the slot must
// not be mistaken for a port name.
TEST_F(ScriptRunnerTest, PortNames) {
  const struct {
    std::string line, commandLinePort, opened;
  } cases[] = {
      {"1 COM12", "COM2", "open COM12"},  // every digit counts
      {"1", "COM7", "open COM7"},
      {"1", "", "open COM1"},
      {"1 #$9", "", "open COM1"},
  };
  for (const auto& c : cases) {
    engine_.calls.clear();
    runner_.SetCommandLine(c.commandLinePort, "0");
    run({c.line});
    EXPECT_EQ(engine_.calls.at(0), c.opened) << c.line;
  }
  EXPECT_EQ(slot(9), "1");
}

TEST_F(ScriptRunnerTest, PortThatDoesNotOpen) {
  engine_.openCode = 2;
  // With a result slot the failure is stored as "0" and the script goes on. Without one a message
  // appears and the script ends.
  run({"1 #$3", "13 \"next\" #$4"});
  EXPECT_EQ(slot(3), "0");
  EXPECT_EQ(slot(4), "next");
  run({"1", "13 \"never\" #$4"});
  EXPECT_EQ(ui_.messages.back(), "Der COM Port kann nicht geöffnet werden. (Err:7004)");
  // Slot 4 held "next" from the run before, so an empty value also shows that starting a script
  // clears it.
  EXPECT_EQ(slot(4), "");
}

// A true compare runs the first line behind it and passes over the second, and a false one does
// the reverse. Both lines write slot 2, so running both would leave "second" even when the compare
// is true. The unknown operator "?" counts as false, though its operands are equal.
TEST_F(ScriptRunnerTest, CompareRunsOrSkips) {
  const struct {
    std::string a, op, b, expected;  // which of the two lines behind the compare ran
  } cases[] = {
      {"abc", "==", "abc", "first"}, {"abc", "==", "abd", "second"}, {"abc", "!=", "abd", "first"},
      {"b", ">=", "a", "first"},     {"a", "<=", "a", "first"},      {"b", ">", "a", "first"},
      {"b", "<", "a", "second"},     {"a", "?", "a", "second"},
  };
  for (const auto& c : cases) {
    run({"13 \"" + c.a + "\" #$0", "13 \"" + c.b + "\" #$1", "12 #$0 " + c.op + " #$1", "13 \"first\" #$2",
         "13 \"second\" #$2"});
    EXPECT_EQ(slot(2), c.expected) << c.a << c.op << c.b;
  }
  // Here the compare is the last line, with no lines behind it to choose from, and it is reported
  // as a script error.
  run({"13 \"a\" #$0", "12 #$0 == #$0"});
  EXPECT_NE(ui_.messages.back().find("SCRIPT Fehler (Err:7012)\n12 #$0 == #$0\n Error No : 1"),
            std::string::npos);
}

// Slot 9 carries "kept" into the next run, while slot 3 is emptied and is sent as <NIL>. The
// packet double refuses "Nobody" for lack of an @, and the script still reaches its later lines.
TEST_F(ScriptRunnerTest, SlotNineOutlivesTheScriptAndEmptySlotsSendNil) {
  run({"13 \"kept\" #$9", "13 \"gone\" #$3"});
  run({"9 \"@@\" #$9", "9 \"@@\" #$3", "9 \"Nobody\" \"x\"", "9 \"@@\" \"text\"", "13 \"kept\" #$0",
       "12 #$0 == #$9", "13 \"equal\" #$1"});
  EXPECT_EQ(results(), (std::vector<std::string>{"@@ kept", "@@ <NIL>", "@@ text"}));
  EXPECT_EQ(slot(1), "equal");
}

// An unknown command number costs a message but not the script, unlike a known command with
// unusable arguments, which ends it.
TEST_F(ScriptRunnerTest, WrongNumbersAreReportedAndTheScriptGoesOn) {
  run({"100", "-3", "13 \"after\" #$1"});
  EXPECT_EQ(ui_.messages, (std::vector<std::string>{"Script:Wrong Command", "Script:Wrong Command"}));
  EXPECT_EQ(slot(1), "after");
}

TEST_F(ScriptRunnerTest, LongRunsOfLinesLeaveTheThreadsOtherMessagesTheirTurn) {
  TickingClock clock;
  TerminalScriptRunner runner(engine_, ui_, packets_, &clock);
  // Ten times the pass length in lines, with a clock that moves on at each read, so that the
  // script cannot finish within one pass.
  const std::vector<std::string> lines(10 * kScriptPassMs, "13 \"x\" #$1");
  std::size_t linesRunWhenHeard = 0;
  platform::msg::MessageWindow other([&](platform::msg::UINT, platform::msg::WParam, platform::msg::LParam) {
    // The trace count serves as a progress mark: it tells how many script lines had run when the
    // foreign message was handled.
    linesRunWhenHeard = packets_.traces.size();
    return platform::msg::LResult{0};
  });
  runner.StartScript(lines, {});
  // Posted after the start, so the script gets its first turn before it. The count heard must then
  // lie above 0 and below the full number of lines.
  other.post(platform::msg::WM_USER, 0, 0);
  for (int i = 0; i < 100 && runner.Running(); ++i) QCoreApplication::processEvents();
  EXPECT_FALSE(runner.Running());
  EXPECT_EQ(packets_.traces.size(), lines.size());
  EXPECT_GT(linesRunWhenHeard, 0u);
  EXPECT_LT(linesRunWhenHeard, lines.size());
}

TEST_F(ScriptRunnerTest, BadLinesEndTheScriptWithoutAPacket) {
  // In order: a quote that is never closed, no slot to store into, nothing to send, and a slot
  // that is not a digit.
  const std::vector<std::string> bad = {"9 \"@@ #$1", "13 \"text\"", "9 \"@@\"", "13 \"x\" #$a"};
  for (const std::string& line : bad) {
    ui_.messages.clear();
    run({line, "9 \"@@\" \"never\""});
    ASSERT_EQ(ui_.messages.size(), 1u) << line;
    EXPECT_EQ(ui_.messages[0], "SCRIPT Fehler (Err:7012)\n" + line + "\n Error No : 1");
  }
  EXPECT_TRUE(packets_.sent.empty());
  // The offset of 2000 changes the message from "Fehler" to "Error". The line also shows that an
  // empty quoted text is not accepted as an argument.
  runner_.SetLanguageOffset(2000);
  run({"13 \"\" #$1"});
  EXPECT_EQ(ui_.messages.back(), "SCRIPT Error (Err:7012)\n13 \"\" #$1\n Error No : 1");
}

// 98 ends the script at once and leaves the main window open. After SetCloseAtEnd(true), ending
// with 99 closes it once.
TEST_F(ScriptRunnerTest, EndWithoutCloseKeepsTheProgram) {
  run({"98", "13 \"never\" #$1"});
  EXPECT_EQ(ui_.closes, 0);
  EXPECT_EQ(slot(1), "");
  runner_.SetCloseAtEnd(true);
  run({"99", "13 \"never\" #$1"});
  EXPECT_EQ(ui_.closes, 1);
}

// A timeout is a valid answer to this poll, so it is stored as "0" and nothing is reported. #t:500
// sets the engine's timeout and #i:3 the attempts. The recorded call reads kind 2, station 5 from
// the command line, 3 attempts and an empty text, hence its trailing space.
TEST_F(ScriptRunnerTest, PresencePollStoresWhetherTheControllerAnswered) {
  engine_.outcome = [](const std::string&) { return Outcome{KomResult::kTimeout, ""}; };
  run({"16 #t:500 #i:3 #$2", "13 \"on\" #$3"});
  EXPECT_EQ(slot(2), "0");
  EXPECT_EQ(slot(3), "on");
  EXPECT_EQ(engine_.timeoutMs, 500u);
  EXPECT_EQ(engine_.calls.back(), "telegram 2 5 3 ");
  engine_.outcome = [](const std::string&) { return Outcome{}; };
  run({"16 #t:500 #i:3 #$9"});
  EXPECT_EQ(slot(9), "1");
}

// The first quoted argument is the station and the second the text, sent with 10 attempts. On a
// timeout, "continue" stores "0" and goes on. Without it one message appears and the next line
// does not run, even though a result slot is given.
TEST_F(ScriptRunnerTest, TelegramsWithAndWithoutContinue) {
  engine_.outcome = [](const std::string&) { return Outcome{0, "reply"}; };
  run({"14 \"3\" \"@i\" #$1"});
  EXPECT_EQ(slot(1), "reply");
  EXPECT_EQ(engine_.calls.back(), "telegram 1 3 10 @i");
  engine_.outcome = [](const std::string&) { return Outcome{KomResult::kTimeout, ""}; };
  run({"15 \"3\" \"@x\" #$1 continue", "13 \"went on\" #$2"});
  EXPECT_EQ(slot(1), "0");
  EXPECT_EQ(slot(2), "went on");
  ui_.messages.clear();
  run({"14 \"3\" \"@i\" #$1", "13 \"never\" #$2"});
  EXPECT_EQ(slot(2), "");
  EXPECT_EQ(ui_.messages.size(), 1u);
}

// The reply text decides the result, and each command has its own rule: bv and ce look for their
// success texts, while nb takes any reply here. pr joins both CRC values, but only when the reply
// has the first row's layout. The second pr row has the same values in other spacing and gives
// "0".
TEST_F(ScriptRunnerTest, MonitorCommandResults) {
  const struct {
    std::string command, reply, expected;
  } cases[] = {
      {"bc 10000 1ffff", "ok", "1"},
      {"bf", "Speicherfehler bei 12000", "0"},
      {"bv", "Keine Unterschiede", "1"},
      {"ce", "Kopieren OK!", "1"},
      {"pr", "x CRC 1 = 1A2Bxx CRC 2 = 3C4D", "1A2B3C4D"},
      {"pr", "CRC 1 = 1A2B CRC 2 = 3C4D", "0"},
      {"nb", "anything", "1"},
      {"fc a 10000", "Loeschfehler", "0"},
      {"zz", "", "0"},
  };
  for (const auto& c : cases) {
    engine_.outcome = [&](const std::string&) { return Outcome{0, c.reply}; };
    run({"7 \"" + c.command + "\" #$4"});
    EXPECT_EQ(slot(4), c.expected) << c.command;
  }
  // The completion code comes before the reply: a timeout gives 0 although the text says the copy
  // succeeded. The name behind the @ is addressed as a window title.
  engine_.outcome = [](const std::string&) { return Outcome{KomResult::kTimeout, "Kopieren OK!"}; };
  run({"7 \"ce\" \"@Tarvini\""});
  EXPECT_EQ(results().back(), "title Tarvini 0");
}

// Each target gets the records in its own form: a slot without line ends, a file with single line
// feeds and one more at the end, the caller unchanged with CR LF.
TEST_F(ScriptRunnerTest, FetchDeliversToSlotFileAndCaller) {
  engine_.outcome = [](const std::string&) { return Outcome{0, kRecords}; };
  run({"8 #$1 a0000 a0bb3 #$2"});
  EXPECT_EQ(engine_.calls.back(), "fetch du a0000 a0bb3");
  EXPECT_EQ(slot(1), "S2080A000001020304E3S804000000FB");
  EXPECT_EQ(slot(2), "0");
  run({"8 \"%dump.abs\" 10000 1001f #$2"}, dir_.path());
  EXPECT_EQ(suite::testing::readBytes(dir_ / "dump.abs"), "S2080A000001020304E3\nS804000000FB\n\n");
  run({"8 \"@@\" a0000 a0bb3 #$2"});
  ASSERT_FALSE(packets_.sent.empty());
  EXPECT_EQ(packets_.sent.back().dwData, TerminalPacket::kRecords);
  EXPECT_EQ(packets_.sent.back().text, kRecords);
}

// With a result slot, failures of the transfer and of the delivery are both stored as numbers and
// the script goes on. In the @Nobody row the transfer itself succeeds and only the delivery fails,
// as no receiver has that name. Engine codes are stored as they are, such as "2" for a timeout.
TEST_F(ScriptRunnerTest, FetchFailuresGoToTheResultSlot) {
  const struct {
    std::string line;
    Outcome outcome;
    std::string expected;
  } cases[] = {
      {"8 #$1 0 1 #$2", {0, "no records here"}, "65528"},
      {"8 \"@Nobody\" 0 1 #$2", {0, kRecords}, "-65530"},
      {"8 \"%no/such/folder/x.abs\" 0 1 #$2", {0, kRecords}, "65535"},
      {"8 \"\" 0 1 #$2", {0, kRecords}, "65529"},
      {"8 #$1 0 1 #$2", {KomResult::kWrongAnswer, ""}, "3"},
      {"8 #$1 0 1 #$2", {KomResult::kTimeout, ""}, "2"},
  };
  for (const auto& c : cases) {
    engine_.outcome = [&](const std::string&) { return c.outcome; };
    run({c.line, "13 \"on\" #$3"}, dir_.path());
    EXPECT_EQ(slot(2), c.expected) << c.line;
    EXPECT_EQ(slot(3), "on") << c.line;
  }
  engine_.outcome = [](const std::string&) { return Outcome{KomResult::kTimeout, ""}; };
  // The same timeout without a result slot ends the script.
  run({"8 #$1 0 1", "13 \"never\" #$3"});
  EXPECT_EQ(slot(3), "");
}

TEST_F(ScriptRunnerTest, ChecksumToSlotOrCaller) {
  // The unnamed stream is destroyed at the end of this statement, which writes and closes the file
  // before the script reads it.
  std::ofstream(dir_ / "abc.bin") << "abc";
  run({"10 B \"%abc.bin\" #$1", "10 B \"%abc.bin\" \"@@\""}, dir_.path());
  EXPECT_EQ(slot(1), "9738065f");
  ASSERT_EQ(packets_.sent.size(), 1u);
  EXPECT_EQ(packets_.sent[0].dwData, TerminalPacket::kChecksum);
  EXPECT_EQ(packets_.sent[0].text, "9738065f");
  // A missing file ends in a script error with number -2, even though the line names a result
  // slot.
  run({"10 S \"%missing.abs\" #$1"}, dir_.path());
  EXPECT_NE(ui_.messages.back().find("Error No : -2"), std::string::npos);
}

// Folder and file name both contain extra dots, and only the file's last extension may change. The
// four data bytes from a0000 give the inclusive end a0003. The eight characters before the
// addresses are not checked here.
TEST_F(ScriptRunnerTest, ConvertWritesTheImageBesideTheFileUnderItsLastDot) {
  const std::string folder = dir_ / "KVX 5.10";
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/table.v1.abs") << kRecords;
  run({"11 \"%table.v1.abs\" #$1"}, folder);
  EXPECT_TRUE(std::filesystem::exists(folder + "/table.v1.bin"));
  EXPECT_EQ(slot(1).substr(8), " a0000 a0003");
}

// Sixteen bytes at 2cfff8 would end at 2d0007, beyond 2cffff, so the third send is refused with a
// message and slot 2 stays empty. The missing file in the second line puts "1" into slot 0, though
// the line names no slot, and the script goes on.
TEST_F(ScriptRunnerTest, BinarySendChecksTheFileFirst) {
  std::ofstream(dir_ / "small.bin") << std::string(16, 'x');
  run({"4 \"%small.bin\" 10000 #$1", "4 \"%missing.bin\" 10000", "4 \"%small.bin\" 2cfff8 #$2"}, dir_.path());
  EXPECT_EQ(slot(1), "0");
  EXPECT_EQ(engine_.calls.at(0), "binary lb 10000 " + (dir_ / "small.bin"));
  EXPECT_EQ(slot(0), "1");
  EXPECT_EQ(slot(2), "");
  EXPECT_EQ(
      ui_.messages,
      (std::vector<std::string>{"Die Datei ist zu groß für diese Adresse (Ende über 2CFFFF). (Err:7010)"}));
}

TEST_F(ScriptRunnerTest, RecordsFromAFileOrOnRequestFromTheAskedProcessOnly) {
  std::ofstream(dir_ / "bustabelle.abs") << kRecords;
  run({"5 \"%bustabelle.abs\"", "9 \"@@\" \"0\""}, dir_.path());
  EXPECT_EQ(engine_.calls.back(), "records lo " + (dir_ / "bustabelle.abs"));
  EXPECT_EQ(results(), (std::vector<std::string>{"@@ 0"}));

  packets_.sent.clear();
  // Process 999 is not the 4242 that the packet double gives for "@@", so these records are
  // ignored both before and during the request.
  platform::copydata::Packet foreign{1, kRecords, 999};
  runner_.OnCopyData(foreign);  // before any request
  runner_.StartScript({"6 \"@@\" 10000 1ffff #$1"}, {});
  pump();
  EXPECT_EQ(results(), (std::vector<std::string>{"@@ 0 Monitor screen1"}));
  runner_.OnCopyData(foreign);
  EXPECT_TRUE(engine_.lastText.empty());
  // The asked process answers with a terminating zero, which must be gone before the text reaches
  // the engine.
  runner_.OnCopyData({1, std::string(kRecords) + '\0', 4242});
  pump();
  EXPECT_EQ(engine_.lastText, kRecords);
  EXPECT_EQ(engine_.calls.back(), "text lf 10000 1ffff");
  EXPECT_EQ(slot(1), "0");
  EXPECT_FALSE(runner_.Running());
}

// Only the manual clock can end this wait, so the script is still running until the clock is
// advanced. After that the timeout is reported as error 2.
TEST_F(ScriptRunnerTest, RequestedRecordsThatNeverComeEndTheScript) {
  runner_.StartScript({"5 \"@@\"", "13 \"never\" #$1"}, {});
  pump();
  EXPECT_TRUE(runner_.Running());
  clock_.advance(kRecordRequestTimeoutMs);
  pump();
  EXPECT_FALSE(runner_.Running());
  EXPECT_NE(ui_.messages.back().find("Error No : 2"), std::string::npos);
  // With no process behind "@@" there is nobody to ask, and the line after the request again does
  // not run.
  packets_.receivers.clear();
  run({"5 \"@@\"", "13 \"never\" #$1"});
  EXPECT_EQ(slot(1), "");
}

// The controller is told the new rate before the port is closed and reopened, and "vk" then checks
// that the monitor answers at that rate. Reopening is tried again after the first failure. 38400
// is the engine's SendBinBaud(), and switching off returns to 9600.
TEST_F(ScriptRunnerTest, BaudSwitchOnAndBack) {
  engine_.outcome = [](const std::string& call) {
    return Outcome{0, call == "command vk" ? "KVX-Monitor, Version 5.12\r\n->" : ""};
  };
  engine_.reopenCodes = {2, 0};  // the first reopen fails, the next succeeds
  run({"17 on #$1", "17 off #$2"});
  EXPECT_EQ(slot(1), "0");
  EXPECT_EQ(slot(2), "0");
  EXPECT_EQ(engine_.calls,
            (std::vector<std::string>{"command sb 38400", "close", "reopen", "reopen", "command vk",
                                      "command sb 9600", "close", "reopen", "command vk"}));
  EXPECT_EQ(engine_.baud, 9600u);
  // With version 504 the switch fails with 8. The result goes to the title, and the script ends.
  engine_.version = 504;
  run({"17 on \"@Tarvini\"", "13 \"never\" #$3"});
  EXPECT_EQ(results().back(), "title Tarvini 8");
  EXPECT_EQ(slot(3), "");
}

}  // namespace
}  // namespace kvxtty
