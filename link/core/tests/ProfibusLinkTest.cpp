// The link over Profibus: a request whose step sends 243-byte units gets
// the slave's answer unit; a class-1 answer that never comes reaches the
// running request as event 1; disconnect takes the master down.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "iflib/contract/ProtoRequest.h"
#include "link/core/CProfibusWnd.h"
#include "link/core/LinkConstants.h"
#include "link/core/ProfibusConstants.h"
#include "link/core/tests/support/LinkFixture.h"
#include "platform/dynlib/Library.h"
#include "platform/profibus/DpMaster.h"
#include "platform/profile/Profile.h"
#include "platform/testing/TempFolder.h"

namespace ctrllink::testing {
namespace {

constexpr std::uint32_t kProfibusDone = 0x531;
constexpr std::uint8_t kProfibusStation = 2;

// Shared between the step function and the test body, since a step gets only the host, the
// services and the event and cannot reach the fixture.
std::vector<std::uint8_t>& answerSeen() {
  static std::vector<std::uint8_t> bytes;
  return bytes;
}

// Sends a data unit "ping" and the request for its answer, and awaits one
// unit; reports event 1 as 108, else 0, with the bytes received as value.
int unitStep(void* host, const iflib::ProtoHostServices* s, int event) {
  if (event == iflib::ProtoEvent::kStart) {
    std::vector<std::uint8_t> units(2 * kProfibusUnitBytes, 0);
    units[0] = 0x10;
    units[1] = kProfibusStation;
    units[2] = 4;
    std::memcpy(units.data() + 3, "ping", 4);
    // The second unit keeps length 0 from the zero fill, which makes it the request for the answer
    // and not another data unit.
    units[kProfibusUnitBytes] = 0x10;
    units[kProfibusUnitBytes + 1] = kProfibusStation;
    // Armed before the send, so that an answer cannot arrive while nothing is expected.
    s->ExpectReceive(host, 1, kProfibusStation, iflib::ProtoReceive::kClearAndArm);
    if (s->SendBytes(host, units.data(), static_cast<std::uint32_t>(units.size())) != 0) {
      s->SetResult(host, 101, 0);
      return iflib::kProtoFinished;
    }
    return 5;
  }
  // Each event other than kStart ends here, so the buffer is sized and zeroed first and
  // CopyReceived has room for one whole unit.
  answerSeen().assign(kProfibusUnitBytes, 0);
  const std::uint32_t count = s->GetReceivedCount(host);
  s->CopyReceived(host, answerSeen().data(), kProfibusUnitBytes, 1);
  // Only kOverflow gets its own code. Whether an answer really came shows in the count, which a
  // test must compare as well as the result 0.
  s->SetResult(host, event == iflib::ProtoEvent::kOverflow ? 108 : 0, count);
  return iflib::kProtoFinished;
}

class ProfibusLinkTest : public LinkFixture {
 protected:
  // Returns the result of Connect. The start-up steps run inside that call, so a fault meant for
  // them has to be passed in here; "clear" goes first because a fault set by an earlier test may
  // still be in force in the library.
  int connectProfibus(int masterClass, const char* fault = nullptr) {
    platform::profile::clearCache();
    EXPECT_EQ(standIn_.open("ifakdp.dll"), platform::dynlib::Error::None);
    fault_ = standIn_.function<platform::profibus::DpTestFaultFn>(platform::profibus::kDpTestFaultName);
    fault_("clear");
    if (fault) fault_(fault);
    dir_.put("profi.ini",
             "[STATION]\r\nAdresse=2\r\nKlasse=" + std::to_string(masterClass) +
                 "\r\nIfakDll=ifakdp.dll\r\n[12 Mbit/s]\r\nKennBdr=9\r\nTslotInit=1000\r\nMinTsdr=11\r\n"
                 "MaxTsdr=800\r\nTqui=9\r\nTset=16\r\nTtr=70000\r\nGap=10\r\nHsa=126\r\nMaxRetryLimit=4\r\n"
                 "BpFlag=0\r\nMinSlaveInterval=1\r\nPollTimeout=10\r\nDataControlTime=120\r\n"
                 "[SlavePara]\r\nS1Flag=0x80\r\nSlaveTyp=0x0\r\nStationStatus=0x88\r\nWDFact1=0x2\r\n"
                 "MinTsdr=0xb\r\nIdentNumber=0x4b32\r\nGroupIdent=0x0\r\nUserPrmData=0x0\r\nCfgData=0xf1\r\n"
                 "AddTab=0x2,0x0\r\nSlaveUserData=0x0\r\n");
    link_->SetTransportFactory({});  // the link's own: CProfibusWnd for type 4
    LinkConnection c;
    // The folder of this path is the one that holds profi.ini, and the last argument has to match
    // the section name [12 Mbit/s] exactly.
    c.Set(LinkType::kProfibus, dir_ / "selvar.dll", platform::msg::Hwnd::Null, 1, "", "", "", "", "", "",
          "12 Mbit/s");
    return link_->Connect(c);
  }
  void queueUnitRequest() {
    OwnedRequest r;
    r.buffer = {0};
    r.rq.step = &unitStep;
    r.rq.kind = iflib::ProtoKind::kOneShot;
    r.rq.timeoutMs = 1000;
    r.rq.targetWindow = static_cast<std::uintptr_t>(target_.hwnd());
    r.rq.completionMessage = kProfibusDone;
    link_->QueueRequest(std::move(r));
    // An empty queue starts its next request when the idle timer expires, so the clock has to pass
    // one idle interval.
    clock_.advance(kIdleIntervalMs);
  }
  // Gives up after two seconds of real time and then returns an empty list, so a missing
  // completion fails the caller's comparison and does not hang the test.
  std::vector<Received> completion() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (target_.only(kProfibusDone).empty() && std::chrono::steady_clock::now() < until)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return target_.only(kProfibusDone);
  }

  suite::testing::TempFolder dir_{"profibus_link"};
  // Kept open for the whole test, because fault_ points to a function inside this library.
  platform::dynlib::Library standIn_;
  platform::profibus::DpTestFaultFn fault_ = nullptr;
  Recorder target_{&clock_};
};

TEST_F(ProfibusLinkTest, AUnitTravelsToTheSlaveAndItsAnswerBack) {
  ASSERT_EQ(connectProfibus(2), 0);
  auto* transport = dynamic_cast<CProfibusWnd*>(link_->GetTransport());
  ASSERT_NE(transport, nullptr);
  EXPECT_EQ(transport->GetFirstRequestAttempts(), 3u);
  queueUnitRequest();
  EXPECT_EQ(completion(), (std::vector<Received>{{kProfibusDone, 0, kProfibusUnitBytes}}));
  // Three header bytes and the four bytes of "ping": the slave sends back the data it was given.
  EXPECT_EQ(std::string(answerSeen().begin(), answerSeen().begin() + 7), std::string("\x10\x02\x04ping", 7));
  link_->Disconnect();
  EXPECT_FALSE(link_->IsConnected());
  EXPECT_EQ(ui_.masterTexts.back(), "<10048>");
}

TEST_F(ProfibusLinkTest, AMasterThatRefusesAStepLeavesTheLinkClosedWithTheDialogsEndMessage) {
  EXPECT_EQ(connectProfibus(2, "refuse 33"), TransportOpen::kStartUpFailed);
  EXPECT_FALSE(link_->IsConnected());
  EXPECT_EQ(link_->GetTransport(), nullptr);
  // rfind with position 0 tests for a prefix only; the details after the message number are left
  // open.
  EXPECT_EQ(link_->ConnectFailureText().rfind("<10047> ", 0), 0u) << link_->ConnectFailureText();
  EXPECT_TRUE(ui_.messages.empty());  // the caller shows the one message
}

TEST_F(ProfibusLinkTest, AClassOneAnswerThatNeverComesIsEventOneForTheRunningRequest) {
  ASSERT_EQ(connectProfibus(1), 0);
  queueUnitRequest();  // class 1 takes one unit at a time: the first goes out, the answer request fails
  EXPECT_EQ(completion(), (std::vector<Received>{{kProfibusDone, 101, 0}}));
  // Both requests report with the same message number, so completion() would otherwise return at
  // once with the earlier 101.
  target_.messages.clear();
  // A single unit: it goes out, and its answer never comes.
  OwnedRequest r;
  r.buffer = {0};
  r.rq.step = [](void* host, const iflib::ProtoHostServices* s, int event) {
    if (event == iflib::ProtoEvent::kStart) {
      std::vector<std::uint8_t> u(kProfibusUnitBytes, 0);
      u[1] = kProfibusStation;
      s->ExpectReceive(host, 1, kProfibusStation, iflib::ProtoReceive::kClearAndArm);
      s->SendBytes(host, u.data(), kProfibusUnitBytes);
      return 5;
    }
    s->SetResult(host, event == iflib::ProtoEvent::kOverflow ? 108 : 0, 0);
    return iflib::kProtoFinished;
  };
  r.rq.kind = iflib::ProtoKind::kOneShot;
  // Far longer than the polling lasts, so that the end of the polling finishes the request and not
  // its own timeout.
  r.rq.timeoutMs = 60000;
  r.rq.targetWindow = static_cast<std::uintptr_t>(target_.hwnd());
  r.rq.completionMessage = kProfibusDone;
  fault_("silence");
  link_->QueueRequest(std::move(r));
  clock_.advance(kIdleIntervalMs);
  auto* transport = dynamic_cast<CProfibusWnd*>(link_->GetTransport());
  ASSERT_NE(transport, nullptr);
  // Stops three polls short of the limit; the three intervals further down then reach it.
  clock_.advance(kProfibusPollIntervalMs * (kProfibusPollLimit - 3));
  pump();
  EXPECT_TRUE(target_.only(kProfibusDone).empty());  // still polling
  clock_.advance(kProfibusPollIntervalMs * 3);
  EXPECT_EQ(completion(), (std::vector<Received>{{kProfibusDone, 108, 0}}));
  link_->Disconnect();  // still takes the master down
  EXPECT_EQ(ui_.masterTexts.back(), "<10048>");
}

}  // namespace
}  // namespace ctrllink::testing
