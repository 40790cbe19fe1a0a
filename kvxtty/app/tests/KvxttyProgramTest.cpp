// The program kvxtty as its callers start it: hidden, with a script, against
// the simulated controller on a pseudo-terminal, answering an endpoint that
// plays the caller.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <cstdlib>
#include <vector>

#include "kvxtty/core/SRecord.h"
#include "kvxtty/core/TerminalCopyData.h"
#include "kvxtty/core/tests/support/KomFixture.h"
#include "platform/copydata/CopyDataEndpoint.h"
#include "platform/profile/Profile.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "tools/kvxsim/SimOnPty.h"

namespace kvxtty {
namespace {

using platform::copydata::CopyDataEndpoint;
using platform::copydata::Packet;

// Runs the real program as a child process against sim_, which the INI maps to COM3, while caller_
// in this process plays the program that started it. What reaches the caller collects in packets_
// over all runs of a test, whereas stderr_ holds only the last run's output.
class KvxttyProgramTest : public ::testing::Test {
 protected:
  KvxttyProgramTest() {
    testing::ensureCoreApp();
    ::setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
    const std::string suiteConfig = config_ / "Zandrel/Suite";
    suite::testing::writeBytes(suiteConfig + "/TARVOS.ini", "");
    platform::profile::writeString(suiteConfig + "/TARVOS.ini", "Ports", "COM3", sim_.device());
    // Created after XDG_RUNTIME_DIR is set above, and run() gives the child the same folder, so
    // that both ends share one runtime folder.
    caller_ = std::make_unique<CopyDataEndpoint>([this](const Packet& p) { packets_.push_back(p); });
  }

  // Runs the program to its end; its exit code (-1: it did not end in time).
  int run(const std::vector<std::string>& arguments) {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(config_.path()));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime_.path()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    QStringList args;
    for (const std::string& a : arguments) args << QString::fromStdString(a);
    program.start(QStringLiteral(SUITE_PROG_DIR "/kvxtty"), args);
    QElapsedTimer t;
    t.start();
    // The caller's endpoint lives in this process, so events are handled between short waits; one
    // long blocking wait would leave its packets unhandled while the program runs. After 30
    // seconds the loop gives up.
    while (program.state() != QProcess::NotRunning && t.elapsed() < 30000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      program.waitForFinished(5);
    }
    // One more pass takes packets that came in just before the program ended.
    QCoreApplication::processEvents();
    stderr_ = program.readAllStandardError().toStdString();
    if (program.state() != QProcess::NotRunning) {
      program.kill();
      program.waitForFinished();
      return -1;
    }
    return program.exitCode();
  }
  // Stores the script with CRLF line ends and returns the arguments of a hidden English run that
  // answers caller_. The /file argument stays at index 2, where a test replaces it.
  std::vector<std::string> called(const std::string& script) {
    suite::testing::writeCrLf(dir_ / "run.script", script);
    return {"/COM3",        "/language:e_", "/file:" + (dir_ / "run.script"),
            "/script",      "/window:hide", "/handle:" + hex(caller_->Handle()),
            "/kvxadresse:0"};
  }
  static std::string hex(std::uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%x", v);
    return text;
  }

  suite::testing::TempFolder dir_{"kvxtty-program"};
  suite::testing::TempFolder config_{"kvxtty-config"};
  suite::testing::TempFolder runtime_{"kvxtty-runtime"};
  tools::kvxsim::SimOnPty sim_;
  std::unique_ptr<CopyDataEndpoint> caller_;
  std::vector<Packet> packets_;
  std::string stderr_;
};

TEST_F(KvxttyProgramTest, VersionScriptAnswersTheCaller) {
  ASSERT_EQ(run(called("1 COM3 #$0\n3 #$1\n9 \"@@\" #$1\n2\n")), 0);
  ASSERT_EQ(packets_.size(), 1u) << stderr_;
  EXPECT_EQ(packets_[0].dwData, TerminalPacket::kResult);
  EXPECT_EQ(packets_[0].bytes, "512");
}

// A hidden run logs the box in words: the port, its device, the cause, and
// where the mapping is kept.
TEST_F(KvxttyProgramTest, APortThatDoesNotOpenIsNamedWithItsDeviceAndCause) {
  const std::string ini = config_ / "Zandrel/Suite/TARVOS.ini";
  // The path lies in the test's own folder and is never created, so COM4 has a mapping but no
  // device behind it.
  platform::profile::writeString(ini, "Ports", "COM4", dir_ / "gone");
  ASSERT_EQ(run(called("1 COM4\n9 \"@@\" \"reached\"\n")), 0);
  EXPECT_TRUE(packets_.empty()) << "the script ended at the port";
  EXPECT_NE(stderr_.find("The port COM4 (device " + (dir_ / "gone") +
                         ") cannot be opened:\nThe device does not exist."),
            std::string::npos)
      << stderr_;
  EXPECT_NE(stderr_.find("is kept in " + ini), std::string::npos) << stderr_;
}

TEST_F(KvxttyProgramTest, FetchedMemoryAndItsChecksumReachTheCaller) {
  sim_.with([](tools::kvxsim::SimController& s) {
    // Four binary bytes and " table" make 10 bytes, which fill a0000 to a0009 with both ends
    // included.
    s.monitor().flash().write(0xA0000, "\x01\x02\x03\x04 table");
    return 0;
  });
  ASSERT_EQ(run(called("1\n3\n8 \"@@\" a0000 a0009 #$2\n8 \"%dump.abs\" a0000 a0009\n2\n"
                       "10 S \"%dump.abs\" \"@@\"\n9 \"@@\" #$2\n")),
            0);
  // Three script lines name "@@" or send to it, one packet each: the records, the checksum of the
  // dumped file, and #$2, which is "0" after the fetch.
  ASSERT_EQ(packets_.size(), 3u) << stderr_;
  EXPECT_EQ(packets_[0].dwData, TerminalPacket::kRecords);
  std::uint8_t image[16] = {};
  std::size_t count = 0;
  const std::string first = packets_[0].bytes.substr(packets_[0].bytes.find('S'));
  EXPECT_EQ(DecodeSRecord(first.substr(0, first.find('\r')), image, sizeof image, count), 0xA0000);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(image), count), std::string("\x01\x02\x03\x04 table"));
  EXPECT_EQ(packets_[1].dwData, TerminalPacket::kChecksum);
  EXPECT_EQ(packets_[1].bytes.size(), 8u);
  EXPECT_EQ(packets_[2].bytes, "0");
}

TEST_F(KvxttyProgramTest, MonitorDumpWritesAFileOfTheControllersMemory) {
  sim_.with([](tools::kvxsim::SimController& s) {
    s.monitor().flash().write(0x10000, std::string(32, '\x5A'));
    return 0;
  });
  const std::string file = dir_ / "dump.abs";
  ASSERT_EQ(run({"/COM3", "/file:" + file, "/monitor:du", "/adr:10000", "/adr2:1001f", "/window:hide"}), 0);
  const std::string records = suite::testing::readBytes(file);
  std::uint32_t lowest = 0;
  std::uint32_t highest = 0;
  ASSERT_EQ(ScanSRecords(records, lowest, highest), 0) << records;
  EXPECT_EQ(lowest, 0x10000u);
  EXPECT_EQ(highest, 0x1001Fu);
  std::vector<std::uint8_t> image(32);
  EXPECT_EQ(FillImage(records, image, lowest, highest), 0);
  EXPECT_EQ(std::string(image.begin(), image.end()), std::string(32, '\x5A'));
}

TEST_F(KvxttyProgramTest, FailuresOfAHiddenRunAreLoggedNotShown) {
  // The second line lacks its closing quote. The run stops there, so the third line sends nothing,
  // yet the exit code is 0.
  ASSERT_EQ(run(called("13 \"x\" #$1\n9 \"@@ #$1\n9 \"@@\" \"never\"\n")), 0);
  EXPECT_TRUE(packets_.empty());
  EXPECT_NE(stderr_.find("KVX Terminal: SCRIPT Error (Err:7012)\n9 \"@@ #$1\n Error No : 1"),
            std::string::npos)
      << stderr_;
  std::vector<std::string> missing = called("");
  missing[2] = "/file:" + (dir_ / "missing.script");
  // Any code but -1 will do: the run must only end by itself, without waiting for someone to close
  // a box.
  EXPECT_NE(run(missing), -1);
  EXPECT_NE(stderr_.find("(Err:7000)"), std::string::npos) << stderr_;
  // Without /language:e_ the message comes in German, hence "Fehler" below instead of "Error".
  EXPECT_NE(run({"/COM3", "/window:hide"}), -1);
  EXPECT_NE(stderr_.find("SCRIPT Fehler (Err:7012)"), std::string::npos) << stderr_;
}

// Nobody saw the windows of a hidden run: their places, the tab stops and
// the language of the run are not the user's settings.
TEST_F(KvxttyProgramTest, AHiddenRunChangesNoSetting) {
  const std::string settings = config_ / "Zandrel/Suite/kvxtty.ini";
  const std::string before = "[Settings]\r\nWindowPos=0,1,-1,-1,-1,-1,10,10,300,200\r\nLanguage=0\r\n";
  suite::testing::writeBytes(settings, before);
  const std::vector<std::string> runs[] = {
      called("13 \"x\" #$1\n9 \"@@\" #$1\n"),  // answers the caller
      called("9 \"@@ #$1\n"),                  // a script error
      {"/COM3", "/window:hide"},               // no script at all
  };
  for (const auto& arguments : runs) {
    EXPECT_NE(run(arguments), -1) << stderr_;
    // Compared byte for byte, so even a rewrite that adds a key or changes a line end would fail.
    EXPECT_EQ(suite::testing::readBytes(settings), before) << arguments.back();
  }
}

TEST_F(KvxttyProgramTest, TracesReachTheViewerOnlyWhenItRuns) {
  // No viewer exists yet, and the run must still end normally. Its script sends nothing to the
  // caller, so the count of one packet at the end belongs to the second run.
  ASSERT_EQ(run(called("13 \"x\" #$1\n")), 0);
  std::vector<Packet> traces;
  CopyDataEndpoint viewer(kTraceViewerTitle, [&](const Packet& p) { traces.push_back(p); });
  ASSERT_EQ(run(called("13 \"x\" #$1\n9 \"@@\" #$1\n")), 0);
  ASSERT_GE(traces.size(), 5u);
  EXPECT_EQ(traces[0].bytes, "KVXTTY CommandLineBegin:\r\n");
  EXPECT_EQ(traces[1].bytes, "/COM3");
  bool line = false;
  bool copy = false;
  for (const Packet& p : traces) {
    // The script line and the copy of the result are searched among all traces, since only the
    // first two are checked by their place.
    line = line || (p.dwData == TerminalPacket::kTraceScript && p.bytes == "13 \"x\" #$1");
    copy = copy || (p.dwData == TerminalPacket::kResult && p.bytes == "x");
  }
  EXPECT_TRUE(line);
  EXPECT_TRUE(copy);
  EXPECT_EQ(packets_.size(), 1u);
}

}  // namespace
}  // namespace kvxtty
