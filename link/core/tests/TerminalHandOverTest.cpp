// Bus tables through the terminal program when the interface library has no
// bus-table exports: the questions and checks before anything is queued,
// and the port's hand-over to a stand-in terminal program that acts out its
// script (S-records, result texts, silence, a packet from a grandchild).

#include <QElapsedTimer>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "link/core/CBusTableFallback.h"
#include "link/core/CKvxTty.h"
#include "link/core/CTerminalHandOver.h"
#include "link/core/LinkConstants.h"
#include "link/core/tests/support/LinkFixture.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/progdir/UserIni.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "records/BusTabelle.h"
#include "tools/kvxsim/SimOnPty.h"

namespace ctrllink::testing {
namespace {

using suite::testing::readBytes;
using suite::testing::TempFolder;
using suite::testing::writeBytes;

constexpr std::uint32_t kHandOverDone = 0x7A0;
constexpr const char* kRecords = "S2080A000001020304E3\r\nS2060A0004AABB86\r\n";

// A program folder with the stand-in as "kvxtty", a controller folder for
// the scripts, and a runtime folder of the test's own for the packets.
class TerminalFixture : public LinkFixture {
 protected:
  TerminalFixture() {
    ::setenv("XDG_RUNTIME_DIR", (root_ / "run").c_str(), 1);
    std::filesystem::create_directories(root_ / "run");
    std::filesystem::create_directories(root_ / "prog");
    std::filesystem::create_directories(root_ / "ctrl");
    link_->BusTableFallback().SetControllerFolderLocator([this] { return root_ / "ctrl"; });
  }
  ~TerminalFixture() override { platform::setProgramFolder(""); }

  void installTerminal() {
    std::filesystem::copy_file(std::string(SUITE_TEST_BIN_DIR) + "/terminal_standin", root_ / "prog/kvxtty");
  }
  // Connects with the older library (no bus-table exports) from the build's
  // program folder, then serves programs from the test's own.
  void connectOld() {
    ASSERT_EQ(connect(1, "selvar_alt.dll"), 0);
    platform::setProgramFolder(root_ / "prog");
  }
  void script(const char* name, const std::string& lines) {
    writeBytes(root_ / ("ctrl/" + std::string(name)), lines);
  }

  // Runs until the completion message came (the stand-in runs in real time,
  // the link's timers on the manual clock, moved by `advanceMs` each round).
  bool waitDone(std::int64_t advanceMs = 0, int timeoutMs = 5000) {
    QElapsedTimer t;
    t.start();
    while (window_.only(kHandOverDone).empty()) {
      if (t.elapsed() > timeoutMs) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      if (advanceMs > 0) clock_.advance(advanceMs);
    }
    return true;
  }
  std::uintptr_t code() const { return window_.only(kHandOverDone).front().wParam; }
  int fetch() { return link_->BustabelleHolen(window_.hwnd(), kHandOverDone, buffer_, sizeof buffer_, 0); }

  TempFolder root_{"terminal"};
  Recorder window_{&clock_};
  std::uint8_t buffer_[8] = {9, 9, 9, 9, 9, 9, 9, 9};
};

TEST_F(TerminalFixture, ChecksBeforeQueuingGiveTheirCodes) {
  connectOld();
  script("BustabelleSenden.script", "result 0\n");
  const std::uint8_t table[4] = {};
  ui_.answerYes = false;
  EXPECT_EQ(fetch(), LinkResult::kWarningDeclined);
  ASSERT_EQ(ui_.questions.size(), 1u);
  EXPECT_EQ(ui_.questions[0], "<10016>");
  EXPECT_EQ(link_->BustabelleSenden(window_.hwnd(), kHandOverDone, table, 4, 0, 0),
            LinkResult::kWarningDeclined);
  EXPECT_EQ(ui_.questions.back(), "<10015>");
  ui_.answerYes = true;
  EXPECT_EQ(fetch(), LinkResult::kTerminalMissing);
  installTerminal();
  EXPECT_EQ(fetch(), LinkResult::kBusFetchScriptMissing) << "the script is asked after Yes";
  std::filesystem::remove(root_ / "ctrl/BustabelleSenden.script");
  EXPECT_EQ(link_->BustabelleSenden(window_.hwnd(), kHandOverDone, table, 4, 0, 0),
            LinkResult::kBusSendScriptMissing);
  link_->SetAskBeforeWarnings(0);
  const std::size_t asked = ui_.questions.size();
  EXPECT_EQ(fetch(), LinkResult::kBusFetchScriptMissing);
  EXPECT_EQ(ui_.questions.size(), asked) << "no question while the ask flag is off";
  EXPECT_EQ(link_->QueuedCount(), 0u);
}

// Each script ends the fetch with its code; the caller's buffer takes the
// S-records only on success.
TEST_F(TerminalFixture, ScriptOutcomesEndTheRequestWithTheirCodes) {
  installTerminal();
  writeBytes(root_ / "ctrl/table.s28", kRecords);
  writeBytes(root_ / "ctrl/damaged.s28", "S2080A000001020304E4\r\n");
  struct Case {
    const char* name;
    const char* script;
    std::uintptr_t code;
    bool filled;
    std::int64_t advanceMs;
  } cases[] = {
      {"records then 0", "records table.s28\nresult 0\n", 0, true, 0},
      {"0 without records", "result 0\n", 0, false, 0},
      {"records then 5", "records table.s28\nresult 5\n", 5, false, 0},
      {"damaged records", "records damaged.s28\nresult 0\n", LinkResult::kTerminalRecordsBad, false, 0},
      {"a title asking for records is no result", "result 0 KVX Terminal\n", LinkResult::kTerminalNoResult,
       false, 0},
      {"silence", "silent\n", LinkResult::kTerminalSilent, false, 10000},
      {"early exit", "exit 0\n", LinkResult::kTerminalSilent, false, 10000},
      {"a grandchild's packet is not heard", "grandchild 0\nsilent\n", LinkResult::kTerminalSilent, false,
       10000},
  };
  for (const Case& c : cases) {
    window_.messages.clear();
    std::memset(buffer_, 9, sizeof buffer_);
    connectOld();
    transport_->attempts = 1;  // one hand-over per case, no retry of a failed one
    script("BustabelleHolen.script", c.script);
    ASSERT_EQ(fetch(), 0) << c.name;
    clock_.advance(100);
    ASSERT_TRUE(waitDone(c.advanceMs)) << c.name;
    EXPECT_EQ(code(), c.code) << c.name;
    const std::uint8_t filled[8] = {1, 2, 3, 4, 0xAA, 0xBB, 9, 9};
    const std::uint8_t untouched[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(std::memcmp(buffer_, c.filled ? filled : untouched, 8), 0) << c.name;
    EXPECT_TRUE(transport_->isOpen) << c.name << ": the port is back";
    EXPECT_FALSE(link_->TerminalHandOver().IsLent()) << c.name;
    link_->Disconnect();
    platform::setProgramFolder(SUITE_PROG_DIR);
  }
}

// A program that sent its result and ends by itself (saving its settings)
// is not cut off on the way.
TEST_F(TerminalFixture, AProgramEndingAfterItsResultIsLetEnd) {
  installTerminal();
  connectOld();
  script("BustabelleHolen.script", "result 0\nlinger 300 settings.ini\n");
  ASSERT_EQ(fetch(), 0);
  clock_.advance(100);
  ASSERT_TRUE(waitDone());
  EXPECT_EQ(code(), 0u);
  EXPECT_EQ(readBytes(root_ / "ctrl/settings.ini"), "saved\n");
  EXPECT_FALSE(link_->TerminalHandOver().IsLent());
}

TEST_F(TerminalFixture, CommandLineNamesPortLanguageScriptAndHandle) {
  installTerminal();
  link_->SetLanguagePrefix("e_");
  connectOld();
  script("BustabelleHolen.script", "args args.txt\nresult 0\n");
  ASSERT_EQ(fetch(), 0);
  clock_.advance(100);
  ASSERT_TRUE(waitDone());
  EXPECT_EQ(code(), 0u);
  const std::string args = readBytes(root_ / "ctrl/args.txt");
  EXPECT_EQ(
      args.substr(0, args.find("/handle:")),
      "/COM1\n/language:e_\n/file:" + root_ / "ctrl/BustabelleHolen.script" + "\n/script\n/window:hide\n");
  EXPECT_NE(args.find("\n/kvxadresse:0\n"), std::string::npos);
}

// A packet that comes after its request ended reaches nothing; the next
// request after a hand-over gets the first-request attempts again.
TEST_F(TerminalFixture, LatePacketsAreIgnoredAndTheNextRequestIsRetried) {
  installTerminal();
  connectOld();
  script("BustabelleSenden.script", "result 0\n");
  const std::uint8_t table[4] = {};
  ASSERT_EQ(link_->BustabelleSenden(window_.hwnd(), kHandOverDone, table, 4, 0, 0), 0);
  clock_.advance(100);
  ASSERT_TRUE(waitDone());
  EXPECT_EQ(code(), 0u);
  link_->TerminalHandOver().OnCopyData({kTerminalResultPacket, "5", 0});
  pump();
  EXPECT_EQ(window_.only(kHandOverDone).size(), 1u);

  fakeLog().clear();
  link_->QueueRequest(fakeRequest('A', 7, iflib::ProtoKind::kOneShot, window_.hwnd(), kHandOverDone + 1));
  clock_.advance(100);
  for (int i = 0; i < 3; ++i) clock_.advance(50);
  pump();
  EXPECT_EQ(fakeLog(), "AAA");
}

TEST_F(TerminalFixture, PortThatStaysBusyEndsWithItsCodeAfterTenAttempts) {
  installTerminal();
  connectOld();
  script("BustabelleHolen.script", "result 0\n");
  ASSERT_EQ(fetch(), 0);
  transport_->attempts = 1;    // no retry of the whole hand-over
  transport_->openResult = 2;  // the port does not open again
  clock_.advance(100);
  ASSERT_GT(link_->TerminalHandOver().ProgramId(), 0);
  // The stand-in answers; the program is ended and the first reopen fails.
  QElapsedTimer t;
  t.start();
  while (link_->TerminalHandOver().ProgramId() > 0 && t.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  pump();
  EXPECT_TRUE(link_->TerminalHandOver().IsLent());
  clock_.advance(300 * 8);
  pump();
  EXPECT_TRUE(window_.only(kHandOverDone).empty()) << "nine attempts so far";
  clock_.advance(300);
  pump();
  ASSERT_EQ(window_.only(kHandOverDone).size(), 1u);
  EXPECT_EQ(code(), 2u) << "the transport's open code";
  EXPECT_FALSE(link_->TerminalHandOver().IsLent());
}

// The older library over a pseudo-terminal to the simulator: the stand-in
// can open the port only because the link lent it, and its S-records fill
// the caller's table.
TEST(TerminalEndToEnd, FetchThroughTheLentPort) {
  ensureCoreApp();
  TempFolder root("terminal-pty");
  ::setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
  std::filesystem::create_directories(root / "run");
  std::filesystem::create_directories(root / "prog");
  tools::kvxsim::SimOnPty sim;
  writeBytes(root / "config/Zandrel/Suite/TARVOS.ini", "[Ports]\r\nCOM1=" + sim.device() + "\r\n");
  std::filesystem::copy_file(std::string(SUITE_TEST_BIN_DIR) + "/terminal_standin", root / "prog/kvxtty");
  writeBytes(root / "ctrl/table.s28", kRecords);
  writeBytes(root / "ctrl/BustabelleHolen.script", "port\nrecords table.s28\nresult 0\n");

  platform::msg::ManualClock clock(0);
  HeadlessLinkUi ui;
  Recorder window(&clock);
  platform::setProgramFolder(SUITE_PROG_DIR);
  CReceiverProtoWnd link(&ui, &clock);
  link.SetTransportFactory([&](const LinkConnection& c) {
    auto tty = std::make_unique<CKvxTty>();
    tty->ApplyConnection(c);
    tty->SetMainIni(root / "config/Zandrel/Suite/TARVOS.ini");
    return tty;
  });
  link.BusTableFallback().SetControllerFolderLocator([&] { return root / "ctrl"; });
  LinkConnection c;
  c.Set(LinkType::kSerial, "selvar_alt.dll", platform::msg::Hwnd::Null, 0, "1", "9600", "8", "e", "1", "0",
        "");
  ASSERT_EQ(link.Connect(c), 0);
  platform::setProgramFolder(root / "prog");
  std::vector<std::uint8_t> table(fieldbus::kBusTableBytes, 9);
  ASSERT_EQ(link.BustabelleHolen(window.hwnd(), kHandOverDone, table.data(),
                                 static_cast<std::uint32_t>(table.size()), 0),
            0);
  clock.advance(100);
  QElapsedTimer t;
  t.start();
  while (window.only(kHandOverDone).empty() && t.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  ASSERT_EQ(window.only(kHandOverDone).size(), 1u);
  EXPECT_EQ(window.only(kHandOverDone)[0].wParam, 0u) << "98 would say the port was not lent";
  EXPECT_EQ(table[0], 1);
  EXPECT_EQ(table[5], 0xBB);
  EXPECT_EQ(table[6], 9);
  link.Disconnect();
  platform::setProgramFolder("");
}

}  // namespace
}  // namespace ctrllink::testing
