#pragma once
// An advisory lock (flock) on a file for a whole read-change-write, so that
// programs of the suite writing one INI file at once lose no update. Writers
// rename a new file over the old one, which leaves a waiter locking an inode
// that no longer has the name; the waiter sees this and locks again. A file
// that does not exist yet is created empty to carry the lock. No Qt.

#include <string>
#include <string_view>

namespace platform::fs {

class FileLock {
 public:
  // Locks the file at path (a stored path, found as writeAtomic finds it);
  // blocks until the lock is held.
  explicit FileLock(std::string_view path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // 0 or a WinError when the lock could not be taken.
  int error() const { return error_; }
  // The file as it exists under the lock.
  const std::string& path() const { return path_; }
  // Removes the empty file that this lock created, when nothing was put in
  // its place (a write that failed or was not needed).
  void discardCreated();

 private:
  int lockOnce(bool& retry);

  std::string path_;
  int fd_ = -1;
  int error_ = 0;
  bool created_ = false;
};

}  // namespace platform::fs
