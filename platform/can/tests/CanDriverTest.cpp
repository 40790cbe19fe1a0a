// The four driver calls: over a scripted device for what the bus reports,
// and over Qt's virtual CAN bus end to end.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <memory>
#include <string>

#include "platform/can/CanConstants.h"
#include "platform/can/CanDriver.h"
#include "platform/can/QtCanBackend.h"
#include "platform/can/ScriptedCanBackend.h"
#include "platform/testing/FreePort.h"

namespace platform::can {
namespace {

// Qt's plugins and event loops need an application object. It is made once and stays until the
// process ends; argc and argv are static because QCoreApplication goes on referring to them.
void ensureCoreApp() {
  static int argc = 1;
  static char name[] = "platform_can_tests";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

// The type stays 0, a standard frame, and the seven other data bytes stay 0.
CanMsg frame(std::uint32_t id, std::uint8_t firstByte) {
  CanMsg m;
  m.id = id;
  m.length = 1;
  m.data[0] = firstByte;
  return m;
}

// The scripted device holds script_ by reference, so script_ is declared before driver_ and
// destroyed after it.
class CanDriverTest : public ::testing::Test {
 protected:
  CanDriverTest() { ensureCoreApp(); }
  CanScript script_;
  CanDriver driver_{[this] { return std::make_unique<ScriptedCanBackend>(script_); }};
};

// One driver goes through both failures and then a successful init, which shows that a failed
// attempt does not block the next one. A write in between gives kNotInitialised, which tells it
// apart from a write the device refused.
TEST_F(CanDriverTest, InitGivesTheDevicesCodeAndNothingStaysOpenAfterAFailure) {
  for (const int code : {CanResult::kNoDriver, CanResult::kInitFailed}) {
    script_.connectResult = code;
    EXPECT_EQ(driver_.CAN_Init({}), code);
    EXPECT_FALSE(driver_.IsOpen());
    CanMsg m;
    EXPECT_EQ(driver_.CAN_Write(m), CanResult::kNotInitialised);
  }
  script_.connectResult = 0;
  CanSettings settings;
  settings.btr0btr1 = 0x4914;
  EXPECT_EQ(driver_.CAN_Init(settings), 0);
  EXPECT_EQ(driver_.Btr0Btr1(), 0x4914u);
  EXPECT_EQ(driver_.CAN_Close(), 0);
  EXPECT_TRUE(script_.disconnected);
  // The second close finds nothing open, so closing twice is reported rather than taken as
  // success.
  EXPECT_EQ(driver_.CAN_Close(), CanResult::kNotInitialised);
}

// The sink is the driver's own, so these calls fill its queue directly from the test's thread. The
// status is placed between two frames with different first bytes to show that it neither overtakes
// nor trails them.
TEST_F(CanDriverTest, ReadGivesFramesAndStatusesInOrderThenEmpty) {
  ASSERT_EQ(driver_.CAN_Init({}), 0);
  script_.sink->Frame(frame(0x581, 0x4B));
  script_.sink->Status(CanStatus::kErrorWarning);
  script_.sink->Frame(frame(0x581, 0x60));
  CanMsg m;
  EXPECT_EQ(driver_.CAN_Read(m), 0);
  EXPECT_EQ(m.id, 0x581u);
  EXPECT_EQ(m.data[0], 0x4B);
  EXPECT_EQ(driver_.CAN_Read(m), CanStatus::kErrorWarning);
  EXPECT_EQ(m.type, kMessageStatus);
  // The low half of the status bits is in data byte 4.
  EXPECT_EQ(m.data[4], CanStatus::kErrorWarning);
  EXPECT_EQ(driver_.CAN_Read(m), 0);
  EXPECT_EQ(m.data[0], 0x60);
  EXPECT_EQ(driver_.CAN_Read(m), CanResult::kReceiveEmpty);
}

// The queue is filled twice. The first pass counts frames and shows that a single report follows
// them; the second looks at the bits of that report.
TEST_F(CanDriverTest, AFullQueueKeepsWhatCameFirstAndReportsTheOverflowOnce) {
  ASSERT_EQ(driver_.CAN_Init({}), 0);
  // Three frames too many and the status after them find no room, and all four are covered by one
  // report.
  for (std::size_t i = 0; i < kReceiveQueueFrames + 3; ++i) script_.sink->Frame(frame(0x581, 1));
  script_.sink->Status(CanStatus::kOverrun);
  CanMsg m;
  std::size_t frames = 0;
  while (driver_.CAN_Read(m) == 0) ++frames;
  EXPECT_EQ(frames, kReceiveQueueFrames);
  // The loop above ended by reading the overflow report, so nothing is owed any more.
  EXPECT_EQ(driver_.CAN_Read(m), CanResult::kReceiveEmpty);
  // The overflow (with the status that found no room) came after the frames.
  ASSERT_EQ(driver_.CAN_Close(), 0);
  // Connecting again sets script_.sink anew, so it must come before the next frames are pushed.
  ASSERT_EQ(driver_.CAN_Init({}), 0);
  for (std::size_t i = 0; i < kReceiveQueueFrames + 1; ++i) script_.sink->Frame(frame(0x581, 1));
  script_.sink->Status(CanStatus::kOverrun);
  frames = 0;
  int last = 0;
  while ((last = driver_.CAN_Read(m)) == 0) ++frames;
  EXPECT_EQ(frames, kReceiveQueueFrames);
  // The refused status adds its own bit to the overflow bit, so both arrive in one value.
  EXPECT_EQ(last, CanStatus::kQueueOverflow | CanStatus::kOverrun);
  EXPECT_EQ(driver_.CAN_Read(m), CanResult::kReceiveEmpty);
}

// The script keeps accepted frames only, so the list still holds the first frame alone after the
// second is refused.
TEST_F(CanDriverTest, ARefusedWriteIsReported) {
  ASSERT_EQ(driver_.CAN_Init({}), 0);
  EXPECT_EQ(driver_.CAN_Write(frame(0x601, 0x40)), 0);
  script_.acceptWrites = false;
  EXPECT_EQ(driver_.CAN_Write(frame(0x601, 0x41)), CanResult::kInitFailed);
  ASSERT_EQ(script_.written.size(), 1u);
  EXPECT_EQ(script_.written[0].data[0], 0x40);
}

// The rows cover one detail bit at a time, bus-off together with a controller detail, and an error
// that has no status bit and gives 0.
TEST(CanErrorFrameTest, ControllerDetailsAndBusOffBecomeStatusBits) {
  struct Case {
    QCanBusFrame::FrameErrors errors;
    char detail;
    std::uint16_t bits;
  };
  const Case cases[] = {
      {QCanBusFrame::BusOffError, 0, CanStatus::kBusOff},
      {QCanBusFrame::ControllerError, 0x04, CanStatus::kErrorWarning},
      {QCanBusFrame::ControllerError, 0x20, CanStatus::kErrorPassive},
      {QCanBusFrame::ControllerError, 0x01, CanStatus::kOverrun},
      {QCanBusFrame::BusOffError | QCanBusFrame::ControllerError, 0x02,
       CanStatus::kBusOff | CanStatus::kOverrun},
      {QCanBusFrame::LostArbitrationError, 0, 0},
  };
  for (const Case& c : cases) {
    // The payload is eight bytes with the detail at index 1: one zero, the detail, six zeros. The
    // first zero needs its explicit length, as "\0" alone would be read as an empty string.
    EXPECT_EQ(StatusOfErrorFrame(c.errors, QByteArray("\0", 1) + c.detail + QByteArray(6, '\0')), c.bits)
        << int(c.errors) << " " << int(c.detail);
  }
}

// Two drivers on one virtual bus of a port of their own, so that test
// processes running side by side never share a bus.
TEST(CanVirtualBusTest, AFrameWrittenByOneArrivesAtTheOtherWithinARead) {
  ensureCoreApp();
  const int port = suite::testing::FreeLoopbackPort();
  ASSERT_NE(port, 0);
  CanSettings settings;
  settings.plugin = "virtualcan";
  settings.interfaceName = "tcp://127.0.0.1:" + std::to_string(port) + "/can0";
  CanDriver a, b;
  ASSERT_EQ(a.CAN_Init(settings), 0);
  ASSERT_EQ(b.CAN_Init(settings), 0);
  CanMsg out = frame(0x601, 0x40);
  // All eight bytes are sent, so the comparison at the end covers the trailing zeros as well as
  // the four set bytes.
  out.length = 8;
  out.data[1] = 0x18;
  out.data[2] = 0x10;
  out.data[3] = 0x02;
  ASSERT_EQ(a.CAN_Write(out), 0);
  CanMsg in;
  int result = CanResult::kReceiveEmpty;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  // A single read waits a bounded time and the frame travels through event loops, so empty reads
  // are repeated for up to two seconds. A status also ends the loop and then fails the check
  // below.
  while (result == CanResult::kReceiveEmpty && std::chrono::steady_clock::now() < until)
    result = b.CAN_Read(in, kMaxReadWaitMs);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(in.id, 0x601u);
  EXPECT_EQ(in.length, 8);
  EXPECT_EQ(in.data, out.data);
}

// An unknown plugin yields no device at all, hence kNoDriver. An unknown interface yields a device
// that cannot connect, hence kInitFailed.
TEST(CanVirtualBusTest, AnUnknownPluginOrInterfaceFailsAtOnce) {
  ensureCoreApp();
  CanDriver driver;
  CanSettings settings;
  settings.plugin = "no-such-plugin";
  EXPECT_EQ(driver.CAN_Init(settings), CanResult::kNoDriver);
  settings.plugin = "socketcan";
  settings.interfaceName = "no-such-can";
  EXPECT_EQ(driver.CAN_Init(settings), CanResult::kInitFailed);
}

}  // namespace
}  // namespace platform::can
