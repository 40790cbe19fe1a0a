#pragma once
// The four calls of a CAN adapter's driver on our layer. The device lives on
// the layer's worker thread with its own event loop (one for the process, so
// that what a plugin keeps for the process, such as the virtual bus's
// server, outlives a single device); what it receives (frames and status
// reports) waits in a bounded locked queue until CAN_Read takes it.
// The calls come from one thread (the transport's); CAN_Read may come from
// the transport's receive thread.

#include <functional>
#include <memory>
#include <mutex>

#include "platform/can/CanBackend.h"
#include "platform/can/CanMsg.h"
#include "platform/can/CanReceiveQueue.h"
#include "platform/can/CanSettings.h"

namespace platform::can {

class CanDriver : private CanSink {
 public:
  using BackendFactory = std::function<std::unique_ptr<CanBackend>()>;

  // `factory` makes the device on the worker thread; default: QtCanBackend.
  explicit CanDriver(BackendFactory factory = {});
  ~CanDriver() override;
  CanDriver(const CanDriver&) = delete;
  CanDriver& operator=(const CanDriver&) = delete;

  // 0, CanResult::kNoDriver or CanResult::kInitFailed; the bit-timing word
  // is kept (the device's bit rate is set outside the program).
  int CAN_Init(const CanSettings& settings);
  // 0 with a frame in `msg`, CanResult::kReceiveEmpty, or status bits
  // (`msg` then a status message with the bits in data bytes 3 and 4).
  // Waits up to `waitMs` (at most kMaxReadWaitMs) for something to arrive.
  int CAN_Read(CanMsg& msg, int waitMs = 0);
  // 0 when the frame went to the device, else CanResult::kInitFailed.
  int CAN_Write(const CanMsg& msg);
  // 0; CanResult::kNotInitialised when not initialised.
  int CAN_Close();

  bool IsOpen() const { return x_open; }
  std::uint32_t Btr0Btr1() const { return x_settings.btr0btr1; }

 private:
  void Frame(const CanMsg& frame) override { x_queue.PushFrame(frame); }
  void Status(std::uint16_t bits) override { x_queue.PushStatus(bits); }
  // Runs `work` on the worker thread and waits for it; false when the
  // worker has parked at the end of the process.
  bool OnWorker(const std::function<void()>& work);

  BackendFactory x_factory;
  CanReceiveQueue x_queue;
  CanSettings x_settings;
  std::unique_ptr<CanBackend> x_backend;  // made, used and destroyed on the worker thread
  std::mutex x_writeLock;
  bool x_open = false;
};

}  // namespace platform::can
