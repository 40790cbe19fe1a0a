#include "platform/fs/FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/fs/Fs.h"
#include "platform/fs/Resolve.h"
#include "platform/fs/TempFiles.h"

namespace platform::fs {
namespace {

// A rename that lands between our open and our lock can repeat only while
// other writers keep replacing the file; this bounds the chase.
constexpr int kMaxLockAttempts = 1000;

bool sameInode(const struct stat& a, const struct stat& b) {
  return a.st_ino == b.st_ino && a.st_dev == b.st_dev;
}

constexpr const char* kFolderLocks = "suite-folder-locks";

// The user's own folder of folder locks: in the runtime folder, else in
// /tmp under the user's id; empty when it is not the user's alone.
std::string folderLocks() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string path = runtime != nullptr && *runtime != '\0'
                               ? std::string(runtime) + "/" + kFolderLocks
                               : "/tmp/" + std::string(kFolderLocks) + "-" + std::to_string(::getuid());
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return {};
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return {};
  return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0 ? path : std::string();
}

}  // namespace

namespace detail {

FolderLock::FolderLock(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.empty() ? "." : folder.c_str(), &st) != 0) return;
  const std::string locks = folderLocks();
  if (locks.empty()) return;
  const std::string path = locks + "/" + std::to_string(st.st_dev) + "-" + std::to_string(st.st_ino);
  for (int attempt = 0; attempt < kMaxLockAttempts; ++attempt) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    int locked = 0;
    while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {}
    struct stat held {
    }, named{};
    if (locked == 0 && ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
        sameInode(held, named)) {
      x_fd = fd;
      x_path = path;
      return;
    }
    ::close(fd);
    if (locked != 0) return;
    // The holder before removed the name as it let go: lock the name anew.
  }
}

FolderLock::~FolderLock() {
  if (x_fd < 0) return;
  // The name goes while the lock is held: a waiter on this file then finds
  // it gone and locks the name anew, so the locks never pile up.
  ::unlink(x_path.c_str());
  ::close(x_fd);
}

}  // namespace detail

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
