/*
 * Stored entries and the bits owed for dropped ones share one lock. Pop hands out what is stored
 * first, so entries accepted after a loss also come out before the loss is reported.
 */
#include "platform/can/CanReceiveQueue.h"

#include <chrono>

#include "platform/can/CanConstants.h"

namespace platform::can {

CanReceiveQueue::CanReceiveQueue(std::size_t capacity) : x_capacity(capacity) {}

bool CanReceiveQueue::PushLocked(const Entry& entry) {
  if (x_entries.size() >= x_capacity) {
    // A dropped status is not lost: its bits join the overflow bit. A dropped frame has status 0
    // and adds the overflow bit alone.
    x_dropped |= static_cast<std::uint16_t>(CanStatus::kQueueOverflow | entry.status);
    return false;
  }
  x_entries.push_back(entry);
  return true;
}

void CanReceiveQueue::PushFrame(const CanMsg& frame) {
  {
    const std::lock_guard guard(x_lock);
    PushLocked({0, frame});
  }
  x_arrived.notify_one();
}

void CanReceiveQueue::PushStatus(std::uint16_t bits) {
  if (bits == 0) return;
  {
    const std::lock_guard guard(x_lock);
    PushLocked({bits, {}});
  }
  x_arrived.notify_one();
}

int CanReceiveQueue::Pop(CanMsg& frame, int waitMs) {
  std::unique_lock guard(x_lock);
  // With waitMs 0 the condition is checked once without blocking.
  x_arrived.wait_for(guard, std::chrono::milliseconds(waitMs),
                     [this] { return !x_entries.empty() || x_dropped != 0; });
  if (x_entries.empty()) {
    if (x_dropped == 0) return CanResult::kReceiveEmpty;
    const int owed = x_dropped;
    x_dropped = 0;
    return owed;
  }
  const Entry entry = x_entries.front();
  x_entries.pop_front();
  // For a status the caller's frame is left untouched.
  if (entry.status != 0) return entry.status;
  frame = entry.frame;
  return CanResult::kOk;
}

void CanReceiveQueue::Clear() {
  const std::lock_guard guard(x_lock);
  x_entries.clear();
  x_dropped = 0;
}

}  // namespace platform::can
