#pragma once
// Ways to make a write fail that hold even when the tests run as root.

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string_view>

#include "platform/fs/Fs.h"

// Runs fn in a child process as user "nobody", so that folder permissions
// apply. Returns the child's exit code (200: could not change user).
template <typename Fn>
int runAsNobody(Fn fn) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(200);
    ::_exit(fn());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs fn in a child process that ends at the first change of the file
// layer that at(op, path) names, as a program killed there would. True when
// the child ended there.
template <typename At, typename Fn>
bool killedAtChange(At at, Fn fn) {
  constexpr int kKilled = 9;
  const pid_t pid = ::fork();
  if (pid == 0) {
    platform::fs::setChangeHook([&](std::string_view op, std::string_view path) {
      if (at(op, path)) ::_exit(kKilled);
      return 0;
    });
    ::_exit(fn() == 0 ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == kKilled;
}

// Limits the size of files this process may write, like a disk that fills up
// after that many bytes.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old_;
    small.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, previous_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*previous_)(int) = nullptr;
};
