/*
 * Maps the read-only attribute and a few file queries onto POSIX calls. The queries answer false
 * when the path cannot be examined, while the changing functions translate errno into a Windows
 * error code straight after the failed call, before another call can overwrite it.
 */
#include "shell/model/FileAttributes.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs/Fs.h"

namespace shell::model {

bool isReadOnly(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  return (st.st_mode & S_IWUSR) == 0;
}

// Adds the owner's bit alone, so mode 0444 becomes 0644.
int clearReadOnly(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return platform::fs::winErrorFromErrno(errno);
  if (::chmod(path.c_str(), st.st_mode | S_IWUSR) != 0) return platform::fs::winErrorFromErrno(errno);
  return 0;
}

int setReadOnly(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return platform::fs::winErrorFromErrno(errno);
  // Write permission goes for group and others too: 0664 becomes 0444.
  const mode_t mode = st.st_mode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
  if (::chmod(path.c_str(), mode) != 0) return platform::fs::winErrorFromErrno(errno);
  return 0;
}

int removeEmptyFolder(const std::string& path) {
  if (::rmdir(path.c_str()) == 0) return 0;
  // POSIX allows either errno for a folder that still has entries, so both give the same code.
  if (errno == ENOTEMPTY || errno == EEXIST) return platform::fs::kDirNotEmpty;
  return platform::fs::winErrorFromErrno(errno);
}

bool modificationTime(const std::string& path, long long& seconds) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  seconds = static_cast<long long>(st.st_mtime);
  return true;
}

bool isSymbolicLink(const std::string& path) {
  struct stat st {};
  // lstat examines the link itself; stat would follow it and report its target.
  if (::lstat(path.c_str(), &st) != 0) return false;
  return S_ISLNK(st.st_mode);
}

}  // namespace shell::model
