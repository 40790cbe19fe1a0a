// The stand-in master takes commands only in a sound order and with sound
// contents; everything else earns a negative report.

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/profibus/StandInMaster.h"

namespace platform::profibus {
namespace {

// Takes everything, echoes data.
class EchoSlave : public DpSlave {
 public:
  std::uint8_t Station() const override { return 5; }
  std::uint8_t Parametrise(const std::vector<std::uint8_t>&, const std::vector<std::uint8_t>&) override {
    return 0;
  }
  DpAnswer Start() override { return {DpAnswer::Kind::Data, 0, {}}; }
  // Keeps the unit for a later Read and answers with no data of its own, so the echo shows up only
  // once a read request follows.
  DpAnswer Data(const std::vector<std::uint8_t>& d) override {
    last = d;
    return {DpAnswer::Kind::Data, 0, {}};
  }
  DpAnswer Read() override { return {DpAnswer::Kind::Data, 0, last}; }
  // Hands the output frame straight back as the input and leaves last alone, so cyclic data and
  // the units of Data and Read do not mix.
  DpAnswer Parameter(const std::vector<std::uint8_t>& f) override { return {DpAnswer::Kind::Data, 0, f}; }
  void Reset() override { last.clear(); }
  bool Fault(const std::string&) override { return false; }
  std::vector<std::uint8_t> last;
};

using Block = StandInMaster::Block;

// The defaults give a record the master accepts. A refusal case overrides one argument and so
// spoils a single byte.
Block busParameters(std::uint8_t mark = kBusRecordMark, std::uint8_t baud = 9) {
  Block b(kBlockBytes, 0);
  b[0] = DpCommand::kBusParameters;
  b[DpOffset::kBusRecord + 1] = mark;
  b[DpOffset::kBusRecord + 3] = baud;
  return b;
}
Block mode(std::uint8_t m) {
  Block b(kBlockBytes, 0);
  b[0] = DpCommand::kMode;
  b[DpOffset::kMode] = m;
  return b;
}
Block slaveParameters(std::uint8_t telegramLength = 7) {
  Block b(kBlockBytes, 0);
  b[0] = DpCommand::kSlaveParameters;
  b[DpOffset::kStation] = 5;
  std::size_t at = DpOffset::kSlaveLists;
  // Four lists lie back to back, each led by two length bytes that count themselves; only the
  // second of the two is set, the first stays 0. With telegramLength 7 the lengths are 9, 3, 2 and
  // 2, written at 1, 10, 13 and 15 from kSlaveLists. Leaving out the + 2 would put the later
  // lengths in the wrong place.
  for (const std::size_t n : {std::size_t{telegramLength}, std::size_t{1}, std::size_t{0}, std::size_t{0}}) {
    b[at + 1] = static_cast<std::uint8_t>(n + 2);
    at += n + 2;
  }
  return b;
}
// Sets the length byte only; the data bytes stay 0 until the caller fills them. A length of 241
// still fits the byte, which lets a test go past the limit.
Block service(std::uint8_t sub, std::uint8_t length = 0) {
  Block b(kBlockBytes, 0);
  b[0] = DpCommand::kService;
  b[1] = 1;
  b[DpOffset::kStation] = 5;
  b[DpOffset::kSubCode] = sub;
  b[DpOffset::kAddress + 1] = 5;
  b[DpOffset::kLength] = length;
  return b;
}

class StandInMasterTest : public ::testing::Test {
 protected:
  StandInMasterTest() { master_.InitDll(); }
  // Writes the block and returns the report it earned (empty: none).
  Block run(const Block& command) {
    // A refused command is still written with result 0, since the refusal travels in the report.
    // EXPECT is used because ASSERT cannot return from a function that yields a value.
    EXPECT_EQ(master_.WriteCommand(command.data()), 0);
    Block report(kBlockBytes, 0);
    if (master_.GetReport(report.data()) != DpResult::kOk) return {};
    return report;
  }
  // Declared before master_, which keeps a reference to it: the slave is built first and destroyed
  // last.
  EchoSlave slave_;
  StandInMaster master_{slave_};
};

TEST_F(StandInMasterTest, StepsOutOfOrderOrMalformedAreRefused) {
  struct Case {
    const char* name;
    std::vector<Block> before;
    Block command;
    std::uint8_t code;
    // Where the error byte sits depends on the report: byte 2 for mode, bus and slave parameters,
    // kServiceError for services.
    std::size_t errorAt;
    std::uint8_t error;
  };
  const Case cases[] = {
      {"mode 0x40 before the bus parameters",
       {},
       mode(DpMode::kStop),
       DpReport::kMode,
       2,
       DpRefusal::kOutOfOrder},
      {"a record without its mark",
       {},
       busParameters(0x41),
       DpReport::kBusParameters,
       2,
       DpRefusal::kBadRecord},
      {"a baud code DP does not have",
       {},
       busParameters(kBusRecordMark, 12),
       DpReport::kBusParameters,
       2,
       DpRefusal::kBadRecord},
      {"mode 0x80 before the slave's parameters",
       {busParameters(), mode(DpMode::kStop)},
       mode(DpMode::kClear),
       DpReport::kMode,
       2,
       DpRefusal::kOutOfOrder},
      {"a parameter telegram shorter than its header",
       {busParameters(), mode(DpMode::kStop)},
       slaveParameters(6),
       DpReport::kSlaveParameters,
       2,
       DpRefusal::kBadLength},
      {"data before the start",
       {busParameters(), mode(DpMode::kStop)},
       service(DpService::kData, 1),
       DpReport::kService,
       DpOffset::kServiceError,
       DpRefusal::kOutOfOrder},
      {"a data length beyond 240",
       {busParameters(), mode(DpMode::kStop), service(DpService::kStart)},
       service(DpService::kData, 241),
       DpReport::kService,
       DpOffset::kServiceError,
       DpRefusal::kBadLength},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts the case anew, so that its own before list sets the state and not what an earlier
    // case reached.
    master_.InitDll();
    // A step refused here ends the whole test, because the result of the command under test would
    // mean nothing without it.
    for (const Block& b : c.before) ASSERT_EQ(run(b)[DpOffset::kReportError], 0);
    const Block report = run(c.command);
    // run gives an empty block when no report came, so this has to hold before the bytes are
    // looked at.
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report[0], c.code);
    EXPECT_EQ(report[c.errorAt], c.error);
  }
}

TEST_F(StandInMasterTest, AStartedSlaveEchoesAUnitAndClassOneAnswersThroughTheTransferList) {
  for (const Block& b : {busParameters(), mode(DpMode::kStop)}) ASSERT_EQ(run(b)[DpOffset::kReportError], 0);
  EXPECT_EQ(run(service(DpService::kStart))[DpOffset::kSubCode], DpService::kStart);
  // The unit is 'a', 0, 'c'. Getting length 3 and 'c' at the last place back from the read shows
  // that it was kept whole, zero byte included.
  Block data = service(DpService::kData, 3);
  data[DpOffset::kData] = 'a';
  data[DpOffset::kData + 2] = 'c';
  EXPECT_EQ(run(data)[DpOffset::kSubCode], DpService::kData);
  Block read = service(DpService::kRead, kReadRequestLength);
  const Block answer = run(read);
  EXPECT_EQ(answer[DpOffset::kSubCode], DpService::kRead);
  EXPECT_EQ(answer[DpOffset::kLength], 3);
  EXPECT_EQ(answer[DpOffset::kData + 2], 'c');

  // Class 1: output data only in 0xC0, reached through 0x80 after the slave's parameters.
  master_.InitDll();
  const std::uint8_t frame[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(master_.WriteOutputData(5, frame, 8), DpResult::kNotOperating);
  for (const Block& b : {busParameters(), mode(DpMode::kStop), slaveParameters(), mode(DpMode::kClear),
                         mode(DpMode::kOperate)})
    ASSERT_EQ(run(b)[DpOffset::kReportError], 0);
  // The master is operating by now, so it is the length of 6 that gets refused; the same frame
  // with 8 bytes passes next.
  EXPECT_EQ(master_.WriteOutputData(5, frame, 6), DpResult::kBadArgument);
  ASSERT_EQ(master_.WriteOutputData(5, frame, 8), DpResult::kOk);
  std::uint8_t list[kTransferListBytes] = {};
  ASSERT_EQ(master_.ReadDataTransferList(list), 0);
  // Station 5 is bit 5 of the first byte, so the list starts with 32.
  EXPECT_EQ(list[0], 1 << 5);
  std::uint8_t input[8] = {};
  ASSERT_EQ(master_.ReadInputData(5, input, 8), 0);
  EXPECT_EQ(input[7], 8);
  ASSERT_EQ(master_.ReadDataTransferList(list), 0);
  EXPECT_EQ(list[0], 0);  // reading the list cleared it
}

// The routine runs on the master's own thread whenever reports wait.
TEST_F(StandInMasterTest, TheWatchRoutineRunsOnTheMastersThread) {
  // The routine and the test share this through the context pointer. lock guards codes and thread;
  // master is set before the watch begins and only read afterwards.
  struct Seen {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::uint8_t> codes;
    StandInMaster* master;
    std::thread::id thread;
  } seen;
  seen.master = &master_;
  // Captures nothing, so that it converts to the plain function pointer WatchMailbox takes; what
  // it needs comes in through context.
  const auto notify = [](void* context) {
    auto& s = *static_cast<Seen*>(context);
    Block report(kBlockBytes, 0);
    // Drains the mailbox, since several reports may be waiting when the routine is called.
    while (s.master->GetReport(report.data()) == DpResult::kOk) {
      const std::lock_guard lock(s.lock);
      s.codes.push_back(report[0]);
      s.thread = std::this_thread::get_id();
      s.changed.notify_all();
    }
  };
  ASSERT_EQ(master_.WatchMailbox(notify, &seen), 0);
  // The indication is queued at once, ahead of the command's report, which fixes the order of the
  // codes expected below.
  ASSERT_TRUE(master_.Fault("indication A8"));
  ASSERT_EQ(master_.WriteCommand(busParameters().data()), 0);
  std::unique_lock lock(seen.lock);
  // The wait gives up the lock so that the routine can add its codes. The predicate also covers
  // reports that came before the wait began; five seconds is only the limit for a failing run.
  ASSERT_TRUE(seen.changed.wait_for(lock, std::chrono::seconds(5), [&] { return seen.codes.size() == 2; }));
  EXPECT_EQ(seen.codes, (std::vector<std::uint8_t>{DpReport::kIndication1, DpReport::kBusParameters}));
  EXPECT_NE(seen.thread, std::this_thread::get_id());
  // The routine takes this lock too; holding it while the thread is being stopped could leave the
  // two waiting for each other.
  lock.unlock();
  EXPECT_EQ(master_.StopWatchThread(), 0);
}

}  // namespace
}  // namespace platform::profibus
