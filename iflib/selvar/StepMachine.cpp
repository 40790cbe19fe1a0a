/*
 * Runs a request as a table-driven state machine. The host calls a step function with an event;
 * dispatch uses it as an index into the handler table, and the state the handler returns is the
 * index for the next call. An ordinary request goes from poll to telegram to acknowledgement, then
 * to a reply, a further block or the end, while the presence check stops after the poll. Handlers
 * keep no data of their own: flags, timer, received bytes and result are all reached through
 * HostLink.
 */
#include "iflib/selvar/StepMachine.h"

#include <cstring>
#include <new>
#include <string>

#include "iflib/codec/Codec.h"
#include "iflib/contract/ProtoResult.h"
#include "iflib/selvar/HostLink.h"
#include "iflib/selvar/ReplyCheck.h"
#include "iflib/selvar/SelvarConstants.h"

namespace iflib::selvar {

namespace {

using Handler = int (*)(const HostLink&);

// Common error exit. It does not stop the timer itself, because dispatch does that for every
// handler that returns kProtoFinished.
int fail(const HostLink& h, int code) {
  h.clear();
  h.setResult(code, 0);
  return kProtoFinished;
}

// Keeps the request open for the controller to settle; the timer expiry in
// this state ends it with the result already set.
int enterWait(const HostLink& h) {
  h.stopTimer();
  h.setTimeout(kWaitAfterAckMs);
  h.setFlags(static_cast<std::uint8_t>(h.flags() | ProtoFlag::kWaiting));
  h.startTimer();
  return StepState::kWait;
}

// Used by both tables: the state it returns is index 4, which is stepSendTelegram in the ordinary
// table and stepPresenceAck in the presence table.
int stepSendPoll(const HostLink& h) {
  h.startTimer();
  h.clear();
  // Reception is armed before the poll goes out, so that a quick ACK finds it ready.
  h.expect(0, codec::kAck, ProtoReceive::kClearAndArm);
  const std::uint8_t poll[2] = {codec::kEnq, static_cast<std::uint8_t>(codec::kStationBase + h.station())};
  if (!h.send(poll, sizeof poll)) return fail(h, ProtoResult::kSendFailed);
  return StepState::kSendTelegram;
}

// A retry runs on the same record: forget a wait entered by the previous
// attempt, or a timeout of this one would be taken for the end of the wait.
int stepStart(const HostLink& h) {
  const std::uint8_t flags = h.flags();
  if (flags & ProtoFlag::kWaiting) h.setFlags(static_cast<std::uint8_t>(flags & ~ProtoFlag::kWaiting));
  return stepSendPoll(h);
}

int stepSendTelegram(const HostLink& h) {
  const std::string rx = h.received(true);
  // Only the last byte has to be ACK; bytes in front of it are ignored.
  if (rx.empty() || static_cast<std::uint8_t>(rx.back()) != codec::kAck)
    return fail(h, ProtoResult::kUnexpectedAnswer);
  std::uint8_t* buffer = nullptr;
  std::uint32_t offset = 0;
  const std::uint32_t length = h.services()->GetTelegram(h.host(), &buffer, &offset);
  h.expect(1, codec::kAck, ProtoReceive::kArm);
  const std::uint8_t flags = h.flags();
  int next = StepState::kFinalAck;
  // Block sending takes precedence: with both flags set, the ACK leads to the supplier and not to
  // a reply.
  if (flags & ProtoFlag::kBlockSend)
    next = StepState::kNextBlock;
  else if (flags & ProtoFlag::kReplyExpected)
    next = StepState::kAwaitAck;
  if (buffer == nullptr || !h.send(buffer + offset, length)) return fail(h, ProtoResult::kSendFailed);
  return next;
}

int expectNakReason(const HostLink& h) {
  // The count includes the NAK already received. The reason may have arrived together with it, so
  // the condition is also tested at once.
  h.expect(1 + kNakReasonChars, 0, ProtoReceive::kArmAndTest);
  return StepState::kNakReason;
}

int stepAwaitAck(const HostLink& h) {
  const int b = h.firstReceived();
  if (b == codec::kAck) {
    h.expect(0, codec::kEtx, ProtoReceive::kArmAndTest);  // the reply may be here already
    return StepState::kReceiveReply;
  }
  if (b == codec::kNak) return expectNakReason(h);
  return fail(h, ProtoResult::kUnexpectedAnswer);
}

int checkAndParseReply(const HostLink& h, const std::string& rx) {
  // A cancelled request ends before the parser runs, so nothing is written to its result buffer
  // and no result code is set.
  if (h.kind() == ProtoKind::kCancelled) {
    h.clear();
    return kProtoFinished;
  }
  // The parser sees only a reply that has passed the station check and then the block check; the
  // first failure decides the code.
  int code = checkStation(h, rx);
  if (code == 0) code = codec::checkBlockCheck({reinterpret_cast<const std::uint8_t*>(rx.data()), rx.size()});
  if (code != 0) return fail(h, code);
  const ProtoReplyParser parser = h.replyParser();
  code = 0;
  if (parser == nullptr || parser(replyText(rx), h.host(), h.services(), &code) == 1) {
    h.clear();
    h.setResult(code, 0);
    return kProtoFinished;
  }
  // stepSendPoll starts the timer again, so the next telegram gets a full timeout of its own.
  h.stopTimer();
  return stepSendPoll(h);  // the parser asked for the next telegram
}

int stepReceiveReply(const HostLink& h) {
  const std::string rx = h.received(false);
  const std::size_t etx = rx.find(static_cast<char>(codec::kEtx));
  if (etx == std::string::npos) return fail(h, ProtoResult::kUnexpectedAnswer);
  // ETX at index etx plus two check characters make etx + 3 bytes. In ACK, ENQ, station, STX,
  // "SX", ETX the ETX is at index 6, so 9 bytes are needed.
  if (rx.size() < etx + 3) {
    h.expect(static_cast<std::uint32_t>(etx + 3), 0, ProtoReceive::kArmAndTest);
    return StepState::kReceiveRest;
  }
  return checkAndParseReply(h, rx);
}

int stepReceiveRest(const HostLink& h) { return checkAndParseReply(h, h.received(true)); }

int stepFinalAck(const HostLink& h) {
  const int b = h.firstReceived();
  if (b == codec::kNak) return expectNakReason(h);
  if (b != codec::kAck) return fail(h, ProtoResult::kUnexpectedAnswer);
  h.clear();
  // The result is set before the wait begins, since the timer expiry that ends the wait leaves it
  // untouched.
  h.setResult(ProtoResult::kOk, 0);
  return (h.flags() & ProtoFlag::kWaitAfterFinalAck) ? enterWait(h) : kProtoFinished;
}

int stepNakReason(const HostLink& h) {
  const unsigned reason = nakReason(h.received(true));
  // One particular reason code counts as success, although it arrives behind a NAK.
  if (reason == ProtoResult::kNakSuccessReason)
    h.setResult(ProtoResult::kOk, 0);
  else
    h.setResult(ProtoResult::kNakWithReason, reason);
  h.clear();
  return (h.flags() & ProtoFlag::kWaitAfterNakReason) ? enterWait(h) : kProtoFinished;
}

int stepNextBlock(const HostLink& h) {
  const int b = h.firstReceived();
  if (b == codec::kNak) return expectNakReason(h);
  if (b != codec::kAck) return fail(h, ProtoResult::kUnexpectedAnswer);
  const ProtoBlockSupplier supplier = h.blockSupplier();
  int code = 0;
  // The supplier is asked after each acknowledged block. A return of 1, or having no supplier,
  // ends the request with the code it left; any other return starts a new poll for the telegram it
  // placed.
  if (supplier != nullptr && supplier(h.host(), h.services(), &code) != 1) {
    h.stopTimer();
    return stepSendPoll(h);  // the supplier placed the next telegram
  }
  h.clear();
  h.setResult(code, 0);
  return (h.flags() & ProtoFlag::kWaitAfterFinalAck) ? enterWait(h) : kProtoFinished;
}

// Events during the wait change nothing; the timer alone ends it in the normal course.
int stepWait(const HostLink&) { return StepState::kWait; }
int stepIdle(const HostLink&) { return ProtoEvent::kIdle; }

int stepTimerExpired(const HostLink& h) {
  // Expiry has two meanings: the planned end of a wait, where the stored result stands, or a
  // timeout.
  if (h.flags() & ProtoFlag::kWaiting) return kProtoFinished;
  return fail(h, ProtoResult::kTimeout);
}

int stepOverflow(const HostLink& h) { return fail(h, ProtoResult::kOverflow); }

// The presence result is one 32-bit value; a smaller result buffer gets
// only the bytes it holds, a cancelled request nothing.
void writePresence(const HostLink& h, std::uint32_t present) {
  if (h.kind() == ProtoKind::kCancelled) return;
  std::uint32_t size = 0;
  void* result = h.resultBuffer(size);
  if (result == nullptr) return;
  std::memcpy(result, &present, size < sizeof present ? size : sizeof present);
}

int stepPresenceAck(const HostLink& h) {
  const std::string rx = h.received(true);
  if (!rx.empty() && static_cast<std::uint8_t>(rx.back()) == codec::kAck) {
    writePresence(h, 1);
    h.setResult(ProtoResult::kOk, 0);
  } else {
    // Something answered, but not with ACK: this is an error and the presence value stays
    // unwritten, unlike silence, which yields 0.
    h.setResult(ProtoResult::kUnexpectedAnswer, 0);
  }
  h.clear();
  return kProtoFinished;
}

int stepPresenceTimeout(const HostLink& h) {
  writePresence(h, 0);  // no answer means absent, which is no error
  h.setResult(ProtoResult::kOk, 0);
  h.clear();
  return kProtoFinished;
}

// The order is binding. Indexes 0 to 3 are timer expiry, overflow, idle and start; 4 to 11 must
// match the StepState constants, or a returned state would run the wrong handler.
constexpr Handler kProtocolTable[] = {
    stepTimerExpired, stepOverflow,    stepIdle,     stepStart,     stepSendTelegram, stepAwaitAck,
    stepReceiveReply, stepReceiveRest, stepFinalAck, stepNakReason, stepNextBlock,    stepWait,
};

// Ends at index 4, so any higher event is refused by dispatch.
constexpr Handler kPresenceTable[] = {
    stepPresenceTimeout, stepOverflow, stepIdle, stepSendPoll, stepPresenceAck,
};

template <std::size_t N>
int dispatch(const Handler (&table)[N], void* host, const ProtoHostServices* services, int event) {
  const HostLink h(host, services);
  int state = kProtoFinished;
  try {
    // An event outside the table is a host fault; end the request rather
    // than guess a state.
    state = (event >= 0 && static_cast<std::size_t>(event) < N) ? table[event](h)
                                                                : fail(h, ProtoResult::kOverflow);
  } catch (const std::bad_alloc&) {
    // The handlers build strings from received bytes, which can run out of memory; the request
    // then ends with an error code and the exception does not reach the host.
    state = fail(h, ProtoResult::kOverflow);
  }
  if (state == kProtoFinished) h.stopTimer();
  return state;
}

}  // namespace

int Protokoll(void* host, const ProtoHostServices* services, int event) {
  return dispatch(kProtocolTable, host, services, event);
}

int PruefenProtokoll(void* host, const ProtoHostServices* services, int event) {
  return dispatch(kPresenceTable, host, services, event);
}

}  // namespace iflib::selvar
