// The request queue of the link and the engine that runs it: start, step,
// retry, finish and report; the receive side that decides when a step
// function is called again.

#include "link/core/RequestQueue.h"

#include <cstring>

#include "iflib/contract/ProtoResult.h"
#include "link/core/CTransport.h"
#include "link/core/LinkConstants.h"
#include "link/core/ProfibusConstants.h"
#include "platform/msg/Messages.h"

namespace ctrllink {

namespace ProtoEvent = iflib::ProtoEvent;
namespace ProtoKind = iflib::ProtoKind;
using platform::msg::LParam;
using platform::msg::WParam;

namespace {
RequestQueue::Hwnd targetOf(const iflib::ProtoRequest& rq) {
  return static_cast<RequestQueue::Hwnd>(rq.targetWindow);
}
}  // namespace

int RequestQueue::Start(platform::msg::MessageWindow& window, CTransport& transport) {
  Stop();
  window_ = &window;
  transport_ = &transport;
  halted_ = false;
  receiveCapacity_ = transport.GetReceiveCapacity();
  received_.reserve(receiveCapacity_);
  transmit_.assign(transport.GetSendCapacity(), 0);
  // Frames count only for an armed receive: none yet.
  if (transport.GetEndByteMode() == 1) transport.SetAnswerNode(0);
  runAgain_ = false;
  firstRequestDone_ = false;
  if (const int r = AllocateTimerIds(); r != 0) {
    Stop();
    return r;
  }
  position_ = queue_.end();
  window_->setTimer(idleTimerId_, kIdleIntervalMs);
  return 0;
}

void RequestQueue::Stop() {
  if (halted_) {
    for (const OwedCompletion& c : TakeOwed())
      platform::msg::PostMessage(c.target, c.message, iflib::ProtoResult::kOverflow, 0);
  }
  halted_ = false;
  ClearQueue();
  KillTimers();
  idleTimerId_ = requestTimerId_ = 0;
  window_ = nullptr;
  transport_ = nullptr;
  received_.clear();
  transmit_.clear();
  DisarmReceive();
}

void RequestQueue::Halt() {
  halted_ = true;
  KillTimers();
  DisarmReceive();
  currentEvent_ = ProtoEvent::kIdle;
}

// Each request still queued or running that its window did not cancel is
// owed one completion; a failed group member reports for its whole group.
std::vector<RequestQueue::OwedCompletion> RequestQueue::TakeOwed() {
  std::vector<OwedCompletion> owed;
  for (QueuedRequest& e : queue_) {
    const iflib::ProtoRequest& rq = e.rq;
    if (rq.kind == ProtoKind::kCancelled) continue;
    owed.push_back({targetOf(rq), rq.completionMessage});
    if (rq.kind == ProtoKind::kNotifyOnErrorOnly) CancelRequestGroup(targetOf(rq), rq.completionMessage);
  }
  ClearQueue();
  return owed;
}

int RequestQueue::AllocateTimerIds() {
  idleTimerId_ = requestTimerId_ = 0;
  for (std::uint32_t id = kFirstTimerId; id <= kLastTimerId && requestTimerId_ == 0; ++id) {
    if (!window_->setTimer(id, kTimerProbeIntervalMs)) continue;
    window_->killTimer(id);
    (idleTimerId_ == 0 ? idleTimerId_ : requestTimerId_) = id;
  }
  return requestTimerId_ != 0 ? 0 : LinkResult::kNoTimer;
}

void RequestQueue::KillTimers() {
  if (!window_) return;
  if (idleTimerId_) window_->killTimer(idleTimerId_);
  if (requestTimerId_) window_->killTimer(requestTimerId_);
}

bool RequestQueue::OnTimer(WParam id) {
  if (!window_ || id == 0) return false;
  if (id == idleTimerId_) {
    window_->killTimer(idleTimerId_);
    StartNextRequest();
    return true;
  }
  if (id != requestTimerId_) return false;
  OnRequestTimeout();
  return true;
}

RequestQueue::Queue::iterator RequestQueue::Enqueue(Queue::iterator where, OwnedRequest request) {
  QueuedRequest entry;
  entry.rq = request.rq;
  entry.buffer = std::move(request.buffer);
  entry.rq.buffer = entry.buffer.empty() ? nullptr : entry.buffer.data();
  entry.initialRq = entry.rq;
  entry.initialBuffer = entry.buffer;
  // List nodes do not move, so rq.buffer stays valid; it is set again below
  // because the vector moved into the node.
  const auto it = queue_.insert(where, std::move(entry));
  it->rq.buffer = it->buffer.empty() ? nullptr : it->buffer.data();
  it->initialRq.buffer = it->rq.buffer;
  return it;
}

void RequestQueue::QueueRequest(OwnedRequest request) { Enqueue(queue_.begin(), std::move(request)); }

void RequestQueue::QueueRequestGroup(std::vector<OwnedRequest> requests) {
  for (OwnedRequest& r : requests) Enqueue(queue_.end(), std::move(r));
}

int RequestQueue::CancelRequest(Hwnd window, std::uint32_t message) {
  for (QueuedRequest& e : queue_) {
    if (e.rq.kind == ProtoKind::kCancelled || targetOf(e.rq) != window || e.rq.completionMessage != message)
      continue;
    e.rq.kind = ProtoKind::kCancelled;
    return 1;
  }
  return 0;
}

int RequestQueue::CancelRequestsOfWindow(Hwnd window) {
  int any = 0;
  for (QueuedRequest& e : queue_) {
    if (targetOf(e.rq) != window) continue;
    e.rq.kind = ProtoKind::kCancelled;
    any = 1;
  }
  return any;
}

int RequestQueue::CancelRequestGroup(Hwnd window, std::uint32_t message) {
  int any = 0;
  for (QueuedRequest& e : queue_) {
    if (targetOf(e.rq) != window || e.rq.completionMessage != message) continue;
    e.rq.kind = ProtoKind::kCancelled;
    any = 1;
  }
  return any;
}

void RequestQueue::ClearQueue() {
  queue_.clear();
  position_ = queue_.end();
  currentEvent_ = ProtoEvent::kIdle;
}

void RequestQueue::DropReceived() {
  received_.clear();
  DisarmReceive();
}

bool RequestQueue::RunningStepIs(iflib::ProtoStepFunction step) {
  const QueuedRequest* running = Running();
  return running != nullptr && running->rq.step == step;
}

RequestQueue::QueuedRequest* RequestQueue::Running() {
  return position_ != queue_.end() ? &*position_ : nullptr;
}

void RequestQueue::StartNextRequest() {
  if (!window_ || halted_) return;  // nothing runs on a device that went away
  if (position_ == queue_.end()) position_ = queue_.begin();
  while (position_ != queue_.end() && position_->rq.kind == ProtoKind::kCancelled) {
    position_ = queue_.erase(position_);
    if (position_ == queue_.end()) position_ = queue_.begin();
  }
  if (position_ == queue_.end()) {
    currentEvent_ = ProtoEvent::kIdle;
    window_->setTimer(idleTimerId_, kIdleIntervalMs);
    return;
  }
  currentEvent_ = ProtoEvent::kStart;
  resultCode_ = resultValue_ = 0;
  retryCount_ = 0;
  retryLimit_ = 0;
  if (!firstRequestDone_) {
    firstRequestDone_ = true;
    retryLimit_ = transport_ ? transport_->GetFirstRequestAttempts() : 1;
  }
  starting_ = true;
  RunStep();
  starting_ = false;
}

void RequestQueue::RestartForRetry(QueuedRequest& entry) {
  // A failed run may have left flags, telegram offset and buffer state
  // behind (a block transfer half done, the waiting flag set); a retry runs
  // the request as it was queued. The kind stays: a cancel still counts.
  const std::uint8_t kind = entry.rq.kind;
  entry.buffer = entry.initialBuffer;
  entry.rq = entry.initialRq;
  entry.rq.buffer = entry.buffer.empty() ? nullptr : entry.buffer.data();
  entry.rq.kind = kind;
}

void RequestQueue::RunStep() {
  if (halted_) return;  // the step would act on a device that went away
  for (;;) {
    QueuedRequest* entry = Running();
    if (currentEvent_ == ProtoEvent::kIdle || !entry) return;
    runAgain_ = false;
    const int state = entry->rq.step(this, &Services(), currentEvent_);
    if (state != iflib::kProtoFinished) {
      currentEvent_ = state;
      if (runAgain_) continue;
      return;
    }
    ++retryCount_;
    if ((resultCode_ != 0 || resultValue_ != 0) && retryCount_ < retryLimit_) {
      RestartForRetry(*entry);
      resultCode_ = resultValue_ = 0;
      currentEvent_ = ProtoEvent::kStart;
      continue;
    }
    currentEvent_ = ProtoEvent::kIdle;
    const std::uint8_t kind = entry->rq.kind;
    const bool report = kind == ProtoKind::kOneShot || kind == ProtoKind::kCyclic ||
                        kind == ProtoKind::kOneShotAlt ||
                        (kind == ProtoKind::kNotifyOnErrorOnly && resultCode_ != 0);
    if (report && !platform::msg::PostMessage(targetOf(entry->rq), entry->rq.completionMessage, resultCode_,
                                              static_cast<LParam>(resultValue_)))
      window_->post(WM_LINK_POST_FAILED, 0, 0);
    FinishRequest();
    return;
  }
}

void RequestQueue::FinishRequest() {
  const Queue::iterator finished = position_;
  position_ = std::next(finished);
  const iflib::ProtoRequest& rq = finished->rq;
  if (rq.kind == ProtoKind::kNotifyOnErrorOnly && resultCode_ != 0)
    CancelRequestGroup(targetOf(rq), rq.completionMessage);
  if (finished->rq.kind != ProtoKind::kCyclic) queue_.erase(finished);
  // A request that ended within its own start (a send refused at once) must
  // not start the next one from inside this call, or a failing cyclic
  // request would recurse without end.
  if (starting_) {
    window_->post(WM_LINK_START_NEXT, 0, 0);
    return;
  }
  StartNextRequest();
}

void RequestQueue::OnRequestTimeout() {
  if (currentEvent_ == ProtoEvent::kIdle) return;
  currentEvent_ = ProtoEvent::kTimerExpired;
  RunStep();
}

// --- receive side ------------------------------------------------------------

void RequestQueue::DisarmReceive() {
  awaitedCount_ = 0;
  endByte_ = 0;
  nodeFilter_ = 0;
}

void RequestQueue::OnReceived(const std::vector<std::uint8_t>& bytes, bool receiveError) {
  bool completed = false;
  for (const std::uint8_t b : bytes) {
    if (received_.size() >= receiveCapacity_) {
      if (ReceiveArmed()) {
        currentEvent_ = ProtoEvent::kOverflow;
        DisarmReceive();
        completed = true;
      }
      break;
    }
    received_.push_back(b);
    if (!ReceiveArmed()) continue;
    if ((endByte_ != 0 && b == endByte_) || (awaitedCount_ > 0 && received_.size() >= awaitedCount_)) {
      DisarmReceive();
      completed = true;
    }
  }
  // A receive error reaches an armed receive as event 1.
  if (!completed && receiveError && ReceiveArmed()) {
    currentEvent_ = ProtoEvent::kOverflow;
    DisarmReceive();
    completed = true;
  }
  if (completed) RunStep();
}

void RequestQueue::OnCanRecords(const std::vector<std::uint8_t>& records) {
  if (nodeFilter_ == 0) return;
  const std::uint32_t answerId = kCanAnswerBaseId + nodeFilter_;
  bool completed = false;
  for (std::size_t at = 0; at + kCanRecordBytes <= records.size() && !completed; at += kCanRecordBytes) {
    std::uint32_t id = 0;
    std::memcpy(&id, records.data() + at, sizeof id);
    if (id != answerId) continue;
    if (received_.size() >= receiveCapacity_ - kCanRecordBytes) {
      // No room: an armed count ends with event 1; the rest is dropped.
      if (awaitedCount_ == 0) return;
      currentEvent_ = ProtoEvent::kOverflow;
      DisarmReceive();
      completed = true;
      break;
    }
    received_.insert(received_.end(), records.begin() + static_cast<std::ptrdiff_t>(at),
                     records.begin() + static_cast<std::ptrdiff_t>(at + kCanRecordBytes));
    if (awaitedCount_ > 0 && received_.size() >= awaitedCount_) {
      DisarmReceive();
      completed = true;
    }
  }
  if (completed) RunStep();
}

bool RequestQueue::OnCanStatus() { return OnTransportError(); }

void RequestQueue::OnProfibusUnits(const std::vector<std::uint8_t>& units) {
  bool completed = false;
  for (std::size_t at = 0; at + kProfibusUnitBytes <= units.size() && !completed; at += kProfibusUnitBytes) {
    if (received_.size() >= receiveCapacity_ - kProfibusUnitBytes) {
      // No room: an armed count ends with event 1; the rest is dropped.
      if (awaitedCount_ == 0) return;
      currentEvent_ = ProtoEvent::kOverflow;
      DisarmReceive();
      completed = true;
      break;
    }
    received_.insert(received_.end(), units.begin() + static_cast<std::ptrdiff_t>(at),
                     units.begin() + static_cast<std::ptrdiff_t>(at + kProfibusUnitBytes));
    if (awaitedCount_ > 0 && received_.size() >= awaitedCount_) {
      DisarmReceive();
      completed = true;
    }
  }
  if (completed) RunStep();
}

bool RequestQueue::OnTransportError() {
  if (awaitedCount_ == 0) return false;
  currentEvent_ = ProtoEvent::kOverflow;
  DisarmReceive();
  RunStep();
  return true;
}

}  // namespace ctrllink
