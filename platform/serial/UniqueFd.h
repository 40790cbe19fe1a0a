#pragma once
// A file descriptor that is closed when its owner goes, unless release()
// handed it on: error paths of an open sequence then need no close of their
// own.

#include <unistd.h>

#include <utility>

namespace platform::serial {

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : x_fd(fd) {}
  ~UniqueFd() { reset(); }
  UniqueFd(UniqueFd&& other) noexcept : x_fd(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int get() const { return x_fd; }
  bool valid() const { return x_fd >= 0; }
  // Gives the descriptor up without closing it.
  int release() { return std::exchange(x_fd, -1); }
  void reset(int fd = -1) {
    if (x_fd >= 0) ::close(x_fd);
    x_fd = fd;
  }

 private:
  int x_fd = -1;
};

}  // namespace platform::serial
