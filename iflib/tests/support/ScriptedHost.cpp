/*
 * Drives one request's step function in a test, with a clock that only moves when the timer fires.
 * start() makes the first step; what the step sends goes straight to the peer, whose answers wait
 * in a queue. runToEnd() then delivers queued chunks one by one and fires the timer only when the
 * queue is empty, so an answer always beats a timeout. Received bytes gather until the armed count
 * or end byte is reached, which triggers the next step. The step function reaches the host through
 * a table of static functions and an opaque handle.
 */
#include "iflib/tests/support/ScriptedHost.h"

#include <algorithm>
#include <cstring>

namespace iflib::testing {

namespace {
// The handle is the host pointer that runStep passes to the step function; no other pointer may be
// given to the services.
ScriptedHost& self(void* h) { return *static_cast<ScriptedHost*>(h); }
}  // namespace

ScriptedHost::ScriptedHost(ProtoRequest& request, Peer peer) : rq_(request), peer_(std::move(peer)) {}

const ProtoHostServices& ScriptedHost::services() {
  // Built once and shared by all hosts, which works because the entries keep no state and find
  // their host through the handle.
  static const ProtoHostServices table = [] {
    ProtoHostServices s;
    s.StartRequestTimer = &startTimer;
    s.StopRequestTimer = &stopTimer;
    s.GetReplyParser = &getReplyParser;
    s.SetReplyParser = &setReplyParser;
    s.GetResultBuffer = &getResultBuffer;
    s.GetTelegram = &getTelegram;
    s.GetFlags = &getFlags;
    s.SetFlags = &setFlags;
    s.SetTimeout = &setTimeout;
    s.GetKind = &getKind;
    s.GetStation = &getStation;
    s.GetReplyStation = &getReplyStation;
    s.SetReplyStation = &setReplyStation;
    s.SetTelegram = &setTelegram;
    s.GetBlockSupplier = &getBlockSupplier;
    s.ExpectReceive = &expectReceive;
    s.SendBytes = &sendBytes;
    s.SetResult = &setResult;
    s.GetReceivedCount = &getReceivedCount;
    s.CopyReceived = &copyReceived;
    return s;
  }();
  return table;
}

// Clears the outcome and the sent frames of an earlier run, but not the received bytes, the queued
// chunks, the timer or the clock.
void ScriptedHost::start() {
  finished_ = false;
  sent_.clear();
  resultCode_ = 0;
  resultValue_ = 0;
  runStep(ProtoEvent::kStart);
}

// Like the link: the step function runs again at once while an
// ExpectReceive in mode 2 found its reply already there.
void ScriptedHost::runStep(int event) {
  // The returned state is kept and handed back as the event of the next ordinary step, so the step
  // function finds its place by it.
  state_ = rq_.step(this, &services(), event);
  while (runAgain_ && state_ != kProtoFinished) {
    runAgain_ = false;
    state_ = rq_.step(this, &services(), state_);
  }
  // A request that finishes may leave the flag set; it must not cause an extra step later.
  runAgain_ = false;
  if (state_ == kProtoFinished) finished_ = true;
}

void ScriptedHost::deliver(std::string_view chunk) {
  bool completed = false;
  bool overflow = false;
  for (char c : chunk) {
    // A full buffer drops the rest of the chunk. If a receive was still waiting, the step function
    // is told by kOverflow; otherwise the loss is silent.
    if (received_.size() >= kReceiveCapacity) {
      if (receiveArmed()) overflow = completed = true;
      awaited_ = 0;
      endByte_ = 0;
      break;
    }
    received_ += c;
    if (!receiveArmed()) continue;
    // The count is compared with everything in the buffer, including bytes from before the arming.
    // Once met, the receive is disarmed and the remaining bytes are only stored, so one chunk
    // causes at most one step.
    if ((endByte_ != 0 && static_cast<std::uint8_t>(c) == endByte_) ||
        (awaited_ > 0 && received_.size() >= awaited_)) {
      awaited_ = 0;
      endByte_ = 0;
      completed = true;
    }
  }
  if (completed && !finished_) runStep(overflow ? ProtoEvent::kOverflow : state_);
}

void ScriptedHost::fireTimer() {
  if (!timerRunning_) return;
  now_ = deadline_;
  // Started at 0 with 3000 ms, the timer fires at 3000 and is next due at 6000, unless it is
  // stopped or restarted.
  deadline_ = now_ + timerInterval_;  // periodic, as window timers are
  if (!finished_) runStep(ProtoEvent::kTimerExpired);
}

bool ScriptedHost::run(int maxEvents) {
  start();
  return runToEnd(maxEvents);
}

// Each chunk or expiry uses one event. False means that the events ran out, or that neither a
// chunk nor a running timer is left to move the request on.
bool ScriptedHost::runToEnd(int maxEvents) {
  for (int i = 0; i < maxEvents && !finished_; ++i) {
    if (!pending_.empty()) {
      // Taken off the queue before delivery, because the step it triggers may send and so append
      // new answers.
      const std::string chunk = std::move(pending_.front());
      pending_.pop_front();
      deliver(chunk);
    } else if (timerRunning_) {
      fireTimer();
    } else {
      return false;
    }
  }
  return finished_;
}

int ScriptedHost::startTimer(void* h) {
  ScriptedHost& s = self(h);
  s.timerRunning_ = true;
  ++s.timerStarts_;
  // The interval is fixed here; a timeout changed later takes effect only when the timer is
  // started again.
  s.timerInterval_ = s.rq_.timeoutMs;
  s.deadline_ = s.now_ + s.timerInterval_;
  return 1;
}
void ScriptedHost::stopTimer(void* h) { self(h).timerRunning_ = false; }
ProtoReplyParser ScriptedHost::getReplyParser(void* h) { return self(h).rq_.replyParser; }
void ScriptedHost::setReplyParser(void* h, ProtoReplyParser p) { self(h).rq_.replyParser = p; }
void* ScriptedHost::getResultBuffer(void* h, std::uint32_t* size) {
  *size = self(h).rq_.resultSize;
  return self(h).rq_.result;
}
std::uint32_t ScriptedHost::getTelegram(void* h, std::uint8_t** buffer, std::uint32_t* offset) {
  *buffer = self(h).rq_.buffer;
  *offset = self(h).rq_.telegramOffset;
  return self(h).rq_.telegramLength;
}
std::uint8_t ScriptedHost::getFlags(void* h) { return self(h).rq_.flags; }
void ScriptedHost::setFlags(void* h, std::uint8_t f) { self(h).rq_.flags = f; }
void ScriptedHost::setTimeout(void* h, std::uint32_t ms) { self(h).rq_.timeoutMs = ms; }
std::uint8_t ScriptedHost::getKind(void* h) { return self(h).rq_.kind; }
std::uint8_t ScriptedHost::getStation(void* h) { return self(h).rq_.station; }
std::uint8_t ScriptedHost::getReplyStation(void* h) { return self(h).rq_.replyStation; }
void ScriptedHost::setReplyStation(void* h, std::uint8_t s) { self(h).rq_.replyStation = s; }
void ScriptedHost::setTelegram(void* h, std::uint32_t length, std::uint32_t offset) {
  self(h).rq_.telegramLength = length;
  self(h).rq_.telegramOffset = offset;
}
ProtoBlockSupplier ScriptedHost::getBlockSupplier(void* h) { return self(h).rq_.blockSupplier; }

void ScriptedHost::expectReceive(void* h, std::uint32_t count, std::uint32_t end, int mode) {
  ScriptedHost& s = self(h);
  // With units larger than one byte the end byte is ignored and only the count can complete a
  // receive.
  s.endByte_ = s.receiveUnit_ == 1 ? static_cast<std::uint8_t>(end) : 0;
  s.awaited_ = count * s.receiveUnit_;
  if (mode == ProtoReceive::kClearAndArm) {
    s.received_.clear();
    return;
  }
  if (mode != ProtoReceive::kArmAndTest) return;
  // Bytes that came before the arming trigger nothing by themselves, since deliver() tests only as
  // new ones arrive. This mode therefore looks through the buffer at once and asks runStep for
  // another step.
  const bool endSeen =
      s.endByte_ != 0 && s.received_.find(static_cast<char>(s.endByte_)) != std::string::npos;
  const bool countReached = s.awaited_ > 0 && s.received_.size() >= s.awaited_;
  if (endSeen || countReached) {
    s.runAgain_ = true;
    s.endByte_ = 0;
    s.awaited_ = 0;
  }
}

int ScriptedHost::sendBytes(void* h, const std::uint8_t* data, std::uint32_t length) {
  ScriptedHost& s = self(h);
  // A failed send returns 1 and is neither recorded nor shown to the peer.
  if (s.failSends_ || length > kTransmitCapacity) return 1;
  const std::string bytes(reinterpret_cast<const char*>(data), length);
  s.sent_.push_back(bytes);
  if (s.peer_)
    for (std::string& chunk : s.peer_(bytes)) s.pending_.push_back(std::move(chunk));
  return 0;
}

void ScriptedHost::setResult(void* h, int code, std::uint32_t value) {
  self(h).resultCode_ = code;
  self(h).resultValue_ = value;
}
std::uint32_t ScriptedHost::getReceivedCount(void* h) {
  return static_cast<std::uint32_t>(self(h).received_.size());
}
std::uint32_t ScriptedHost::copyReceived(void* h, std::uint8_t* dest, std::uint32_t max, int clear) {
  ScriptedHost& s = self(h);
  const std::size_t n = std::min<std::size_t>(max, s.received_.size());
  std::memcpy(dest, s.received_.data(), n);
  // Clearing drops the whole buffer, not just the copied part: with 20 bytes received and max 13,
  // the last 7 are lost.
  if (clear == 1) s.received_.clear();
  return static_cast<std::uint32_t>(n);
}

}  // namespace iflib::testing
