/*
 * Plays whole protocol runs through the step machine Protokoll and checks how they end.
 * ScriptedHost supplies the host services and a manual clock and passes what the machine sends to
 * the simulator, whose answers wait in pending() until they are delivered. A normal run is a poll,
 * its ACK, the telegram, another ACK and the reply; delivery modes and injected faults vary that
 * path, and a presence check stops after the poll. Where the states in between matter, a test
 * steps by hand instead of calling run().
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "iflib/codec/Codec.h"
#include "iflib/contract/ProtoResult.h"
#include "iflib/selvar/StatusRequests.h"
#include "iflib/selvar/StepMachine.h"
#include "iflib/tests/support/BuiltRequest.h"
#include "iflib/tests/support/ScriptedHost.h"
#include "tools/kvxsim/SimController.h"

namespace iflib::selvar {
namespace {

using testing::BuiltRequest;
using testing::ScriptedHost;
using tools::kvxsim::SimController;
using tools::kvxsim::SimDelivery;
using tools::kvxsim::SimFault;
using tools::kvxsim::SimFaultKind;

// The returned function refers to sim, which must therefore outlive the host that calls it.
ScriptedHost::Peer peerOf(SimController& sim) {
  return [&sim](std::string_view sent) { return sim.receive(sent); };
}

// One status request against the simulator, with a 41-byte status block.
struct StatusRun {
  // The order of the members matters: host is initialised from built and sim and so comes last.
  // Tests may still change built.request afterwards, because the host works on that same record.
  SimController sim;
  BuiltRequest built = BuiltRequest::make(&StatusHolenS);
  std::vector<std::uint8_t> status = std::vector<std::uint8_t>(41, 0xEE);
  ScriptedHost host{built.request, peerOf(sim)};

  StatusRun() { built.setResult(status, 41); }
};

TEST(StepMachine, StatusSucceedsWhateverTheChunksOfTheAnswer) {
  const SimDelivery deliveries[] = {SimDelivery::AckThenReply, SimDelivery::AckWithReply,
                                    SimDelivery::ChecksLater, SimDelivery::Trickle};
  for (SimDelivery d : deliveries) {
    StatusRun r;
    r.sim.state().statusBytes = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    r.sim.setDelivery(d);
    ASSERT_TRUE(r.host.run()) << static_cast<int>(d);
    EXPECT_EQ(r.host.resultCode(), 0) << static_cast<int>(d);
    EXPECT_EQ(r.status[0], 12);
    EXPECT_EQ(r.status[2 + 1], 1);
    EXPECT_FALSE(r.host.timerRunning());
    // Poll, telegram; the host never acknowledges the reply.
    ASSERT_EQ(r.host.sent().size(), 2u);
    EXPECT_EQ(r.host.sent()[0], std::string("\x05\x41", 2));
    // The check characters "0:" read as 0x0A, which equals the XOR of the four bytes before them
    // (0x02, 0x53, 0x58, 0x03). The literal is split so that the hex escape does not take in the
    // 0.
    EXPECT_EQ(r.host.sent()[1], std::string("\x02SX\x03"
                                            "0:",
                                            6));
  }
}

TEST(StepMachine, ReplyWithoutCheckCharactersWaitsForExactlyTwoMore) {
  StatusRun r;
  r.sim.setDelivery(SimDelivery::ChecksLater);
  r.host.start();
  // The answers to the telegram are queued during this call, behind the ACK still at the front, so
  // the pop_front afterwards removes the right entry.
  r.host.deliver(r.host.pending().front());  // ACK to the poll: the telegram goes out
  r.host.pending().pop_front();
  ASSERT_EQ(r.host.lastState(), StepState::kAwaitAck);
  std::string ack = r.host.pending()[0], upToEtx = r.host.pending()[1], checks = r.host.pending()[2];
  r.host.pending().clear();
  r.host.deliver(ack + upToEtx);  // reply in the same chunk as the ACK, checks missing
  EXPECT_EQ(r.host.lastState(), StepState::kReceiveRest);
  r.host.deliver(checks.substr(0, 1));
  EXPECT_FALSE(r.host.finished());
  r.host.deliver(checks.substr(1));
  EXPECT_TRUE(r.host.finished());
  EXPECT_EQ(r.host.resultCode(), 0);
}

TEST(StepMachine, FaultsEndWithTheirCodes) {
  struct Case {
    const char* name;
    SimFault fault;
    int code;
    std::uint32_t value;
  };
  // A NAK to the poll counts as no answer, while a NAK to the telegram hands its reason on as the
  // value: 0x0012 gives 0x12. Reason 0x8000 ends as success with value 0.
  const Case cases[] = {
      {"nak to the poll is a timeout", {SimFaultKind::NakPoll}, ProtoResult::kTimeout, 0},
      {"silent station", {SimFaultKind::SilentPoll}, ProtoResult::kTimeout, 0},
      {"bytes behind the poll ack",
       {SimFaultKind::GarbageAfterPollAck, 0, "zz"},
       ProtoResult::kUnexpectedAnswer,
       0},
      {"nak with reason", {SimFaultKind::Nak, 0x0012}, ProtoResult::kNakWithReason, 0x12},
      {"nak 8000 refuses nothing", {SimFaultKind::Nak, 0x8000}, ProtoResult::kOk, 0},
      {"no answer to the telegram", {SimFaultKind::SilentTelegram}, ProtoResult::kTimeout, 0},
      {"bad block check", {SimFaultKind::BadCheck}, ProtoResult::kBlockCheck, 0},
      {"other station", {SimFaultKind::OtherStation}, ProtoResult::kOtherStation, 0},
      {"reply cut after etx", {SimFaultKind::Truncated}, ProtoResult::kTimeout, 0},
      {"garbage before enq", {SimFaultKind::GarbageBeforeEnq, 0, "noise"}, ProtoResult::kOk, 0},
      {"flood beyond the receive buffer", {SimFaultKind::Flood, 0, {}, 20481}, ProtoResult::kOverflow, 0},
      {"reply larger than the receive buffer",
       {SimFaultKind::Oversized, 0, {}, 30000},
       ProtoResult::kOverflow,
       0},
  };
  for (const Case& c : cases) {
    StatusRun r;
    r.sim.injectNext(c.fault);
    ASSERT_TRUE(r.host.run()) << c.name;
    EXPECT_EQ(r.host.resultCode(), c.code) << c.name;
    EXPECT_EQ(r.host.resultValue(), c.value) << c.name;
    EXPECT_FALSE(r.host.timerRunning()) << c.name;
    EXPECT_EQ(r.host.receivedCount(), 0u) << c.name;
  }
}

TEST(StepMachine, TimeoutComesFromTheManualClock) {
  StatusRun r;
  r.sim.injectNext({SimFaultKind::SilentTelegram});
  ASSERT_TRUE(r.host.run());
  EXPECT_EQ(r.host.resultCode(), ProtoResult::kTimeout);
  // The clock stands at exactly the 10000 ms timeout of the request, so the answer to the poll
  // cost no time.
  EXPECT_EQ(r.host.nowMs(), 10000u);
}

TEST(StepMachine, SendFailureEndsWith101) {
  StatusRun r;
  r.host.failSends(true);
  ASSERT_TRUE(r.host.run());
  EXPECT_EQ(r.host.resultCode(), ProtoResult::kSendFailed);
  EXPECT_FALSE(r.host.timerRunning());
}

TEST(StepMachine, StationZeroAcceptsAnyStationAndReportsIt) {
  StatusRun r;
  r.sim.state().station = 7;
  // Station 0 in the request stands for no particular station; the 7 that answered is handed back
  // in replyStation.
  r.built.request.station = 0;
  ASSERT_TRUE(r.host.run());
  EXPECT_EQ(r.host.resultCode(), 0);
  EXPECT_EQ(r.built.request.replyStation, 7);
}

TEST(StepMachine, CancelledRequestEndsWithoutResult) {
  StatusRun r;
  // The code 0 does not mean that a result was written: the block still holds its 0xEE fill.
  r.built.request.kind = ProtoKind::kCancelled;
  ASSERT_TRUE(r.host.run());
  EXPECT_EQ(r.host.resultCode(), 0);
  EXPECT_EQ(r.status, std::vector<std::uint8_t>(41, 0xEE));
}

TEST(StepMachine, ResetStaysOpenForTheWaitAndEndsWithSuccess) {
  SimController sim;
  BuiltRequest b = BuiltRequest::make(&SoftwareResetS);
  ScriptedHost host(b.request, peerOf(sim));
  host.start();
  // run() is not used because the wait itself is under test: the loop delivers what is queued and
  // leaves the timer alone.
  while (!host.pending().empty()) {
    host.deliver(host.pending().front());
    host.pending().pop_front();
  }
  EXPECT_EQ(host.lastState(), StepState::kWait);
  EXPECT_EQ(host.timerIntervalMs(), 3000u);
  host.deliver(std::string("\x06", 1));  // bytes during the wait are ignored
  EXPECT_FALSE(host.finished());
  // Here the expiring timer means success, whereas a timer that expires while an answer is due
  // ends with kTimeout.
  host.fireTimer();
  EXPECT_TRUE(host.finished());
  EXPECT_EQ(host.resultCode(), 0);
  EXPECT_EQ(host.nowMs(), 3000u);
  EXPECT_EQ(sim.state().resets, 1);
}

// A retry runs on the same record. After a NAK-reason wait the waiting
// flag must not turn the retry's timeout into success.
TEST(StepMachine, RetryAfterAWaitStillReportsATimeout) {
  SimController sim;
  BuiltRequest b = BuiltRequest::make(&SoftwareResetS);
  // Replaces the flags of the reset request, so that the wait follows a NAK with a reason here.
  b.request.flags = ProtoFlag::kWaitAfterNakReason;
  ScriptedHost host(b.request, peerOf(sim));
  sim.injectNext({SimFaultKind::Nak, 0x0042});
  ASSERT_TRUE(host.run());
  EXPECT_EQ(host.resultCode(), ProtoResult::kNakWithReason);
  EXPECT_EQ(host.resultValue(), 0x42u);
  // The flag survives the first run on the record, which is the state the second run has to cope
  // with: a silent poll must end with kTimeout.
  EXPECT_TRUE(b.request.flags & ProtoFlag::kWaiting);

  sim.injectNext({SimFaultKind::SilentPoll});
  ASSERT_TRUE(host.run());
  EXPECT_EQ(host.resultCode(), ProtoResult::kTimeout);
}

// Presence check: poll only.
TEST(PresenceCheck, ReportsPresenceAndAbsence) {
  struct Case {
    const char* name;
    SimFault fault;
    std::uint32_t present;
    int code;
  };
  // Silence and a NAK are valid findings, so the code stays 0 and the result says 0. Bytes behind
  // the ACK are an error and leave the result untouched.
  const Case cases[] = {
      {"station answers", {}, 1, 0},
      {"station silent", {SimFaultKind::SilentPoll}, 0, 0},
      {"nak is no answer", {SimFaultKind::NakPoll}, 0, 0},
      {"bytes behind the ack",
       {SimFaultKind::GarbageAfterPollAck, 0, "x"},
       0xEEEEEEEE,
       ProtoResult::kUnexpectedAnswer},
  };
  for (const Case& c : cases) {
    SimController sim;
    sim.injectNext(c.fault);
    BuiltRequest b = BuiltRequest::make(&PruefenObSteuerungVorhanden);
    EXPECT_EQ(b.size, 0);
    EXPECT_EQ(b.request.timeoutMs, 100u);
    std::uint32_t present = 0xEEEEEEEE;
    b.request.result = &present;
    b.request.resultSize = sizeof present;
    ScriptedHost host(b.request, peerOf(sim));
    ASSERT_TRUE(host.run()) << c.name;
    EXPECT_EQ(host.resultCode(), c.code) << c.name;
    EXPECT_EQ(present, c.present) << c.name;
    EXPECT_EQ(host.sent().size(), 1u) << c.name;  // no telegram after the poll
    EXPECT_FALSE(host.timerRunning()) << c.name;
  }
}

TEST(PresenceCheck, OneByteResultGetsOneByte) {
  SimController sim;
  BuiltRequest b = BuiltRequest::make(&PruefenObSteuerungVorhanden);
  std::vector<std::uint8_t> present(1, 0xEE);  // exact size: a wider write is caught
  b.setResult(present, 1);
  ScriptedHost host(b.request, peerOf(sim));
  ASSERT_TRUE(host.run());
  EXPECT_EQ(present[0], 1);
}

// Multi-telegram paths of the machine, on hand-made requests: a block send
// that sends two telegrams, and a reply parser that asks for a second reply.
int supplySecondReset(void* host, const ProtoHostServices* s, int* code) {
  std::uint32_t offset = 0;
  std::uint8_t* buffer = nullptr;
  s->GetTelegram(host, &buffer, &offset);
  *code = 0;
  // At offset 0 the first telegram has gone out and the second follows. At offset 6 there is
  // nothing left, and the return value 1 ends the sending.
  if (offset != 0) return 1;
  // A "!!" telegram takes 6 bytes, 2 of text and 4 of framing, so the second one has offset 6 and
  // length 6.
  s->SetTelegram(host, 6, 6);
  return 0;
}

int parseTwice(std::string_view, void* host, const ProtoHostServices* s, int* code) {
  std::uint32_t size = 0;
  auto* replies = static_cast<int*>(s->GetResultBuffer(host, &size));
  *code = 0;
  // The counter lives in the result buffer itself: the first reply returns 0 to ask for another,
  // the second returns 1 to finish.
  return ++*replies == 2 ? 1 : 0;
}

TEST(StepMachine, BlockSendAndRepeatedReplyPollAgainPerTelegram) {
  SimController sim;
  sim.state().lenient = true;  // two resets in a row stand for any blocks; a controller would restart
  std::vector<std::uint8_t> buffer(12);
  codec::buildTelegram("!!", buffer.data());
  codec::buildTelegram("!!", buffer.data() + 6);
  ProtoRequest send;
  send.step = &Protokoll;
  send.blockSupplier = &supplySecondReset;
  send.buffer = buffer.data();
  send.telegramLength = 6;
  send.flags = ProtoFlag::kBlockSend;
  send.timeoutMs = 1000;
  send.station = 1;
  ScriptedHost sendHost(send, peerOf(sim));
  ASSERT_TRUE(sendHost.run());
  EXPECT_EQ(sendHost.resultCode(), 0);
  EXPECT_EQ(sim.state().resets, 2);
  EXPECT_EQ(sendHost.sent().size(), 4u);

  BuiltRequest fetch = BuiltRequest::make(&StatusHolenS);
  int replies = 0;
  fetch.request.result = &replies;
  fetch.request.replyParser = &parseTwice;
  ScriptedHost fetchHost(fetch.request, peerOf(sim));
  ASSERT_TRUE(fetchHost.run());
  EXPECT_EQ(replies, 2);
  // The simulator counts across both hosts: 2 polls for the two blocks and 2 for the two replies.
  EXPECT_EQ(sim.state().polls, 2 + 2);
}

TEST(StepMachine, EventOutsideTheTableEndsTheRequest) {
  BuiltRequest b = BuiltRequest::make(&StatusHolenS);
  ScriptedHost host(b.request);
  host.start();
  // An unknown event finishes the request and reports kOverflow. start() comes first, so that the
  // timer check covers a request already under way.
  EXPECT_EQ(Protokoll(&host, &ScriptedHost::services(), 42), kProtoFinished);
  EXPECT_EQ(host.resultCode(), ProtoResult::kOverflow);
  EXPECT_FALSE(host.timerRunning());
}

}  // namespace
}  // namespace iflib::selvar
