/*
 * Runs the host's bytes one by one through a phase machine and returns the chunks to send back. An
 * ENQ and a matching station character earn an ACK, after which one telegram is collected from STX
 * to ETX plus two check characters, answered, and the line falls idle again. An active monitor or
 * panel gets each character ahead of the phases. Phase and partial frame outlive a call, so the
 * host's bytes may arrive split anywhere. Queued faults are drawn on the way and alter the answer
 * to a poll or telegram.
 */
#include "tools/kvxsim/SimController.h"

#include <cstdio>

#include "tools/kvxsim/SimFraming.h"

namespace tools::kvxsim {

namespace {

bool isPollFault(SimFaultKind k) {
  return k == SimFaultKind::NakPoll || k == SimFaultKind::SilentPoll ||
         k == SimFaultKind::GarbageAfterPollAck;
}

std::string nakTelegram(unsigned reason) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "%04X", reason & 0xFFFF);
  return std::string(1, kNak) + hex;
}

}  // namespace

// Looks at the front of the queue only, so order holds across both kinds: with Nak then SilentPoll
// queued, the next poll is answered normally, its telegram takes the Nak, and the poll after that
// stays silent.
SimFault SimController::takeFault(bool forPoll) {
  if (faults_.empty() || isPollFault(faults_.front().kind) != forPoll) return {};
  SimFault f = std::move(faults_.front());
  faults_.pop_front();
  return f;
}

std::vector<std::string> SimController::receive(std::string_view bytes) {
  std::vector<std::string> out;
  for (char c : bytes) {
    if (monitor_.active()) {
      monitor_.receive(c, out);
      continue;
    }
    if (panel_.active()) {
      if (!panel_.receive(c, out)) phase_ = Phase::PollStation;  // the ENQ may begin a poll
      continue;
    }
    switch (phase_) {
      case Phase::Idle:
        if (c == kEnq) phase_ = Phase::PollStation;
        break;
      case Phase::PollStation:
        onPoll(c, out);
        break;
      case Phase::AwaitStx:
        if (c == kEnq) phase_ = Phase::PollStation;
        if (c == kStx) {
          frame_.assign(1, c);
          phase_ = Phase::InTelegram;
        }
        break;
      case Phase::InTelegram:
        frame_ += c;
        if (c == kEtx) {
          phase_ = Phase::Checks;
          checksLeft_ = 2;
        }
        break;
      // Counted rather than searched for, since a check character may itself have the value of ETX
      // or ENQ.
      case Phase::Checks:
        frame_ += c;
        if (--checksLeft_ == 0) onTelegram(out);
        break;
    }
  }
  return out;
}

void SimController::onPoll(char stationChar, std::vector<std::string>& out) {
  // The station travels as 0x40 plus its number, so 'A' (0x41) addresses station 1.
  const auto addressed = static_cast<std::uint8_t>(static_cast<unsigned char>(stationChar) - 0x40);
  phase_ = Phase::Idle;
  const bool zero = addressed == 0 && answersStationZero_;
  if (addressed != state_.station && !zero) return;  // another station's poll
  ++state_.polls;
  // Stands before takeFault, so a poll ignored during the restart uses up no queued fault.
  if (state_.quietPolls > 0) {  // still restarting
    --state_.quietPolls;
    return;
  }
  const SimFault fault = takeFault(true);
  if (fault.kind == SimFaultKind::SilentPoll) return;
  if (fault.kind == SimFaultKind::NakPoll) {
    out.emplace_back(1, kNak);
    return;
  }
  std::string ack(1, kAck);
  if (fault.kind == SimFaultKind::GarbageAfterPollAck) ack += fault.garbage;
  out.push_back(ack);
  phase_ = Phase::AwaitStx;
}

void SimController::onTelegram(std::vector<std::string>& out) {
  phase_ = Phase::Idle;
  // Comes first, so a damaged frame switches nothing, is not logged and leaves refusals and faults
  // for the next telegram.
  if (!frameCheckMatches(frame_)) {
    out.push_back(nakTelegram(kBadCheckReason));
    return;
  }
  // The frame holds STX, text, ETX and two checks: "YS" makes six bytes, and size - 4 from index 1
  // gives back its two.
  if (SimMonitor::isSwitchTelegram(std::string_view(frame_).substr(1, frame_.size() - 4))) {
    // The monitor sees the bus table where the controller keeps it.
    if (!state_.busTable.empty()) monitor_.flash().write(kBusTableAddress, state_.busTable);
    monitor_.enter(out);
    return;
  }
  if (SimPanel::isPanelTelegram(std::string_view(frame_).substr(1, frame_.size() - 4))) {
    state_.telegrams.push_back(frame_.substr(1, frame_.size() - 4));
    out.emplace_back(1, kAck);
    panel_.enter(out);
    return;
  }
  const std::string_view text = std::string_view(frame_).substr(1, frame_.size() - 4);
  unsigned refusal = 0;
  // A refusal by name goes ahead of the fault queue, so a queued telegram fault waits for the next
  // telegram.
  if (fails_->take(telegramKey(text), refusal)) {
    state_.telegrams.emplace_back(text);
    out.push_back(nakTelegram(refusal));
    return;
  }
  const SimFault fault = takeFault(false);
  // A refused telegram changes nothing, as one refused on purpose above.
  if (fault.kind == SimFaultKind::Nak) {
    state_.telegrams.emplace_back(text);
    out.push_back(nakTelegram(fault.nakReason));
    return;
  }
  const SimAnswer answer = answerTelegram(state_, text);
  // The state has already taken the telegram here: with SilentTelegram the host hears nothing
  // although the command was carried out, and Flood sends ACK even where the answer was a NAK.
  switch (fault.kind) {
    case SimFaultKind::SilentTelegram:
      return;
    case SimFaultKind::Flood:
      deliver(std::string(1, kAck), std::string(fault.count, 'x'), out);
      return;
    default:
      break;
  }
  if (!answer.ack) {
    out.push_back(nakTelegram(answer.nakReason));
    return;
  }
  // A bare ACK bypasses replyFrame, so a fault such as BadCheck is then used up without effect.
  deliver(std::string(1, kAck), answer.hasReply ? replyFrame(answer, fault) : std::string(), out);
}

// Oversized and OtherStation act before framing, so their checks still match; the other faults
// damage the finished frame.
std::string SimController::replyFrame(const SimAnswer& answer, const SimFault& fault) const {
  std::string text = answer.reply;
  if (fault.kind == SimFaultKind::Oversized) text.append(fault.count, 'x');
  std::uint8_t station = state_.station;
  if (fault.kind == SimFaultKind::OtherStation) ++station;
  std::string frame = frameReply(station, text);
  if (fault.kind == SimFaultKind::BadCheck) frame.back() = static_cast<char>(frame.back() ^ 0x01);
  if (fault.kind == SimFaultKind::Truncated) frame.resize(frame.size() - 2);
  if (fault.kind == SimFaultKind::GarbageBeforeEnq) frame.insert(0, fault.garbage);
  return frame;
}

// A ten-byte reply leaves as one chunk of 11, as 11 single bytes, as 1, 8 and 2, or as 1 and 10,
// in the order of the cases below. An empty reply leaves just the ACK.
void SimController::deliver(const std::string& ack, const std::string& reply,
                            std::vector<std::string>& out) const {
  switch (delivery_) {
    case SimDelivery::AckWithReply:
      out.push_back(ack + reply);
      return;
    case SimDelivery::Trickle:
      for (char c : ack + reply) out.emplace_back(1, c);
      return;
    case SimDelivery::ChecksLater:
      out.push_back(ack);
      if (reply.size() > 2) {
        out.push_back(reply.substr(0, reply.size() - 2));
        out.push_back(reply.substr(reply.size() - 2));
      } else if (!reply.empty()) {
        out.push_back(reply);
      }
      return;
    case SimDelivery::AckThenReply:
      out.push_back(ack);
      if (!reply.empty()) out.push_back(reply);
      return;
  }
}

}  // namespace tools::kvxsim
