// The CAN transport over a scripted device: "can.ini" and the device's
// results at Open, frame records, the status rules of the receive thread, and
// the splitting of a write into frames.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "link/core/CKvxCan.h"
#include "link/core/LinkConstants.h"
#include "link/core/tests/support/LinkFixture.h"
#include "platform/can/CanConstants.h"
#include "platform/can/ScriptedCanBackend.h"
#include "platform/profile/Profile.h"
#include "platform/testing/TempFolder.h"

namespace ctrllink::testing {
namespace {

namespace CanStatus = platform::can::CanStatus;

// The value 31C is hexadecimal without a prefix, expected back as 0x31C. The second section's name
// has to equal the bit rate text that the fixture gives the connection.
constexpr const char* kCanIni =
    "[STATION]\r\nPortNr=378\r\nInterrupt=7\r\nHwTyp=HW-DONGLE-SJA\r\n"
    "[125 kBit/s]\r\nBtr0Btr1=31C\r\n";

// The bytes must fit the message's data array; no length is checked here.
platform::can::CanMsg frame(std::uint32_t id, std::vector<std::uint8_t> bytes) {
  platform::can::CanMsg m;
  m.id = id;
  m.length = static_cast<std::uint8_t>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), m.data.begin());
  return m;
}

// The write stream of the interface library: {identifier, length, data}.
std::vector<std::uint8_t> stream(std::uint32_t id, std::uint8_t length, std::size_t dataBytes) {
  // The announced length and the real data size are separate, so a test can make them disagree:
  // length 8 with 4 data bytes gives a 9-byte stream that promises 13.
  std::vector<std::uint8_t> s(4 + 1 + dataBytes, 0x11);
  std::memcpy(s.data(), &id, 4);
  s[4] = length;
  return s;
}

class CKvxCanTest : public ::testing::Test {
 protected:
  // Profiles read by earlier tests are dropped from the cache first. The library file is only
  // named, not created; its folder is what counts, because can.ini is looked for there.
  CKvxCanTest() {
    ensureCoreApp();
    platform::profile::clearCache();
    connection_.Set(LinkType::kCanUsb, dir_ / "vintor.dll", platform::msg::Hwnd::Null, 1, "", "", "", "", "",
                    "", "125 kBit/s");
    can_.ApplyConnection(connection_);
  }
  int open() {
    // The file is written here and not in the constructor, so a test can call can_.Open directly
    // to see what happens without it.
    dir_.put("can.ini", kCanIni);
    return can_.Open(window_.hwnd(), platform::msg::Hwnd::Null);
  }
  // Handles posted messages until `done` holds (at most two seconds).
  bool waitFor(const std::function<bool()>& done) {
    // Messages reach the recorder only while events are processed, so waiting means running the
    // event loop, not sleeping. The condition is evaluated once more after the deadline.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done() && std::chrono::steady_clock::now() < until)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
  }
  std::size_t statusReports() const {
    std::size_t n = 0;
    // An lParam of 0 marks a status report; other values of the same message are not counted.
    for (const Received& r : window_.only(WM_CAN_DATA)) n += r.lParam == 0 ? 1 : 0;
    return n;
  }

  suite::testing::TempFolder dir_{"kvxcan"};
  LinkConnection connection_;
  platform::can::CanScript script_;
  // Each backend made by the factory works on the same script_, so a test can set results
  // beforehand and inspect the writes afterwards. script_ is declared before can_ and therefore
  // outlives it.
  CKvxCan can_{[this] { return std::make_unique<platform::can::ScriptedCanBackend>(script_); }};
  Recorder window_{nullptr};
};

TEST_F(CKvxCanTest, OpenReadsCanIniBesideTheLibraryAndGivesTheDevicesCode) {
  EXPECT_EQ(can_.IniPath(), dir_ / "can.ini");
  // Has to come before the first open(), which writes the file.
  EXPECT_EQ(can_.Open(window_.hwnd(), platform::msg::Hwnd::Null), 99);  // no can.ini yet
  for (const int code : {platform::can::CanResult::kNoDriver, platform::can::CanResult::kInitFailed}) {
    script_.connectResult = code;
    EXPECT_EQ(open(), code);
    EXPECT_FALSE(can_.IsOpen());
  }
  script_.connectResult = 0;
  EXPECT_EQ(open(), 0);
  EXPECT_EQ(can_.Settings().btr0btr1, 0x31Cu);
  // A second open without a Close in between gives 1 and not 0.
  EXPECT_EQ(open(), 1);
  EXPECT_EQ(can_.Close(), 1);
  EXPECT_TRUE(script_.disconnected);
}

TEST_F(CKvxCanTest, FramesArriveAsThirteenByteRecordsOfTheOpenSession) {
  ASSERT_EQ(open(), 0);
  script_.sink->Frame(frame(0x581, {0x4B, 0x00, 0x10, 0x00, 0x2A, 0x00}));
  script_.sink->Frame(frame(0x70A, {0x00}));
  std::vector<std::uint8_t> records;
  ASSERT_TRUE(waitFor([&] {
    // The two frames may be announced together or one by one, so records are gathered across
    // passes until both are there. Handled messages are cleared so that they are not taken twice.
    for (const Received& r : window_.only(WM_CAN_DATA)) can_.TakeReceived(r.wParam, records);
    window_.messages.clear();
    return records.size() >= 2 * kCanRecordBytes;
  }));
  ASSERT_EQ(records.size(), 2 * kCanRecordBytes);
  std::uint32_t id = 0;
  std::memcpy(&id, records.data(), 4);
  EXPECT_EQ(id, 0x581u);
  // The record is 4 identifier bytes, 1 length byte and always 8 data bytes, 13 in all. This frame
  // has 6 data bytes, so the length says 6 and two zeros fill up the rest.
  EXPECT_EQ(records[4], 6);
  EXPECT_EQ(std::vector<std::uint8_t>(records.begin() + 5, records.begin() + 13),
            (std::vector<std::uint8_t>{0x4B, 0x00, 0x10, 0x00, 0x2A, 0x00, 0x00, 0x00}));
  std::memcpy(&id, records.data() + kCanRecordBytes, 4);
  EXPECT_EQ(id, 0x70Au);
  std::vector<std::uint8_t> none;
  // Session numbers start at 1, so 0 matches no session.
  EXPECT_FALSE(can_.TakeReceived(0, none));
}

// One run of the status rules: the statuses sent in order, whether the thread should still receive
// afterwards, and the bits TakeStatus should then give.
struct StatusCase {
  const char* name;
  std::vector<std::uint16_t> statuses;
  bool stillReceiving;
  std::uint32_t taken;
};

// Once the link names the node it waits for, the other nodes' frames are
// dropped as they are read: a thousand of them leave only the answer.
TEST_F(CKvxCanTest, FramesOfOtherNodesAreDroppedWhereTheyAreRead) {
  ASSERT_EQ(open(), 0);
  can_.SetAnswerNode(5);
  // The identifiers run from 0x181 to 0x1E4, so none of them is the awaited 0x585, which is 0x580
  // + 5.
  for (std::uint32_t i = 0; i < 1000; ++i) script_.sink->Frame(frame(0x181 + i % 100, {0x01, 0x02}));
  // 0x605 belongs to node 5 as well, which shows that the whole identifier is compared and not
  // just the node number.
  script_.sink->Frame(frame(0x605, {0x40, 0x00, 0x10, 0x00}));  // a request, not an answer
  script_.sink->Frame(frame(0x585, {0x4B, 0x00, 0x10, 0x00, 0x2A, 0x00}));
  std::vector<std::uint8_t> records;
  ASSERT_TRUE(waitFor([&] {
    for (const Received& r : window_.only(WM_CAN_DATA)) can_.TakeReceived(r.wParam, records);
    window_.messages.clear();
    return !records.empty();
  }));
  ASSERT_EQ(records.size(), kCanRecordBytes);
  std::uint32_t id = 0;
  std::memcpy(&id, records.data(), 4);
  EXPECT_EQ(id, 0x585u);
  // Waiting for no answer, the link wants no frame at all.
  can_.SetAnswerNode(0);
  script_.sink->Frame(frame(0x585, {0x4B}));
  // The status also serves as a marker: it is sent after the frame, so once its report is in, the
  // missing record means that the frame was dropped and not that it is late.
  script_.sink->Status(CanStatus::kErrorWarning);  // a status still comes through
  ASSERT_TRUE(waitFor([&] { return statusReports() == 1; }));
  records.clear();
  for (const Received& r : window_.only(WM_CAN_DATA)) can_.TakeReceived(r.wParam, records);
  EXPECT_TRUE(records.empty());
}

TEST_F(CKvxCanTest, WarningsAndOverflowsNeverStopTheThreadBusOffAndElevenErrorsDo) {
  // The cases sit on both sides of the limit: ten overruns are tolerated, the eleventh ends the
  // thread, and bus off does so at once. Warnings and the layer's own queue overflow do not count
  // towards it, even at twenty and twelve.
  const StatusCase cases[] = {
      {"error warning, twenty times", std::vector<std::uint16_t>(20, CanStatus::kErrorWarning), true,
       CanStatus::kErrorWarning},
      {"error passive", {CanStatus::kErrorPassive}, true, CanStatus::kErrorPassive},
      {"ten overruns", std::vector<std::uint16_t>(10, CanStatus::kOverrun), true, CanStatus::kOverrun},
      {"eleven overruns", std::vector<std::uint16_t>(11, CanStatus::kOverrun), false, CanStatus::kOverrun},
      {"bus off with an overrun",
       {CanStatus::kBusOff | CanStatus::kOverrun},
       false,
       CanStatus::kBusOff | CanStatus::kOverrun},
      {"the layer's queue overflow, twelve times", std::vector<std::uint16_t>(12, CanStatus::kQueueOverflow),
       true, CanStatus::kQueueOverflow},
  };
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Reports of the previous case go first, so that the count and the session taken from the
    // front message belong to this open.
    window_.messages.clear();
    ASSERT_EQ(open(), 0);
    for (const std::uint16_t bits : c.statuses) script_.sink->Status(bits);
    ASSERT_TRUE(waitFor([&] { return statusReports() == c.statuses.size(); })) << statusReports();
    // Polled, because the thread may still be winding down when its last report has already
    // arrived.
    EXPECT_TRUE(waitFor([&] { return can_.IsReceiving() == c.stillReceiving; }));
    const platform::msg::WParam session = window_.only(WM_CAN_DATA).front().wParam;
    EXPECT_EQ(can_.TakeStatus(session), c.taken);
    // Taking the status clears it, so a second call in the same session gives 0.
    EXPECT_EQ(can_.TakeStatus(session), 0u);
    EXPECT_EQ(can_.Close(), 1);  // also after the thread stopped
  }
}

TEST_F(CKvxCanTest, AWriteIsSplitIntoFramesUpToTheFirstBadOne) {
  std::vector<std::uint8_t> two = stream(0x601, 2, 2);
  EXPECT_EQ(can_.Write(two.data(), static_cast<std::uint32_t>(two.size())), kCanWriteNotOpen);
  ASSERT_EQ(open(), 0);
  struct WriteCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    int result;
    std::size_t frames;
  };
  std::vector<std::uint8_t> goodThenLong = stream(0x601, 8, 8);
  const std::vector<std::uint8_t> tooLong = stream(0x602, 9, 9);
  goodThenLong.insert(goodThenLong.end(), tooLong.begin(), tooLong.end());
  std::vector<std::uint8_t> goodThenShort = stream(0x601, 1, 1);
  // Three bytes are left after the good frame, while a frame head needs five: four for the
  // identifier and one for the length.
  goodThenShort.insert(goodThenShort.end(), {0x01, 0x06, 0x00});
  const WriteCase cases[] = {
      {"empty", {}, 0, 0},
      {"two frames",
       [] {
         auto s = stream(0x601, 8, 8);
         const auto t = stream(0x000, 2, 2);
         s.insert(s.end(), t.begin(), t.end());
         return s;
       }(),
       0, 2},
      {"a length above 8 after a good frame", goodThenLong, kCanWriteBadFrame, 1},
      {"a frame head cut short", goodThenShort, kCanWriteBadFrame, 1},
      {"data cut short", stream(0x601, 8, 4), kCanWriteBadFrame, 0},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The script is shared by all cases, so frames written by the last one would be counted again.
    script_.written.clear();
    EXPECT_EQ(can_.Write(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size())), c.result);
    // Frames ahead of the bad one have already gone out, so a failed write can still leave one
    // frame on the bus.
    EXPECT_EQ(script_.written.size(), c.frames);
  }
  script_.written.clear();
  const std::vector<std::uint8_t> sdo = stream(0x605, 8, 8);
  ASSERT_EQ(can_.Write(sdo.data(), static_cast<std::uint32_t>(sdo.size())), 0);
  ASSERT_EQ(script_.written.size(), 1u);
  EXPECT_EQ(script_.written[0].id, 0x605u);
  EXPECT_EQ(script_.written[0].length, 8);
  script_.acceptWrites = false;
  // A device that refuses the frame gives the same code as a malformed stream, so the result alone
  // does not tell the two apart.
  EXPECT_EQ(can_.Write(sdo.data(), static_cast<std::uint32_t>(sdo.size())), kCanWriteBadFrame);
}

}  // namespace
}  // namespace ctrllink::testing
