#pragma once
// The simulator served on a pseudo-terminal by a thread of its own, inside
// a test or benchmark: the code under test opens a real device, while the
// test reads and changes the simulator's state directly.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/kvxsim/SimController.h"

namespace tools::kvxsim {

class SimOnPty {
 public:
  SimOnPty();
  ~SimOnPty();
  SimOnPty(const SimOnPty&) = delete;
  SimOnPty& operator=(const SimOnPty&) = delete;

  const std::string& device() const { return device_; }
  // Runs f on the simulator while the serving thread waits.
  template <typename F>
  auto with(F&& f) {
    std::lock_guard lock(mutex_);
    return f(sim_);
  }
  // Nothing from the host waits to be answered.
  bool idle() const;
  // Writes bytes to the host as the controller would, unasked.
  void inject(const std::string& bytes);
  // The adapter is pulled as soon as the controller has taken a telegram
  // that begins with `start`: the device goes away under the host.
  void unplugOn(const std::string& start);
  bool unplugged() const { return master_ < 0; }
  // Bytes written to the host and read from it so far, so that a driver can
  // tell whether anything is still on its way.
  std::uint64_t bytesWritten() const { return written_; }
  std::uint64_t bytesRead() const { return read_; }

 private:
  void serve();
  // Whether a telegram taken from `from` on pulls the adapter (under mutex_).
  bool Unplugs(const std::vector<std::string>& telegrams, std::size_t from) const;
  void writeAll(const std::string& bytes);

  std::atomic<int> master_{-1};
  std::string unplugOn_;  // guarded by mutex_
  int wake_[2] = {-1, -1};
  std::string device_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> busy_{false};
  std::atomic<std::uint64_t> written_{0};
  std::atomic<std::uint64_t> read_{0};
  std::mutex mutex_;
  SimController sim_;
  std::thread thread_;
};

}  // namespace tools::kvxsim
