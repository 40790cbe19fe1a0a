#include "platform/can/CanDriver.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <algorithm>

#include "platform/can/CanConstants.h"
#include "platform/can/QtCanBackend.h"

namespace platform::can {

namespace {

// The worker thread of every device, with an object living there that the
// calls are sent to.
class CanWorker {
 public:
  CanWorker() {
    x_thread.setObjectName(QStringLiteral("can"));
    x_thread.start();
    x_anchor.moveToThread(&x_thread);
  }
  QObject* anchor() { return &x_anchor; }

 private:
  QThread x_thread;
  QObject x_anchor;
};

// Made once and kept to the end of the process, never stopped: what a plugin
// keeps for the process (the virtual bus's server) lives on this thread,
// and its sockets go only with the process.
QObject* workerAnchor() {
  static CanWorker* const worker = new CanWorker;
  return worker->anchor();
}

}  // namespace

CanDriver::CanDriver(BackendFactory factory) : x_factory(std::move(factory)), x_queue(kReceiveQueueFrames) {
  if (!x_factory) x_factory = [] { return std::make_unique<QtCanBackend>(); };
}

CanDriver::~CanDriver() { CAN_Close(); }

void CanDriver::OnWorker(const std::function<void()>& work) {
  QMetaObject::invokeMethod(workerAnchor(), work, Qt::BlockingQueuedConnection);
}

int CanDriver::CAN_Init(const CanSettings& settings) {
  CAN_Close();
  x_settings = settings;
  x_queue.Clear();
  int result = CanResult::kInitFailed;
  OnWorker([&] {
    auto backend = x_factory();
    result = backend->Connect(x_settings, *this);
    if (result == CanResult::kOk) x_backend = std::move(backend);
  });
  if (result != CanResult::kOk) {
    CAN_Close();
    return result;
  }
  x_open = true;
  return CanResult::kOk;
}

int CanDriver::CAN_Read(CanMsg& msg, int waitMs) {
  const int result = x_queue.Pop(msg, std::clamp(waitMs, 0, kMaxReadWaitMs));
  if (result == CanResult::kOk || result == CanResult::kReceiveEmpty) return result;
  msg = CanMsg{};
  msg.type = kMessageStatus;
  msg.length = 5;
  msg.data[3] = static_cast<std::uint8_t>(result >> 8);
  msg.data[4] = static_cast<std::uint8_t>(result & 0xFF);
  return result;
}

int CanDriver::CAN_Write(const CanMsg& msg) {
  const std::lock_guard guard(x_writeLock);
  if (!x_open) return CanResult::kNotInitialised;
  bool written = false;
  OnWorker([&] { written = x_backend && x_backend->Write(msg); });
  return written ? CanResult::kOk : CanResult::kInitFailed;
}

int CanDriver::CAN_Close() {
  const bool wasOpen = x_open;
  x_open = false;
  if (x_backend) {
    OnWorker([this] {
      x_backend->Disconnect();
      x_backend.reset();
    });
  }
  x_queue.Clear();
  return wasOpen ? CanResult::kOk : CanResult::kNotInitialised;
}

}  // namespace platform::can
