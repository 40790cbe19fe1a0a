/*
 * Runs the simulator on the master side of a pseudo-terminal. The constructor prepares the device
 * and starts a thread; serve() reads what the host sends, passes it to sim_ and writes back the
 * chunks it returns. mutex_ guards sim_ and the writes, so injected bytes cannot land inside an
 * answer. The loop ends when stop_ is set, poll fails or the adapter is unplugged.
 */
#include "tools/kvxsim/SimOnPty.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace tools::kvxsim {

SimOnPty::SimOnPty() {
  master_ = posix_openpt(O_RDWR | O_NOCTTY);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
  device_ = ptsname(master_.load());
  const int slave = open(device_.c_str(), O_RDWR | O_NOCTTY);
  // Raw mode turns off echo and line editing, which would feed answers back as input and alter
  // binary bytes.
  termios t{};
  tcgetattr(slave, &t);
  cfmakeraw(&t);
  tcsetattr(slave, TCSANOW, &t);
  close(slave);  // the port under test opens it exclusively
  if (pipe(wake_) != 0) return;
  thread_ = std::thread(&SimOnPty::serve, this);
}

// stop_ is set before the wake byte, so the woken loop sees it; the descriptors are closed only
// after the join because the thread still uses them.
SimOnPty::~SimOnPty() {
  stop_ = true;
  if (wake_[1] >= 0) [[maybe_unused]]
    const ssize_t n = write(wake_[1], "x", 1);
  if (thread_.joinable()) thread_.join();
  for (int fd : {master_.load(), wake_[0], wake_[1]})
    if (fd >= 0) close(fd);
}

void SimOnPty::unplugOn(const std::string& start) {
  std::lock_guard lock(mutex_);
  unplugOn_ = start;
}

bool SimOnPty::Unplugs(const std::vector<std::string>& telegrams, std::size_t from) const {
  if (unplugOn_.empty()) return false;
  return std::any_of(telegrams.begin() + static_cast<std::ptrdiff_t>(from), telegrams.end(),
                     [this](const std::string& t) { return t.rfind(unplugOn_, 0) == 0; });
}

bool SimOnPty::idle() const {
  if (busy_) return false;
  pollfd p{master_.load(), POLLIN, 0};
  return poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN);
}

void SimOnPty::inject(const std::string& bytes) {
  std::lock_guard lock(mutex_);
  writeAll(bytes);
}

// The caller holds mutex_. Short writes continue from `done`; a full or interrupted line is
// retried after up to 50 ms, and other errors drop the rest.
void SimOnPty::writeAll(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      written_ += static_cast<std::uint64_t>(n);
    } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
      return;
    } else {
      pollfd p{master_.load(), POLLOUT, 0};
      poll(&p, 1, 50);
    }
  }
}

void SimOnPty::serve() {
  char buf[65536];
  bool hungUp = false;
  auto lastPanel = std::chrono::steady_clock::now();
  while (!stop_) {
    {
      std::lock_guard lock(mutex_);
      const auto now = std::chrono::steady_clock::now();
      if (sim_.panel().active() && now - lastPanel >= std::chrono::milliseconds(kPanelRepeatMs)) {
        lastPanel = now;
        writeAll(sim_.panel().frame());
      }
    }
    // poll ignores a descriptor of -1. After a hang-up this gives a 5 ms pause instead of spinning
    // on a repeated POLLHUP.
    pollfd fds[2] = {{wake_[0], POLLIN, 0}, {hungUp ? -1 : master_.load(), POLLIN, 0}};
    const int ready = poll(fds, 2, hungUp ? 5 : 100);
    if (ready < 0 && errno != EINTR) return;
    if (hungUp) {
      hungUp = false;
      continue;
    }
    // Input is tested before the hang-up, so bytes sent just before the host closed still get
    // processed.
    if (fds[1].revents & POLLIN) {
      busy_ = true;
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n > 0) {
        read_ += static_cast<std::uint64_t>(n);
        std::lock_guard lock(mutex_);
        // Telegrams from earlier reads stay in the list; only those behind this count may unplug.
        const std::size_t taken = sim_.state().telegrams.size();
        const auto chunks = sim_.receive(std::string_view(buf, static_cast<std::size_t>(n)));
        if (Unplugs(sim_.state().telegrams, taken)) {
          close(master_.exchange(-1));  // before any answer
          return;
        }
        for (const std::string& chunk : chunks) writeAll(chunk);
      }
      busy_ = false;
    } else if (fds[1].revents & POLLHUP) {
      std::lock_guard lock(mutex_);
      sim_.hangUp();
      hungUp = true;
    }
  }
}

}  // namespace tools::kvxsim
