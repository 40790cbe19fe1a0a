#include "project/model/ProjectLock.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/text/Text.h"
#include "project/model/PathText.h"

namespace project::model {
namespace {

constexpr std::size_t kPidTextBytes = 24;

long readHolder(int fd) {
  char text[kPidTextBytes] = {};
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  return n > 0 ? platform::text::toLong(std::string(text, static_cast<std::size_t>(n))) : 0;
}

}  // namespace

ProjectLock::ProjectLock(const std::string& projectFolder) {
  const std::string path = withSlash(projectFolder) + kProjectLockFile;
  x_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  // A folder this user may not write: a lock file another user made still locks.
  if (x_fd < 0) x_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (x_fd < 0) return;
  if (::flock(x_fd, LOCK_EX | LOCK_NB) != 0) {
    // Only another holder refuses; a file system without such locks does not.
    x_held = errno != EWOULDBLOCK;
    if (!x_held) x_holder = readHolder(x_fd);
    ::close(x_fd);
    x_fd = -1;
    return;
  }
  // The next opener names this process; a lock without the number locks all the same.
  const std::string pid = std::to_string(::getpid()) + "\n";
  [[maybe_unused]] const bool named =
      ::ftruncate(x_fd, 0) == 0 &&
      ::pwrite(x_fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
}

ProjectLock::~ProjectLock() {
  if (x_fd >= 0) ::close(x_fd);
}

}  // namespace project::model
