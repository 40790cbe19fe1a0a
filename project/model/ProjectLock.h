#pragma once
// Held by the program that has a project open: an advisory lock on a file in
// the project folder, so that a second program opening the same project is
// told which process has it. The lock of a process that ended ends with it;
// the file it leaves behind blocks nobody. No Qt.

#include <string>

#include <sys/types.h>

namespace project::model {

inline constexpr const char* kProjectLockFile = ".tarvos32.lock";

class ProjectLock {
 public:
  // Takes the lock of the project folder without waiting.
  explicit ProjectLock(const std::string& projectFolder);
  ~ProjectLock();
  ProjectLock(const ProjectLock&) = delete;
  ProjectLock& operator=(const ProjectLock&) = delete;

  // False while another program holds the lock. True also where no lock can
  // be taken at all (no lock file, a file system without such locks).
  bool Held() const { return x_held; }
  // The process that holds the lock, as it wrote itself into the file; 0
  // when that is not known.
  long Holder() const { return x_holder; }

 private:
  int x_fd = -1;
  bool x_held = true;
  long x_holder = 0;
};

}  // namespace project::model
