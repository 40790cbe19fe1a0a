// The link on the CAN transport over a scripted device: only the armed
// node's answers reach the running request, and a status report while a
// receive is armed gives the request event 1 and the user the status text.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "iflib/contract/ProtoRequest.h"
#include "link/core/CKvxCan.h"
#include "link/core/LinkConstants.h"
#include "link/core/tests/support/LinkFixture.h"
#include "platform/can/CanConstants.h"
#include "platform/can/ScriptedCanBackend.h"
#include "platform/profile/Profile.h"
#include "platform/testing/TempFolder.h"

namespace ctrllink::testing {
namespace {

constexpr std::uint32_t kCanDone = 0x530;
constexpr std::uint8_t kCanNode = 5;

// Awaits one frame record of node 5; reports event 1 as 108, else 0, with
// the bytes received as value.
int nodeStep(void* host, const iflib::ProtoHostServices* s, int event) {
  if (event == iflib::ProtoEvent::kStart) {
    s->ExpectReceive(host, 1, kCanNode, iflib::ProtoReceive::kClearAndArm);
    return 5;
  }
  s->SetResult(host, event == iflib::ProtoEvent::kOverflow ? 108 : 0, s->GetReceivedCount(host));
  return iflib::kProtoFinished;
}

platform::can::CanMsg frame(std::uint32_t id) {
  platform::can::CanMsg m;
  m.id = id;
  m.length = 8;
  m.data[0] = 0x43;
  return m;
}

class CanLinkTest : public LinkFixture {
 protected:
  void SetUp() override {
    platform::profile::clearCache();
    dir_.put("can.ini",
             "[STATION]\r\nPortNr=378\r\nInterrupt=7\r\nHwTyp=HW-DONGLE-SJA\r\n"
             "[500 kBit/s]\r\nBtr0Btr1=1C\r\n");
    link_->SetTransportFactory([this](const LinkConnection& c) {
      auto can = std::make_unique<CKvxCan>(
          [this] { return std::make_unique<platform::can::ScriptedCanBackend>(script_); });
      can->ApplyConnection(c);
      can_ = can.get();
      return can;
    });
    LinkConnection c;
    c.Set(LinkType::kCanUsb, dir_ / "selvar.dll", platform::msg::Hwnd::Null, 1, "", "", "", "", "", "",
          "500 kBit/s");
    ASSERT_EQ(link_->Connect(c), 0);
    queueNodeRequest();
  }
  void queueNodeRequest() {
    OwnedRequest r;
    r.buffer = {0};
    r.rq.step = &nodeStep;
    r.rq.kind = iflib::ProtoKind::kOneShot;
    r.rq.timeoutMs = 1000;
    r.rq.targetWindow = static_cast<std::uintptr_t>(target_.hwnd());
    r.rq.completionMessage = kCanDone;
    link_->QueueRequest(std::move(r));
    clock_.advance(kIdleIntervalMs);  // the request runs and waits for its node
  }
  // Handles posted messages until `done` holds (two seconds at most).
  bool waitFor(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done() && std::chrono::steady_clock::now() < until)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
  }
  // Handles posted messages until the request reported (two seconds at most).
  std::vector<Received> completion() {
    waitFor([this] { return !target_.only(kCanDone).empty(); });
    return target_.only(kCanDone);
  }

  suite::testing::TempFolder dir_{"can_link"};
  platform::can::CanScript script_;
  CKvxCan* can_ = nullptr;
  Recorder target_{&clock_};
};

TEST_F(CanLinkTest, OnlyTheArmedNodesAnswerCompletesTheReceive) {
  EXPECT_EQ(can_->GetFirstRequestAttempts(), 1u);
  script_.sink->Frame(frame(0x586));  // another node
  script_.sink->Frame(frame(0x605));  // a request, not an answer
  script_.sink->Frame(frame(0x580 + kCanNode));
  EXPECT_EQ(completion(), (std::vector<Received>{{kCanDone, 0, kCanRecordBytes}}));
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(CanLinkTest, BusOffWithOverrunWhileArmedEndsTheRequestThenShowsOnlyTheBusOffText) {
  ui_.texts[LinkText::kCanBusOff] = "bus off";
  ui_.texts[LinkText::kCanOverrun] = "overrun";
  script_.sink->Status(platform::can::CanStatus::kBusOff | platform::can::CanStatus::kOverrun);
  EXPECT_EQ(completion(), (std::vector<Received>{{kCanDone, 108, 0}}));
  EXPECT_EQ(ui_.messages, std::vector<std::string>{"bus off"});
  EXPECT_FALSE(can_->IsReceiving());
  link_->Disconnect();  // still works after the bus went away
  EXPECT_FALSE(link_->IsConnected());
  EXPECT_TRUE(script_.disconnected);
}

TEST_F(CanLinkTest, AWarningWhileArmedShowsItsTextAndTheThreadGoesOn) {
  ui_.texts[LinkText::kCanErrorWarning] = "warning";
  script_.sink->Status(platform::can::CanStatus::kErrorWarning);
  EXPECT_EQ(completion(), (std::vector<Received>{{kCanDone, 108, 0}}));
  EXPECT_EQ(ui_.messages, std::vector<std::string>{"warning"});
  EXPECT_TRUE(can_->IsReceiving());
}

// The program's thread stalls while node 5 sends more than the transport's
// records and the layer's queue hold: the frames beyond are lost, the user
// hears of it once, and receiving goes on, so the next request is answered.
TEST_F(CanLinkTest, AnOverflowLosesFramesSaysSoOnceAndReceivingGoesOn) {
  ui_.texts[LinkText::kCanOverrun] = "frames lost";
  for (int i = 0; i < 6000; ++i) script_.sink->Frame(frame(0x580 + kCanNode));
  EXPECT_EQ(completion(), (std::vector<Received>{{kCanDone, 0, kCanRecordBytes}}));
  ASSERT_TRUE(waitFor([this] { return !ui_.messages.empty(); }));
  EXPECT_EQ(ui_.messages, std::vector<std::string>{"frames lost"});
  EXPECT_TRUE(can_->IsReceiving());
  // A later overflow ends the request it may have robbed of its answer, unsaid.
  target_.messages.clear();
  queueNodeRequest();
  script_.sink->Status(platform::can::CanStatus::kQueueOverflow);
  EXPECT_EQ(completion(), (std::vector<Received>{{kCanDone, 108, 0}}));
  target_.messages.clear();
  queueNodeRequest();
  script_.sink->Frame(frame(0x580 + kCanNode));
  EXPECT_EQ(completion(), (std::vector<Received>{{kCanDone, 0, kCanRecordBytes}}));
  EXPECT_EQ(ui_.messages.size(), 1u);
  EXPECT_TRUE(can_->IsReceiving());
}

}  // namespace
}  // namespace ctrllink::testing
