// The host services: what the interface library's step functions, reply
// parsers and block suppliers may do to the link. Each acts on the running
// request (the one at the queue position).

#include <algorithm>
#include <cstring>

#include "link/core/CTransport.h"
#include "link/core/RequestQueue.h"

namespace ctrllink {

namespace {
// The cast is unchecked, so a step function must hand back exactly the host pointer it was given.
RequestQueue& self(void* host) { return *static_cast<RequestQueue*>(host); }
}  // namespace

const iflib::ProtoHostServices& RequestQueue::Services() {
  // Built once, on the first call; every later call returns the same table. The entries are static
  // members, so they fit plain function pointers and still reach the queue's private state.
  static const iflib::ProtoHostServices table = [] {
    iflib::ProtoHostServices s;
    s.StartRequestTimer = &SvcStartRequestTimer;
    s.StopRequestTimer = &SvcStopRequestTimer;
    s.GetReplyParser = &SvcGetReplyParser;
    s.SetReplyParser = &SvcSetReplyParser;
    s.GetResultBuffer = &SvcGetResultBuffer;
    s.GetTelegram = &SvcGetTelegram;
    s.GetFlags = &SvcGetFlags;
    s.SetFlags = &SvcSetFlags;
    s.SetTimeout = &SvcSetTimeout;
    s.GetKind = &SvcGetKind;
    s.GetStation = &SvcGetStation;
    s.GetReplyStation = &SvcGetReplyStation;
    s.SetReplyStation = &SvcSetReplyStation;
    s.SetTelegram = &SvcSetTelegram;
    s.GetBlockSupplier = &SvcGetBlockSupplier;
    s.ExpectReceive = &SvcExpectReceive;
    s.SendBytes = &SvcSendBytes;
    s.SetResult = &SvcSetResult;
    s.GetReceivedCount = &SvcGetReceivedCount;
    s.CopyReceived = &SvcCopyReceived;
    return s;
  }();
  return table;
}

// Services are only called from inside a step function, so a request runs;
// the checks keep a misbehaving library from reaching a null record.

int RequestQueue::SvcStartRequestTimer(void* host) {
  RequestQueue& l = self(host);
  QueuedRequest* r = l.Running();
  if (!r || !l.window_) return 0;
  // The timeout is read at this moment, so a step that changes it with SetTimeout has to do so
  // before starting the timer.
  return l.window_->setTimer(l.requestTimerId_, r->rq.timeoutMs) ? 1 : 0;
}

void RequestQueue::SvcStopRequestTimer(void* host) {
  RequestQueue& l = self(host);
  // Needs no running request, only the window, so the timer can also be stopped when the queue
  // position holds nothing.
  if (l.window_) l.window_->killTimer(l.requestTimerId_);
}

iflib::ProtoReplyParser RequestQueue::SvcGetReplyParser(void* host) {
  QueuedRequest* r = self(host).Running();
  return r ? r->rq.replyParser : nullptr;
}

void RequestQueue::SvcSetReplyParser(void* host, iflib::ProtoReplyParser parser) {
  if (QueuedRequest* r = self(host).Running()) r->rq.replyParser = parser;
}

void* RequestQueue::SvcGetResultBuffer(void* host, std::uint32_t* size) {
  QueuedRequest* r = self(host).Running();
  if (size) *size = r ? r->rq.resultSize : 0;
  return r ? r->rq.result : nullptr;
}

std::uint32_t RequestQueue::SvcGetTelegram(void* host, std::uint8_t** buffer, std::uint32_t* offset) {
  QueuedRequest* r = self(host).Running();
  // Either out pointer may be null. Without a running request the buffer comes back null, and
  // offset and length are 0.
  if (buffer) *buffer = r ? r->rq.buffer : nullptr;
  if (offset) *offset = r ? r->rq.telegramOffset : 0;
  return r ? r->rq.telegramLength : 0;
}

std::uint8_t RequestQueue::SvcGetFlags(void* host) {
  QueuedRequest* r = self(host).Running();
  return r ? r->rq.flags : 0;
}

void RequestQueue::SvcSetFlags(void* host, std::uint8_t flags) {
  if (QueuedRequest* r = self(host).Running()) r->rq.flags = flags;
}

void RequestQueue::SvcSetTimeout(void* host, std::uint32_t ms) {
  if (QueuedRequest* r = self(host).Running()) r->rq.timeoutMs = ms;
}

std::uint8_t RequestQueue::SvcGetKind(void* host) {
  QueuedRequest* r = self(host).Running();
  // With nothing running the caller is told the request is cancelled, not given a kind it might go
  // on serving.
  return r ? r->rq.kind : iflib::ProtoKind::kCancelled;
}

std::uint8_t RequestQueue::SvcGetStation(void* host) {
  QueuedRequest* r = self(host).Running();
  return r ? r->rq.station : 0;
}

std::uint8_t RequestQueue::SvcGetReplyStation(void* host) {
  QueuedRequest* r = self(host).Running();
  return r ? r->rq.replyStation : 0;
}

void RequestQueue::SvcSetReplyStation(void* host, std::uint8_t station) {
  if (QueuedRequest* r = self(host).Running()) r->rq.replyStation = station;
}

void RequestQueue::SvcSetTelegram(void* host, std::uint32_t length, std::uint32_t offset) {
  QueuedRequest* r = self(host).Running();
  if (!r) return;
  r->rq.telegramLength = length;
  r->rq.telegramOffset = offset;
}

iflib::ProtoBlockSupplier RequestQueue::SvcGetBlockSupplier(void* host) {
  QueuedRequest* r = self(host).Running();
  return r ? r->rq.blockSupplier : nullptr;
}

// Sets what ends the wait, then lets `mode` decide about bytes already here: drop them, test them
// at once, or leave them untouched. On a transport whose end-byte mode is 1, `end` is a node
// number; elsewhere it is the byte that closes an answer.
void RequestQueue::SvcExpectReceive(void* host, std::uint32_t count, std::uint32_t end, int mode) {
  RequestQueue& l = self(host);
  const bool nodeMode = l.transport_ && l.transport_->GetEndByteMode() == 1;
  (nodeMode ? l.nodeFilter_ : l.endByte_) = static_cast<std::uint8_t>(end);
  // The transport gets the node too, so that it can drop the frames of other nodes itself.
  if (nodeMode) l.transport_->SetAnswerNode(static_cast<std::uint8_t>(end));
  // The count comes in transport units, but received_ is measured in bytes: with a unit of 13, a
  // count of 2 waits for 26 bytes. A count of 0 sets no length condition.
  l.awaitedCount_ = count * (l.transport_ ? l.transport_->GetReceiveUnit() : 1);
  if (mode == iflib::ProtoReceive::kClearAndArm) {
    l.received_.clear();
    return;
  }
  if (mode != iflib::ProtoReceive::kArmAndTest) return;
  // The answer may have arrived before the receive was armed, and then no further data need come
  // to end the wait. An end byte of 0 means none is set, so zeros in the data do not match.
  const bool endSeen =
      l.endByte_ != 0 && std::find(l.received_.begin(), l.received_.end(), l.endByte_) != l.received_.end();
  const bool countReached = l.awaitedCount_ > 0 && l.received_.size() >= l.awaitedCount_;
  if (!endSeen && !countReached) return;
  // This runs inside a step, so another run is requested by flag and not by a nested call.
  // Disarming keeps later bytes from ending the same wait again.
  l.runAgain_ = true;
  l.DisarmReceive();
}

int RequestQueue::SvcSendBytes(void* host, const std::uint8_t* data, std::uint32_t length) {
  RequestQueue& l = self(host);
  // The send buffer sized at Start is the limit: a longer telegram is refused whole, before
  // anything is written.
  if (!l.transport_ || length > l.transmit_.size()) return 1;
  std::memcpy(l.transmit_.data(), data, length);
  return l.transport_->Write(l.transmit_.data(), length) != 0 ? 1 : 0;
}

void RequestQueue::SvcSetResult(void* host, int code, std::uint32_t value) {
  // The result is kept on the queue, not in the request record; a later call replaces both values.
  self(host).resultCode_ = static_cast<std::uint32_t>(code);
  self(host).resultValue_ = value;
}

std::uint32_t RequestQueue::SvcGetReceivedCount(void* host) {
  return static_cast<std::uint32_t>(self(host).received_.size());
}

std::uint32_t RequestQueue::SvcCopyReceived(void* host, std::uint8_t* dest, std::uint32_t max, int clear) {
  RequestQueue& l = self(host);
  const std::size_t n = std::min<std::size_t>(max, l.received_.size());
  if (n > 0) std::memcpy(dest, l.received_.data(), n);
  // Clearing drops everything, not just what was copied: with 10 bytes received and a max of 4,
  // the other 6 go as well. A caller that wants them later must not pass 1.
  if (clear == 1) l.received_.clear();
  return static_cast<std::uint32_t>(n);
}

}  // namespace ctrllink
