#pragma once
// The bounded, locked queue between the device's worker thread (frames and
// status reports in) and the transport's receive thread (CAN_Read out). A
// full queue drops what comes and reports kQueueOverflow once it is read
// empty; a reader waits at most the time it asks for and wakes at once when
// something arrives.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

#include "platform/can/CanMsg.h"

namespace platform::can {

class CanReceiveQueue {
 public:
  explicit CanReceiveQueue(std::size_t capacity);

  void PushFrame(const CanMsg& frame);
  void PushStatus(std::uint16_t bits);
  // 0 with the next frame, the bits of the next status report, or
  // CanResult::kReceiveEmpty when nothing came within `waitMs`.
  int Pop(CanMsg& frame, int waitMs);
  void Clear();

 private:
  struct Entry {
    std::uint16_t status;  // 0: a frame
    CanMsg frame;
  };
  bool PushLocked(const Entry& entry);

  const std::size_t x_capacity;
  std::mutex x_lock;
  std::condition_variable x_arrived;
  std::deque<Entry> x_entries;
  std::uint16_t x_dropped = 0;  // status bits owed since the queue ran full
};

}  // namespace platform::can
