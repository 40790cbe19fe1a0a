#include "platform/fs/FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs/Fs.h"
#include "platform/fs/Resolve.h"

namespace platform::fs {
namespace {

// A rename that lands between our open and our lock can repeat only while
// other writers keep replacing the file; this bounds the chase.
constexpr int kMaxLockAttempts = 1000;

bool sameInode(const struct stat& a, const struct stat& b) {
  return a.st_ino == b.st_ino && a.st_dev == b.st_dev;
}

}  // namespace

FileLock::FileLock(std::string_view path) {
  if ((error_ = detail::resolveForWrite(path, path_)) != kOk) return;
  for (int attempt = 0; attempt < kMaxLockAttempts; ++attempt) {
    bool retry = false;
    error_ = lockOnce(retry);
    if (!retry) return;
  }
  error_ = kSharingViolation;
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

int FileLock::lockOnce(bool& retry) {
  int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 && errno == EACCES) fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);  // a lock needs either
  bool created = false;
  if (fd < 0 && errno == ENOENT) {
    fd = ::open(path_.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    created = fd >= 0;
    if (fd < 0 && errno == EEXIST) return retry = true, kOk;
  }
  if (fd < 0) return winErrorFromErrno(errno);
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    const int err = winErrorFromErrno(errno);
    ::close(fd);
    return err;
  }
  struct stat held {
  }, named{};
  if (::fstat(fd, &held) != 0 || ::stat(path_.c_str(), &named) != 0 || !sameInode(held, named)) {
    ::close(fd);
    return retry = true, kOk;
  }
  if (S_ISDIR(held.st_mode)) {
    ::close(fd);
    return kAccessDenied;
  }
  fd_ = fd;
  created_ = created;
  return kOk;
}

void FileLock::discardCreated() {
  if (!created_ || fd_ < 0) return;
  struct stat held {
  }, named{};
  if (::fstat(fd_, &held) == 0 && ::stat(path_.c_str(), &named) == 0 && sameInode(held, named) &&
      named.st_size == 0)
    ::unlink(path_.c_str());
  created_ = false;
}

}  // namespace platform::fs
