// The Profibus transport against the stand-in master library of the
// program folder: the command blocks byte by byte, the start-up steps of
// both master classes, what makes Open fail, the class-1 poll and the
// reports while open.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "link/core/CProfibusWnd.h"
#include "link/core/HeadlessLinkUi.h"
#include "link/core/LinkConstants.h"
#include "link/core/ProfibusBlocks.h"
#include "link/core/ProfibusConstants.h"
#include "link/core/tests/support/LinkFixture.h"
#include "platform/dynlib/Library.h"
#include "platform/msg/ManualClock.h"
#include "platform/profibus/DpMaster.h"
#include "platform/profile/Profile.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/testing/TempFolder.h"

namespace ctrllink::testing {
namespace {

namespace pb = platform::profibus;

std::string profiIni(int masterClass, const std::string& library) {
  return "[STATION]\r\nAdresse=2\r\nKlasse=" + std::to_string(masterClass) + "\r\nIfakDll=" + library +
         "\r\n[12 "
         "Mbit/s]\r\nKennBdr=9\r\nTslotInit=1000\r\nMinTsdr=11\r\nMaxTsdr=800\r\nTqui=9\r\nTset=16\r\n"
         "Ttr=70000\r\nGap=10\r\nHsa=126\r\nMaxRetryLimit=4\r\nBpFlag=0\r\nMinSlaveInterval=1\r\n"
         "PollTimeout=10\r\nDataControlTime=120\r\n"
         "[SlavePara]\r\nS1Flag=0x80\r\nSlaveTyp=0x0\r\nStationStatus=0x88\r\nWDFact1=0x2\r\nMinTsdr=0xb\r\n"
         "IdentNumber=0x4b32\r\nGroupIdent=0x0\r\nUserPrmData=0x0,0x1\r\nCfgData=0xf1\r\n"
         "AddTab=0x2,0x0\r\nSlaveUserData=0x0\r\n";
}

// A unit {0x10, station 2, length, data}.
std::vector<std::uint8_t> unit(const std::string& data) {
  // A unit has room for 240 bytes after its three header bytes; longer data would be copied past
  // the end of the vector.
  std::vector<std::uint8_t> u(kProfibusUnitBytes, 0);
  u[0] = 0x10;
  u[1] = 2;
  u[2] = static_cast<std::uint8_t>(data.size());
  std::copy(data.begin(), data.end(), u.begin() + 3);
  return u;
}

class ProfibusTest : public ::testing::Test {
 protected:
  ProfibusTest() {
    ensureCoreApp();
    // Set before the library is opened, because libraries are looked up by bare name in this
    // folder.
    platform::setProgramFolder(SUITE_PROG_DIR);
    platform::profile::clearCache();
    EXPECT_EQ(standIn_.open("ifakdp.dll"), platform::dynlib::Error::None);
    fault_ = standIn_.function<pb::DpTestFaultFn>(pb::kDpTestFaultName);
    // Fault settings live in the loaded library and not in the fixture, so those of an earlier
    // test have to be dropped.
    fault("clear");
  }
  ~ProfibusTest() override {
    // Done by hand because target_ is declared after transport_ and would be destroyed first; this
    // way the transport goes while its target window and the program folder still exist.
    transport_.reset();
    platform::setProgramFolder("");
  }
  // A line the library does not accept is recorded as a failure, but the assertion leaves only
  // this function and the caller runs on.
  void fault(const char* line) { ASSERT_EQ(fault_(line), 1) << line; }

  // Replaces the transport of an earlier call, so a reference returned before is no longer valid.
  // The profile cache is cleared after the file is written; otherwise a second call in the same
  // test could still see the values of the first.
  CProfibusWnd& make(int masterClass, const std::string& library = "ifakdp.dll",
                     const std::string& baud = "12 Mbit/s") {
    dir_.put("profi.ini", profiIni(masterClass, library));
    platform::profile::clearCache();
    transport_ = std::make_unique<CProfibusWnd>(ui_, &clock_);
    LinkConnection c;
    c.Set(LinkType::kProfibus, dir_ / "selvar.dll", platform::msg::Hwnd::Null, 1, "", "", "", "", "", "",
          baud);
    transport_->ApplyConnection(c);
    // Prints the code in decimal and the value in hexadecimal, so the expected texts can be
    // matched to the fault lines: "refuse 33" shows as 113:33 and "refusestart 21" as 113:30021.
    transport_->SetErrorText([](std::uint32_t code, std::uint32_t value) {
      char text[32];
      std::snprintf(text, sizeof text, "%u:%X", static_cast<unsigned>(code), static_cast<unsigned>(value));
      return std::string(text);
    });
    return *transport_;
  }
  // Handles messages until the recorder holds `count` data messages (two seconds at most).
  std::vector<Received> data(std::size_t count) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // Counts all data messages since the test began, not just new ones, so callers pass a running
    // total. After a timeout the list is simply shorter, and callers must check its size before
    // they index it.
    while (target_.only(WM_PROFIBUS_DATA).size() < count && std::chrono::steady_clock::now() < until)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return target_.only(WM_PROFIBUS_DATA);
  }

  platform::msg::ManualClock clock_{0};
  HeadlessLinkUi ui_;
  suite::testing::TempFolder dir_{"profibus"};
  platform::dynlib::Library standIn_;
  pb::DpTestFaultFn fault_ = nullptr;
  std::unique_ptr<CProfibusWnd> transport_;
  Recorder target_{&clock_};
};

TEST(ProfibusBlocks, EachBlockCarriesWhatTheMasterExpects) {
  ProfiSettings s;
  s.s1Flag = 0x80;
  s.slaveType = 0x05;
  s.stationStatus = 0x88;
  s.wdFact1 = 0x02;
  s.minTsdr = 0x0B;
  s.identNumber = 0x4B32;
  s.groupIdent = 0x01;
  s.userPrmData = {0xA0, 0xA1};
  s.cfgData = {0xF1};
  s.addTab = {0x07, 0x00};
  s.slaveUserData = {0x55};
  // Four bytes are enough here: the block takes the record as given, and the full one is checked
  // in the tests of profi.ini.
  s.busParameters = {0, 0x42, 2, 9};
  std::vector<std::uint8_t> unitBytes = unit("abc");
  struct Case {
    const char* name;
    ProfibusBlock block;
    std::vector<std::pair<std::size_t, std::vector<std::uint8_t>>> expected;  // offset, bytes
  };
  // In the slave block each part from offset 24 on starts with a two-byte length that counts
  // itself. The first has 2 + 9 bytes, hence 11, and ends where offset 35 begins; the next three
  // hold 1, 2 and 1 bytes of cfgData, addTab and slaveUserData, hence 3, 4 and 3.
  const Case cases[] = {
      {"bus parameters", BusParameterBlock(s.busParameters), {{0, {0x24}}, {7, {0x42, 0, 0x42, 2, 9}}}},
      {"mode", ModeBlock(0xC0), {{0, {0x27}}, {3, {0xC0}}}},
      {"slave parameters",
       SlaveParameterBlock(s),
       {{0, {0x25}},
        {3, {0x07}},
        {10, {0x80, 0x05}},
        {24, {0x00, 11, 0x88, 0x02, 0x02, 0x0B, 0x4B, 0x32, 0x01, 0xA0, 0xA1}},
        {35, {0x00, 3, 0xF1, 0x00, 4, 0x07, 0x00, 0x00, 3, 0x55}}}},
      {"start",
       StartBlock(7),
       {{0, {0x3D, 1, 0, 7}}, {12, {0x57}}, {16, {0x27, 16, 0x01}}, {24, {0, 2, 0, 2}}}},
      {"stop", StopBlock(), {{0, {0x3D, 1}}, {12, {0x58, 0, 0x21}}}},
      {"data unit", UnitBlock(unitBytes.data()), {{0, {0x3D, 1}}, {12, {0x5F, 0x10, 2, 3, 'a', 'b', 'c'}}}},
      {"answer request", UnitBlock(unit("").data()), {{0, {0x3D, 1}}, {12, {0x5E, 0x10, 2, 0xF0}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProfibusBlock expected{};
    // Lays the named bytes over a block of zeros, so a stray byte anywhere else fails the
    // comparison too.
    for (const auto& [at, bytes] : c.expected) std::copy(bytes.begin(), bytes.end(), expected.begin() + at);
    EXPECT_EQ(c.block, expected);  // every byte not named is 0
  }
}

TEST_F(ProfibusTest, StartUpStepsOfEachMasterClassAndTheShutDown) {
  struct Case {
    int masterClass;
    std::vector<std::string> texts;
    std::uint8_t mode;
  };
  // Both classes share the first three texts. Class 1 then goes through three more steps and ends
  // in mode 0xC0, class 2 through one more and ends in 0x40.
  const Case cases[] = {
      {1, {"<10017>", "<10049>", "<10050>", "<10051>", "<10052>", "<10053>"}, 0xC0},
      {2, {"<10017>", "<10049>", "<10050>", "<10054>"}, 0x40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.masterClass);
    // ui_ outlives the transport that make() replaces, so the texts of the previous class would
    // still be in the list.
    ui_.masterTexts.clear();
    CProfibusWnd& t = make(c.masterClass);
    ASSERT_EQ(t.Open(target_.hwnd(), platform::msg::Hwnd::Null), 0);
    EXPECT_EQ(t.Open(target_.hwnd(), platform::msg::Hwnd::Null), TransportOpen::kAlreadyOpen);
    // Compared after the second Open, which also shows that the refused call ran no start-up step.
    EXPECT_EQ(ui_.masterTexts, c.texts);
    EXPECT_EQ(t.MasterMode(), c.mode);
    EXPECT_EQ(t.Close(), 1);
    EXPECT_EQ(ui_.masterTexts.back(), "<10048>");
    EXPECT_TRUE(ui_.messages.empty());
  }
}

TEST_F(ProfibusTest, WhatMakesOpenFail) {
  struct Case {
    const char* name;
    std::string library;
    std::string baud;
    const char* fault;
    int result;
    std::string message;
  };
  // The result tells how far Open got: 99 for the profile, 98 for finding the library, 97 for its
  // functions, 96 for the start-up itself. Only the last leaves a failure text. The indication A8
  // appears there as decimal 168, as that text does not go through the formatter set in make().
  const Case cases[] = {
      {"no section for the baud-rate text", "ifakdp.dll", "1.5 Mbit/s", nullptr, 99, ""},
      {"a library outside the program folder", "../prog/ifakdp.dll", "12 Mbit/s", nullptr, 98, ""},
      {"a library that is not installed", "nosuch.dll", "12 Mbit/s", nullptr, 98, ""},
      {"a library without the master functions", "selvar.dll", "12 Mbit/s", nullptr, 97, ""},
      {"the master refuses a step", "ifakdp.dll", "12 Mbit/s", "refuse 33", 96, "<10047> 113:33"},
      {"an error indication during the start-up", "ifakdp.dll", "12 Mbit/s", "indicatenext A8", 96,
       "<10047> Error Profibus Ind: 168"},
      {"the slave refuses the start", "ifakdp.dll", "12 Mbit/s", "refusestart 21", 96, "<10047> 113:30021"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_.messages.clear();
    // Faults add up in the library, so the one from the previous case is dropped before the next
    // is set.
    fault("clear");
    if (c.fault) fault(c.fault);
    CProfibusWnd& t = make(2, c.library, c.baud);
    EXPECT_EQ(t.Open(target_.hwnd(), platform::msg::Hwnd::Null), c.result);
    EXPECT_FALSE(t.IsOpen());
    EXPECT_EQ(t.OpenFailureText(ui_), c.message);
    // Open shows no message of its own; the reason waits in OpenFailureText for the caller to
    // show.
    EXPECT_TRUE(ui_.messages.empty());
  }
  // After a failed start-up the master comes up again.
  fault("clear");
  EXPECT_EQ(make(2).Open(target_.hwnd(), platform::msg::Hwnd::Null), 0);
}

// The step timer moves a step without report on once; a step that then
// still gets none ends the start-up instead of waiting for ever.
TEST_F(ProfibusTest, AReportThatNeverComesEndsTheStartUpAfterTheTimersOneMove) {
  fault("noreport 2");
  // Called again and again while Open waits. Nothing else moves clock_, so without this the step
  // timer would never expire and Open would not return.
  ui_.whileMasterDialog = [this] { clock_.advance(100); };
  CProfibusWnd& t = make(2);
  EXPECT_EQ(t.Open(target_.hwnd(), platform::msg::Hwnd::Null), TransportOpen::kStartUpFailed);
  // The last text of a class 2 start-up, <10054>, is missing: the start-up ended in the step
  // before it.
  EXPECT_EQ(ui_.masterTexts, (std::vector<std::string>{"<10017>", "<10049>", "<10050>"}));
  EXPECT_EQ(t.OpenFailureText(ui_), "<10047> <10020>");
  // The clock began at 0 and moves 100 ms per call, so the start-up waited through at least 100
  // calls before it gave up.
  EXPECT_GE(clock_.nowMs(), 10000);
}

// A board that reports each step 1.5 s after it was sent, slower than the
// step timer: the timer moves the CLEAR step on, its report comes during the
// OPERATE step and is no answer to it, and the refused OPERATE that follows
// fails the start-up. Without the refusal the master comes up in OPERATE.
TEST_F(ProfibusTest, AMasterSlowerThanTheStepTimerIsJudgedByTheReportOfEachStep) {
  struct Case {
    const char* name;
    bool refuseOperate;
    int result;
    std::string message;
  };
  const Case cases[] = {
      {"OPERATE refused", true, TransportOpen::kStartUpFailed, "<10047> 113:21"},
      {"OPERATE taken", false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fault("clear");
    // From here on the library keeps its reports back, and each "release" lets one of them go.
    fault("hold");
    ui_.masterTexts.clear();
    // The clock is not set back between the cases, so times are measured from here.
    const std::int64_t start = clock_.nowMs();
    int released = 0;
    bool armed = false;
    ui_.whileMasterDialog = [&] {
      const std::int64_t now = clock_.nowMs() - start;
      // The CLEAR step was sent at 4.5 s: its successor is refused.
      if (c.refuseOperate && !armed && now > 4500) {
        fault("refuse 21");
        armed = true;
      }
      // Releases fall at 1500, 3000, 4500, 6000 and 7500 ms after the start, one for each of the
      // five steps.
      if (released < 5 && now >= 1500 * (released + 1)) {
        const std::size_t texts = ui_.masterTexts.size();
        fault("release");
        ++released;
        // A report that moves the start-up on is taken before time goes on.
        if (released <= 3) {
          // Waits in real time for the next step's text. The fourth and fifth reports bring no new
          // text, so waiting for one would only use up the two seconds.
          const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
          while (ui_.masterTexts.size() == texts && std::chrono::steady_clock::now() < until)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        // No time passes in a call that released a report, so the step timer cannot overtake it.
        return;
      }
      // After the fifth release the clock stands still, so no timer can end the start-up while the
      // last report is on its way.
      if (released < 5) clock_.advance(100);
    };
    CProfibusWnd& t = make(1);
    EXPECT_EQ(t.Open(target_.hwnd(), platform::msg::Hwnd::Null), c.result);
    // The same six texts in both cases: OPERATE is reached either way, and a refusal shows only in
    // the result and the failure text.
    EXPECT_EQ(ui_.masterTexts,
              (std::vector<std::string>{"<10017>", "<10049>", "<10050>", "<10051>", "<10052>", "<10053>"}));
    EXPECT_EQ(t.OpenFailureText(ui_), c.message);
    if (c.result == 0) {
      EXPECT_EQ(t.MasterMode(), 0xC0);
    }
    // The callback refers to locals of this loop pass and must not outlive them.
    ui_.whileMasterDialog = {};
    // Lifted before Close, so that neither the hold nor the refusal reaches the shut-down.
    fault("clear");
    t.Close();
  }
}

TEST_F(ProfibusTest, ReportsWhileOpen) {
  CProfibusWnd& t = make(2);
  ASSERT_EQ(t.Open(target_.hwnd(), platform::msg::Hwnd::Null), 0);
  // An answer longer than a unit carries is cut to 240 bytes.
  fault("longanswer");
  std::vector<std::uint8_t> stream = unit("hello");
  const std::vector<std::uint8_t> request = unit("");
  stream.insert(stream.end(), request.begin(), request.end());
  // Two units in one call: the data first, then the request that fetches the answer to it.
  ASSERT_EQ(t.Write(stream.data(), static_cast<std::uint32_t>(stream.size())), 0);
  ASSERT_EQ(data(1).size(), 1u);
  const Received units = target_.only(WM_PROFIBUS_DATA)[0];
  EXPECT_EQ(units.lParam, 1);
  std::vector<std::uint8_t> taken;
  ASSERT_TRUE(t.TakeReceived(units.wParam, taken));
  ASSERT_EQ(taken.size(), kProfibusUnitBytes);
  EXPECT_EQ(std::vector<std::uint8_t>(taken.begin(), taken.begin() + 8),
            (std::vector<std::uint8_t>{0x10, 2, 240, 'h', 'e', 'l', 'l', 'o'}));
  // The last of the 243 bytes is still answer data, so the cut answer fills the unit to its end.
  EXPECT_EQ(taken.back(), 'L');

  // A refused answer and an error indication are error reports of their class.
  for (const auto& [line, errorClass] : {std::pair{"negative 12", ProfibusDataError::kNegativeAnswer},
                                         std::pair{"", ProfibusDataError::kIndication1}}) {
    // The messages of earlier passes stay in target_, so the new report is the one after this
    // count.
    const std::size_t before = target_.only(WM_PROFIBUS_DATA).size();
    if (*line) {
      fault(line);
      ASSERT_EQ(t.Write(request.data(), kProfibusUnitBytes), 0);
    } else {
      // Comes without any Write: the master can report an error on its own while the transport is
      // open.
      fault("indication A8");
    }
    ASSERT_EQ(data(before + 1).size(), before + 1);
    // lParam 0 marks an error report and 1 received data; the class of the error has to be fetched
    // with TakeStatus.
    EXPECT_EQ(target_.only(WM_PROFIBUS_DATA).back().lParam, 0);
    EXPECT_EQ(t.TakeStatus(units.wParam), errorClass);
  }

  // Whole units only: a short remainder sends nothing.
  EXPECT_EQ(t.Write(stream.data(), kProfibusUnitBytes + 10), kProfibusWriteFailed);
  fault("stoperror 12");
  t.Close();
  // Unlike a failed Open, an error while closing is shown by the transport itself.
  EXPECT_EQ(ui_.messages, std::vector<std::string>{"<10055> 113:40012"});
  EXPECT_FALSE(t.TakeReceived(units.wParam, taken));  // the session is over
  EXPECT_EQ(t.Write(stream.data(), kProfibusUnitBytes), kProfibusWriteNotOpen);
}

TEST_F(ProfibusTest, ClassOneAnswersArePolledAndGivenUpAfterAHundredPolls) {
  CProfibusWnd& t = make(1);
  ASSERT_EQ(t.Open(target_.hwnd(), platform::msg::Hwnd::Null), 0);
  const std::vector<std::uint8_t> frame = unit("\x07\x08");
  ASSERT_EQ(t.Write(frame.data(), kProfibusUnitBytes), 0);
  // The first answer is still outstanding, and a second frame is refused, not queued.
  EXPECT_EQ(t.Write(frame.data(), kProfibusUnitBytes), kProfibusWriteFailed);  // one answer at a time
  clock_.advance(kProfibusPollIntervalMs);
  pump();
  ASSERT_EQ(target_.only(WM_PROFIBUS_DATA).size(), 1u);
  const Received answer = target_.only(WM_PROFIBUS_DATA)[0];
  EXPECT_EQ(answer.lParam, 1);
  std::vector<std::uint8_t> taken;
  ASSERT_TRUE(t.TakeReceived(answer.wParam, taken));
  // Two bytes were sent, yet the answer has length 8: the 7 and 8 come back followed by six zeros,
  // 11 bytes with the header.
  EXPECT_EQ(std::vector<std::uint8_t>(taken.begin(), taken.begin() + 11),
            (std::vector<std::uint8_t>{0x10, 2, 8, 7, 8, 0, 0, 0, 0, 0, 0}));

  const std::vector<std::uint8_t> bad = unit("abc");  // length 3: no frame for it
  EXPECT_EQ(t.Write(bad.data(), kProfibusUnitBytes), kProfibusWriteFailed);
  // Set only after the first answer was taken, so that just the next frame stays unanswered.
  fault("silence");
  ASSERT_EQ(t.Write(frame.data(), kProfibusUnitBytes), 0);
  clock_.advance(kProfibusPollIntervalMs * (kProfibusPollLimit - 1));
  pump();
  // The one message is still the answer from before; one poll short of the limit nothing has been
  // reported.
  EXPECT_EQ(target_.only(WM_PROFIBUS_DATA).size(), 1u);
  clock_.advance(kProfibusPollIntervalMs);
  pump();
  ASSERT_EQ(target_.only(WM_PROFIBUS_DATA).size(), 2u);
  EXPECT_EQ(target_.only(WM_PROFIBUS_DATA)[1].lParam, 0);
  EXPECT_EQ(t.TakeStatus(answer.wParam), ProfibusDataError::kAnswerTimedOut);
  // Giving up also frees the place for the next frame; otherwise this call would be refused like
  // the second one above.
  EXPECT_EQ(t.Write(frame.data(), kProfibusUnitBytes), 0);  // the next may go
}

}  // namespace
}  // namespace ctrllink::testing
