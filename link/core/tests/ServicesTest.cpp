// The receive side and the send service as a step function sees them.

#include <cstring>
#include <string>

#include "iflib/contract/ProtoRequest.h"
#include "link/core/LinkConstants.h"
#include "link/core/tests/support/LinkFixture.h"
#include "platform/msg/Messages.h"

namespace ctrllink::testing {
namespace {

constexpr std::uint32_t kServicesDone = 0x510;
constexpr std::uint8_t kEtx = 0x03;

// Buffer byte 0: the ExpectReceive mode. Arms for ETX; when the receive
// completes, copies what arrived into the result (twice: the first copy
// keeps the bytes) and reports the count as value; event 1 reports 108 and
// the count held.
int receiveStep(void* host, const iflib::ProtoHostServices* s, int event) {
  std::uint8_t* buffer = nullptr;
  std::uint32_t offset = 0;
  s->GetTelegram(host, &buffer, &offset);
  if (event == iflib::ProtoEvent::kStart) {
    s->ExpectReceive(host, 0, kEtx, buffer[0]);
    return 5;
  }
  if (event == iflib::ProtoEvent::kOverflow) {
    s->SetResult(host, 108, s->GetReceivedCount(host));
    return iflib::kProtoFinished;
  }
  std::uint32_t size = 0;
  auto* out = static_cast<char*>(s->GetResultBuffer(host, &size));
  s->CopyReceived(host, reinterpret_cast<std::uint8_t*>(out), size, 0);
  const std::uint32_t n = s->CopyReceived(host, reinterpret_cast<std::uint8_t*>(out), size, 1);
  s->SetResult(host, 0, n);
  return iflib::kProtoFinished;
}

// Sends as many bytes as buffer bytes 0..3 say; reports SendBytes' answer.
int sendAnnouncedLengthStep(void* host, const iflib::ProtoHostServices* s, int) {
  std::uint8_t* buffer = nullptr;
  std::uint32_t offset = 0;
  s->GetTelegram(host, &buffer, &offset);
  std::uint32_t length = 0;
  std::memcpy(&length, buffer, sizeof length);
  const std::string bytes(length, 'z');
  s->SetResult(host, s->SendBytes(host, reinterpret_cast<const std::uint8_t*>(bytes.data()), length), 0);
  return iflib::kProtoFinished;
}

class ServicesTest : public LinkFixture {
 protected:
  void SetUp() override {
    ASSERT_EQ(connect(), 0);
    // The first request after a connect may be retried (a non-zero value
    // counts too); spend that on a request of its own.
    link_->QueueRequest(fakeRequest('0', 0, iflib::ProtoKind::kOneShot, target_.hwnd(), kServicesDone + 1));
    clock_.advance(100 + 50);
    target_.messages.clear();
  }

  void queueReceive(int mode) {
    OwnedRequest r;
    r.buffer = {static_cast<std::uint8_t>(mode)};
    r.rq.step = &receiveStep;
    r.rq.targetWindow = static_cast<std::uintptr_t>(target_.hwnd());
    r.rq.completionMessage = kServicesDone;
    r.rq.result = result_;
    r.rq.resultSize = sizeof result_;
    link_->QueueRequest(std::move(r));
  }

  Recorder target_{&clock_};
  char result_[64] = {};
};

TEST_F(ServicesTest, AnEndByteInMidChunkCompletesAndTheBytesBehindItStay) {
  queueReceive(iflib::ProtoReceive::kArm);
  clock_.advance(100);
  transport_->Deliver("ab");
  pump();
  EXPECT_TRUE(target_.messages.empty());
  transport_->Deliver(
      std::string("c\x03"
                  "de",
                  4));
  pump();
  ASSERT_EQ(target_.only(kServicesDone), (std::vector<Received>{{kServicesDone, 0, 6}}));
  EXPECT_EQ(std::string(result_, 6), std::string("abc\x03"
                                                 "de",
                                                 6));
}

TEST_F(ServicesTest, ModeTwoFindsAReplyThatArrivedBeforeItWasArmed) {
  clock_.advance(100);  // idle: bytes arriving now are only stored
  transport_->Deliver(std::string("xy\x03", 3));
  pump();
  queueReceive(iflib::ProtoReceive::kArmAndTest);
  clock_.advance(100);  // starts and completes at once, without another data message
  EXPECT_EQ(target_.only(kServicesDone), (std::vector<Received>{{kServicesDone, 0, 3}}));
}

TEST_F(ServicesTest, MoreThanTheReceiveCapacityEndsTheReceiveWithEventOne) {
  queueReceive(iflib::ProtoReceive::kArm);
  clock_.advance(100);
  transport_->Deliver(std::string(kSerialReceiveCapacity + 1, 'x'));
  pump();
  EXPECT_EQ(target_.only(kServicesDone),
            (std::vector<Received>{{kServicesDone, 108, kSerialReceiveCapacity}}));
}

TEST_F(ServicesTest, AReceiveErrorReachesAnArmedReceiveAsEventOne) {
  queueReceive(iflib::ProtoReceive::kArm);
  clock_.advance(100);
  transport_->DeliverError();
  pump();
  EXPECT_EQ(target_.only(kServicesDone), (std::vector<Received>{{kServicesDone, 108, 0}}));
}

TEST_F(ServicesTest, ADataMessageOfAnotherSessionIsIgnored) {
  queueReceive(iflib::ProtoReceive::kArm);
  clock_.advance(100);
  // A message left over from an earlier session names a session that is not
  // open; the link must not touch the transport's bytes for it.
  platform::msg::PostMessage(link_->GetSafeHwnd(), WM_SERIAL_DATA, transport_->Session() - 1, 1);
  pump();
  EXPECT_TRUE(target_.messages.empty());
  transport_->Deliver(std::string("\x03", 1));
  pump();
  EXPECT_EQ(target_.only(kServicesDone).size(), 1u);
}

TEST_F(ServicesTest, SendBytesTakesExactlyTheTransmitCapacity) {
  for (const std::uint32_t length : {kSerialSendCapacity, kSerialSendCapacity + 1}) {
    OwnedRequest r;
    r.buffer.resize(4);
    std::memcpy(r.buffer.data(), &length, sizeof length);
    r.rq.step = &sendAnnouncedLengthStep;
    r.rq.targetWindow = static_cast<std::uintptr_t>(target_.hwnd());
    r.rq.completionMessage = kServicesDone;
    link_->QueueRequest(std::move(r));
    clock_.advance(100);
    pump();
  }
  EXPECT_EQ(target_.only(kServicesDone),
            (std::vector<Received>{{kServicesDone, 0, 0}, {kServicesDone, 1, 0}}));
  ASSERT_EQ(transport_->written.size(), 1u);
  EXPECT_EQ(transport_->written[0].size(), kSerialSendCapacity);
}

}  // namespace
}  // namespace ctrllink::testing
