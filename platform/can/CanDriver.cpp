#include "platform/can/CanDriver.h"

#include <QDeadlineTimer>
#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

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
  bool running() const { return !x_stopped.load(); }
  // Ends the thread for the rest of the process: its event loop serves no
  // object from then on, while what the thread holds stays where it is. Its
  // event dispatcher goes with it, so that nothing polls a socket of the
  // thread's objects any more and closing one from another thread has no
  // notifier left to switch off. The wait for it is bounded.
  void stopForGood() {
    if (x_stopped.exchange(true)) return;
    x_thread.quit();
    x_thread.wait(QDeadlineTimer(kWorkerStopWaitMs));
  }

 private:
  QThread x_thread;
  QObject x_anchor;
  std::atomic<bool> x_stopped{false};
};

// Made once and kept to the end of the process: what a plugin keeps for the
// process (the virtual bus's server) lives on this thread.
CanWorker& worker() {
  static CanWorker* const instance = new CanWorker;
  return *instance;
}

// A plugin's process-wide objects are destroyed by the static destructors
// at exit, on the main thread. The worker must be gone then: were it still
// polling the virtual bus server's socket that the main thread closes, every
// turn of its loop would warn of the closed socket, and closing it would
// warn of a notifier of another thread. It is stopped by an exit handler
// registered after the plugin's first device was made, which therefore runs
// before those destructors (exit handlers run in the reverse order of their
// registration).
void stopWorkerAtExit(const std::string& plugin) {
  static std::mutex lock;
  static std::set<std::string> plugins;
  const std::lock_guard guard(lock);
  if (!plugins.insert(plugin).second) return;
  std::atexit([] { worker().stopForGood(); });
}

}  // namespace

CanDriver::CanDriver(BackendFactory factory) : x_factory(std::move(factory)), x_queue(kReceiveQueueFrames) {
  if (!x_factory) x_factory = [] { return std::make_unique<QtCanBackend>(); };
}

CanDriver::~CanDriver() { CAN_Close(); }

// After the worker stopped (the process is ending) nothing is run: a
// blocking call to a thread without event loop would never return.
bool CanDriver::OnWorker(const std::function<void()>& work) {
  if (!worker().running()) return false;
  QMetaObject::invokeMethod(worker().anchor(), work, Qt::BlockingQueuedConnection);
  return true;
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
  stopWorkerAtExit(x_settings.plugin);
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
    const bool done = OnWorker([this] {
      x_backend->Disconnect();
      x_backend.reset();
    });
    if (!done) (void)x_backend.release();  // its thread is gone with the process
  }
  x_queue.Clear();
  return wasOpen ? CanResult::kOk : CanResult::kNotInitialised;
}

}  // namespace platform::can
