// The link with the CANopen library over the CAN transport on Qt's virtual
// bus, against the simulator program serving node 5 on a port of the test's
// own: identification, values of 1, 2 and 4 bytes, the reset, and the bus
// lost in the middle of a request.

#include <QElapsedTimer>
#include <QProcess>

#include <cstring>
#include <string>

#include "link/core/CKvxCan.h"
#include "link/core/LinkConstants.h"
#include "link/core/tests/support/LinkFixture.h"
#include "platform/profile/Profile.h"
#include "platform/testing/FreePort.h"
#include "platform/testing/TempFolder.h"
#include "records/ParamDefEintrag.h"

namespace ctrllink::testing {
namespace {

constexpr std::uint32_t kNodeDone = 0x531;
constexpr std::uint8_t kServedNode = 5;

std::unique_ptr<ParamDefEintrag> entry(const char* address, char size, const char* minimum, char decimals,
                                       const char* value = "") {
  auto r = NewParamDefEintrag();
  std::strcpy(r->controllerText, address);
  r->number = size;
  std::strcpy(r->minText, minimum);
  r->decimals = decimals;
  std::strcpy(r->value, value);
  return r;
}

class CanNodeEndToEndTest : public LinkFixture {
 protected:
  void SetUp() override {
    platform::profile::clearCache();
    const std::string bus = "tcp://127.0.0.1:" + std::to_string(suite::testing::FreeLoopbackPort()) + "/can0";
    // The simulator comes first and so serves the virtual bus itself.
    sim_.start(QString(SUITE_PROG_DIR) + "/kvxsim", {"--can", QString::fromStdString("virtualcan:" + bus),
                                                     "--node", QString::number(kServedNode)});
    ASSERT_TRUE(sim_.waitForStarted(3000));
    ASSERT_TRUE(sim_.waitForReadyRead(5000));
    ASSERT_EQ(sim_.readLine().trimmed(), "can ready");
    dir_.put("can.ini",
             "[STATION]\r\nPortNr=378\r\nInterrupt=7\r\nHwTyp=HW-DONGLE-SJA\r\nPlugin=virtualcan\r\n"
             "Interface=" +
                 bus + "\r\n[500K]\r\nBtr0Btr1=1C\r\n");
    link_->SetTransportFactory([this](const LinkConnection& c) {
      auto can = std::make_unique<CKvxCan>();
      can->ApplyConnection(c);
      can_ = can.get();
      return can;
    });
    LinkConnection c;
    c.Set(LinkType::kCanUsb, dir_ / "vintor.dll", platform::msg::Hwnd::Null, 1, "", "", "", "", "", "",
          "500K");
    ASSERT_EQ(link_->Connect(c), 0);
  }
  void TearDown() override {
    link_->CloseLink();
    sim_.closeWriteChannel();  // the simulator ends when its input closes
    if (!sim_.waitForFinished(3000)) sim_.kill();
  }
  // Starts the queued request and handles messages until it reported (five
  // seconds at most): the frames travel in real time, the link's timers on
  // the manual clock.
  std::uint32_t completion(std::uint32_t* value = nullptr) {
    clock_.advance(kIdleIntervalMs);
    QElapsedTimer t;
    t.start();
    while (target_.only(kNodeDone).empty() && t.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const auto done = target_.only(kNodeDone);
    target_.messages.clear();
    if (done.empty()) return 0xFFFF;
    if (value) *value = static_cast<std::uint32_t>(done[0].lParam);
    return static_cast<std::uint32_t>(done[0].wParam);
  }
  bool control(const char* line) {
    sim_.write(QByteArray(line) + "\n");
    const QByteArray word = QByteArray(line).split(' ').front();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 3000) {
      while (sim_.canReadLine())
        if (sim_.readLine().trimmed() == word) return true;
      sim_.waitForReadyRead(100);
    }
    return false;
  }

  QProcess sim_;
  suite::testing::TempFolder dir_{"can_node"};
  CKvxCan* can_ = nullptr;
  Recorder target_{&clock_};
};

// The simulator serves the virtual bus; once the link has left and the
// simulator ends, it ends without a word about the bus's sockets.
TEST_F(CanNodeEndToEndTest, TheSimulatorServingTheBusEndsQuietlyAfterTheLinkLeft) {
  char ident[200] = {};
  ASSERT_EQ(link_->ProjektKennungHolen(target_.hwnd(), kNodeDone, ident, sizeof ident, 0, kServedNode), 0);
  ASSERT_EQ(completion(), 0u);
  link_->CloseLink();
  sim_.closeWriteChannel();
  ASSERT_TRUE(sim_.waitForFinished(5000));
  EXPECT_EQ(sim_.exitCode(), 0);
  const QByteArray errors = sim_.readAllStandardError();
  EXPECT_FALSE(errors.contains("QSocketNotifier")) << errors.toStdString();
}

TEST_F(CanNodeEndToEndTest, IdentificationValuesAndResetReachTheNode) {
  char ident[200] = {};
  ASSERT_EQ(link_->ProjektKennungHolen(target_.hwnd(), kNodeDone, ident, sizeof ident, 0, kServedNode), 0);
  ASSERT_EQ(completion(), 0u);
  EXPECT_STREQ(ident, "@tORV-L CANopen@pORVL<>PCANDONGLE@v0.01@i5_22-CO-01@a5@I19250@s20061215@n0*@n1*@n2*");

  link_->SetStationProvider([] { return kServedNode; });
  auto u8 = entry("2001 00 1", '1', "0", '0', "77"), i16 = entry("2002 00 10", '2', "-100", '1', "-2.5"),
       i32 = entry("2003 00 1000", '3', "-1", '3', "-7.125");
  iflib::ProtoRecordList list = {u8.get(), i16.get(), i32.get()};
  ASSERT_EQ(link_->RMWerteSenden(target_.hwnd(), kNodeDone, "M", list, "", 0, 0), 0);
  ASSERT_EQ(completion(), 0u);
  for (ParamDefEintrag* r : list) std::strcpy(r->value, "0");
  ASSERT_EQ(link_->RMWerteHolen(target_.hwnd(), kNodeDone, "M", list, "", 0, 0), 0);
  ASSERT_EQ(completion(), 0u);
  EXPECT_STREQ(u8->value, "77");
  EXPECT_STREQ(i16->value, "-2.5");
  EXPECT_STREQ(i32->value, "-7.125");

  auto readOnly = entry("6041 00 1", '2', "0", '0', "1");
  iflib::ProtoRecordList one = {readOnly.get()};
  ASSERT_EQ(link_->RMWerteSenden(target_.hwnd(), kNodeDone, "M", one, "", 0, 0), 0);
  std::uint32_t abortCode = 0;
  EXPECT_EQ(completion(&abortCode), 113u);
  EXPECT_EQ(abortCode, 0x06010002u);

  ASSERT_EQ(link_->SoftwareReset(target_.hwnd(), kNodeDone, 0), 0);
  clock_.advance(kIdleIntervalMs);
  QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  clock_.advance(3000);  // the node restarts meanwhile
  EXPECT_EQ(completion(), 0u);
}

TEST_F(CanNodeEndToEndTest, TheBusLostMidRequestEndsItAndShowsTheBusOffTextOnce) {
  ui_.texts[LinkText::kCanBusOff] = "bus off";
  link_->SetStationProvider([] { return kServedNode; });
  auto u8 = entry("2001 00 1", '1', "0", '0');
  iflib::ProtoRecordList list = {u8.get()};
  ASSERT_TRUE(control("silence"));
  ASSERT_EQ(link_->RMWerteHolen(target_.hwnd(), kNodeDone, "M", list, "", 0, 0), 0);
  clock_.advance(kIdleIntervalMs);
  QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  sim_.kill();  // the bus goes with the simulator that served it
  sim_.waitForFinished(3000);
  EXPECT_EQ(completion(), 108u);
  EXPECT_EQ(ui_.messages, std::vector<std::string>{"bus off"});
  EXPECT_FALSE(can_->IsReceiving());
  link_->Disconnect();
  EXPECT_FALSE(link_->IsConnected());
}

TEST_F(CanNodeEndToEndTest, TheBusLostWhileNothingWaitsIsToldOnce) {
  ui_.texts[LinkText::kCanBusOff] = "bus off";
  sim_.kill();
  sim_.waitForFinished(3000);
  QElapsedTimer t;
  t.start();
  while (ui_.messages.empty() && t.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  EXPECT_EQ(ui_.messages, std::vector<std::string>{"bus off"});
  EXPECT_FALSE(can_->IsReceiving());
}

// Other nodes send 4,000 frames a second while the program's thread stands
// still (the stall is the case itself) until two seconds' worth of them went
// by: far more than the transport and the layer's queue hold. The link is
// still receiving, has nothing to say, and answers the next request.
TEST_F(CanNodeEndToEndTest, BusyTrafficWhileTheProgramStallsLeavesTheLinkAnswering) {
  ASSERT_TRUE(control("traffic 4000"));
  // Read the simulator's count without handling the program's events.
  std::uint64_t sent = 0;
  QElapsedTimer t;
  t.start();
  while (sent < 8000 && t.elapsed() < 20000) {
    sim_.write("sent\n");
    while (sim_.waitForReadyRead(1000) || sim_.canReadLine()) {
      const QByteArray line = sim_.readLine().trimmed();
      if (!line.startsWith("sent ")) continue;
      sent = line.mid(5).toULongLong();
      break;
    }
  }
  ASSERT_GE(sent, 8000u);
  ASSERT_TRUE(control("traffic 0"));
  char ident[200] = {};
  ASSERT_EQ(link_->ProjektKennungHolen(target_.hwnd(), kNodeDone, ident, sizeof ident, 0, kServedNode), 0);
  EXPECT_EQ(completion(), 0u);
  EXPECT_EQ(std::string(ident).substr(0, 15), "@tORV-L CANopen");
  EXPECT_TRUE(can_->IsReceiving());
  EXPECT_TRUE(ui_.messages.empty()) << ui_.messages.front();
}

}  // namespace
}  // namespace ctrllink::testing
