#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/fs/Fs.h"
#include "platform/fs/Resolve.h"
#include "platform/fs/Syncs.h"
#include "platform/fs/TempFiles.h"

namespace platform::fs {

namespace detail {

namespace {

std::atomic<unsigned> g_tempCounter{0};
std::atomic<std::uint64_t> g_syncs{0};

// The innermost deferred-sync scope of this thread; null when none.
thread_local DeferredSync* deferredScope = nullptr;

int writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return winErrorFromErrno(errno);
    if (n == 0) return kDiskFull;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return kOk;
}

constexpr std::size_t kStreamBufferBytes = 1 << 20;
// A piece this large goes to the file as it is: copying it into the buffer
// first (a whole file handed over at once) costs more than the system call.
constexpr std::size_t kDirectWriteBytes = 4096;

// Collects small pieces and writes them to fd in large blocks; the first
// error sticks.
class BufferedSink {
 public:
  explicit BufferedSink(int fd) : fd_(fd) {}
  int put(std::string_view bytes) {
    if (err_ != kOk) return err_;
    const bool direct = bytes.size() >= kDirectWriteBytes;
    if ((direct || buffer_.size() + bytes.size() > kStreamBufferBytes) && (err_ = flush()) != kOk)
      return err_;
    if (direct) return err_ = writeAll(fd_, bytes);
    buffer_.append(bytes);
    return kOk;
  }
  int flush() {
    const int err = writeAll(fd_, buffer_);
    buffer_.clear();
    return err;
  }

 private:
  int fd_;
  int err_ = kOk;
  std::string buffer_;
};

// Fills the temporary file; mode < 0 keeps the creation mode (umask applied).
int fillTemp(int fd, const std::function<int(const ByteSink&)>& produce, int mode, TempSync sync) {
  if (mode >= 0 && ::fchmod(fd, static_cast<mode_t>(mode)) != 0) return winErrorFromErrno(errno);
  BufferedSink sink(fd);
  if (const int err = produce([&sink](std::string_view bytes) { return sink.put(bytes); })) return err;
  if (const int err = sink.flush()) return err;
  if (deferredScope != nullptr || sync == TempSync::kStarted) {
    // Writeback starts now, so that the files of a set or a deferred scope
    // travel to the disk together; the end of the set or scope waits for it.
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    return kOk;
  }
  // The data reaches the disk before the rename makes it the file: after a
  // crash the file is the old one or the new one, whole.
  return syncOpenFile(fd);
}

}  // namespace

int openTemp(const std::string& target, std::string_view suffix, std::string& tempPath, int& fd) {
  const std::string folder = parentOf(target);
  std::string base(1, '.');
  base.append(nameOf(target)).append(1, '.').append(std::to_string(::getpid())).append(1, '-');
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = join(folder, base + std::to_string(g_tempCounter++) + std::string(suffix));
    fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return kOk;
    if (errno != EEXIST) return winErrorFromErrno(errno);
  }
  return kGeneralFailure;
}

int prepareTemp(const std::string& target, const std::function<int(const ByteSink&)>& produce, int mode,
                TempSync sync, std::string& tempPath) {
  int fd = -1;
  if (const int err = openTemp(target, kTempSuffix, tempPath, fd)) return err;
  int err = kOk;
  try {
    err = fillTemp(fd, produce, mode, sync);
  } catch (...) {  // a producer that throws leaves nothing behind either
    ::close(fd);
    ::unlink(tempPath.c_str());
    throw;
  }
  if (::close(fd) != 0 && err == kOk) err = winErrorFromErrno(errno);
  if (err != kOk) ::unlink(tempPath.c_str());
  return err;
}

int checkTarget(const std::string& target, int& mode) {
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0) return errno == ENOENT ? kOk : winErrorFromErrno(errno);
  if (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0)) return kAccessDenied;
  mode = static_cast<int>(st.st_mode & 07777);
  return kOk;
}

int syncOpenFile(int fd) {
  g_syncs.fetch_add(1, std::memory_order_relaxed);
  return ::fsync(fd) == 0 ? kOk : winErrorFromErrno(errno);
}

void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  g_syncs.fetch_add(1, std::memory_order_relaxed);
  ::fsync(fd);
  ::close(fd);
}

int syncFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return winErrorFromErrno(errno);
  const int err = syncOpenFile(fd);
  ::close(fd);
  return err;
}

int writeOut(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return winErrorFromErrno(errno);
  constexpr unsigned kWriteAndWait =
      SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER;
  const int err = ::sync_file_range(fd, 0, 0, kWriteAndWait) == 0 ? kOk : winErrorFromErrno(errno);
  ::close(fd);
  return err;
}

bool syncDeferred() { return deferredScope != nullptr; }

std::string currentSpelling(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) return path;
  return findExisting(path).value_or(path);
}

long nameOwner(std::string_view name, std::string_view suffix) {
  if (!name.ends_with(suffix) || !isTempName(name)) return 0;
  name.remove_suffix(suffix.size());
  name = name.substr(0, name.rfind('-'));
  const std::string digits(name.substr(name.rfind('.') + 1));
  return std::strtol(digits.c_str(), nullptr, 10);
}

bool ownerEnded(long owner) {
  return owner > 0 && owner != ::getpid() && ::kill(static_cast<pid_t>(owner), 0) != 0 && errno == ESRCH;
}

}  // namespace detail

std::uint64_t syncsMade() { return detail::g_syncs.load(std::memory_order_relaxed); }

namespace {

using detail::checkTarget;
using detail::kTempSuffix;
using detail::prepareTemp;
using detail::syncFolder;
using detail::TempSync;

bool isReadOnlyMode(mode_t mode) { return S_ISREG(mode) && (mode & S_IWUSR) == 0; }

ChangeHook g_changeHook;

// Tests stop a writer here, before the change is made, or make it fail.
int aboutToChange(std::string_view op, std::string_view path) {
  return g_changeHook ? g_changeHook(op, path) : 0;
}

std::function<int(const ByteSink&)> wholeBytes(std::string_view bytes) {
  return [bytes](const ByteSink& sink) { return sink(bytes); };
}

int commitTemp(const std::string& tempPath, std::string target) {
  const std::string folder = detail::parentOf(target);
  const detail::FolderLock lock(folder);
  // A set that a crash cut short comes before this write: it is completed
  // first, so that it never lands over what this write puts in place.
  bool changed = false;
  int err = detail::settleFolder(folder, &changed);
  if (changed) target = detail::currentSpelling(target);
  if (err == 0) err = aboutToChange("write", target);
  if (err == 0 && ::rename(tempPath.c_str(), target.c_str()) != 0) err = winErrorFromErrno(errno);
  if (err != 0) {
    ::unlink(tempPath.c_str());
    return err;
  }
  if (DeferredSync::record(target, folder)) return kOk;
  // The rename survives a crash too: a write reported done stays done.
  syncFolder(folder);
  return kOk;
}

int replaceAtomically(const std::string& target, std::string_view bytes, int mode) {
  std::string tempPath;
  if (const int err = prepareTemp(target, wholeBytes(bytes), mode, TempSync::kNow, tempPath)) return err;
  return commitTemp(tempPath, target);
}

int resolveExisting(std::string_view stored, std::string& found) {
  const auto path = findExisting(stored);
  if (!path) return detail::missingError(fromStored(stored));
  found = *path;
  return kOk;
}

}  // namespace

bool isTempName(std::string_view name) {
  const std::string_view suffix =
      name.ends_with(detail::kJournalSuffix) ? detail::kJournalSuffix : kTempSuffix;
  if (name.size() <= suffix.size() + 4 || name.front() != '.' || !name.ends_with(suffix)) return false;
  name.remove_suffix(suffix.size());
  const auto dash = name.rfind('-');
  const auto dot = name.rfind('.', dash);
  if (dash == std::string_view::npos || dot == std::string_view::npos || dot == 0) return false;
  const auto digits = [](std::string_view d) {
    return !d.empty() && d.find_first_not_of("0123456789") == std::string_view::npos;
  };
  return digits(name.substr(dot + 1, dash - dot - 1)) && digits(name.substr(dash + 1));
}

int readFile(std::string_view path, std::string& bytes) {
  std::string found;
  if (const int err = resolveExisting(path, found)) return err;
  const int fd = ::open(found.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return winErrorFromErrno(errno);
  // Read straight into the string, sized by the file's length; a file that
  // grows meanwhile (or reports no length) is read on to its end.
  struct stat st {};
  const std::size_t expected =
      ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
  std::string data(expected + 1, '\0');
  std::size_t used = 0;
  int err = kOk;
  for (;;) {
    if (used == data.size()) data.resize(data.size() * 2 + 65536);
    const ssize_t n = ::read(fd, data.data() + used, data.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = winErrorFromErrno(errno);
    if (n <= 0) break;
    used += static_cast<std::size_t>(n);
  }
  ::close(fd);
  data.resize(used);
  if (err == kOk) bytes = std::move(data);
  return err;
}

int writeAtomic(std::string_view path, std::string_view bytes) {
  std::string target;
  if (const int err = detail::resolveForWrite(path, target)) return err;
  int mode = -1;
  if (const int err = checkTarget(target, mode)) return err;
  return replaceAtomically(target, bytes, mode);
}

int writeMarker(std::string_view path, std::string_view bytes) {
  std::string target;
  if (const int err = detail::resolveForWrite(path, target)) return err;
  if (const int err = aboutToChange("write", target)) return err;
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return winErrorFromErrno(errno);
  int err = detail::writeAll(fd, bytes);
  if (::close(fd) != 0 && err == kOk) err = winErrorFromErrno(errno);
  if (err != kOk) {
    ::unlink(target.c_str());
    return err;
  }
  syncFolder(detail::parentOf(target));
  return kOk;
}

int makeFolder(std::string_view stored) {
  const std::string path = fromStored(stored);
  if (path.empty()) return kPathNotFound;
  if (const auto found = findExisting(path)) {
    struct stat st {};
    return ::stat(found->c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? kOk : kAlreadyExists;
  }
  const std::string parent = detail::parentOf(path);
  if (!parent.empty()) {
    if (const int err = makeFolder(parent)) return err == kAlreadyExists ? kPathNotFound : err;
  }
  const std::string parentFound = parent.empty() ? "" : findExisting(parent).value_or(parent);
  const std::string target = join(parentFound, detail::nameOf(path));
  if (const int err = aboutToChange("mkdir", target)) return err;
  if (::mkdir(target.c_str(), 0777) != 0 && errno != EEXIST) return winErrorFromErrno(errno);
  return kOk;
}

int copyFile(std::string_view from, std::string_view to, bool overwrite) {
  std::string source;
  if (const int err = resolveExisting(from, source)) return err;
  struct stat st {};
  if (::stat(source.c_str(), &st) != 0) return winErrorFromErrno(errno);
  if (S_ISDIR(st.st_mode)) return kAccessDenied;
  std::string target;
  if (const int err = detail::resolveForWrite(to, target)) return err;
  struct stat existing {};
  if (!overwrite && ::stat(target.c_str(), &existing) == 0) return kFileExists;
  int mode = -1;
  if (const int err = checkTarget(target, mode)) return err;
  std::string bytes;
  if (const int err = readFile(source, bytes)) return err;
  return replaceAtomically(target, bytes, static_cast<int>(st.st_mode & 07777));
}

namespace {

// The new files of a folder being filled aside, their writeback started and
// not yet waited for; closed at the end whatever happened.
class PendingFiles {
 public:
  PendingFiles() = default;
  PendingFiles(const PendingFiles&) = delete;
  PendingFiles& operator=(const PendingFiles&) = delete;
  ~PendingFiles() {
    for (const int fd : x_fds) ::close(fd);
  }
  // Copies the file from to the new file to, with its permission bits.
  int add(const std::string& from, const std::string& to) {
    if (x_fds.size() >= kMaxOpen) {
      if (const int err = finish()) return err;
    }
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return winErrorFromErrno(errno);
    const int err = copyFrom(in, to);
    ::close(in);
    return err;
  }
  // Waits until every file's bytes are on the disk.
  int finish() {
    constexpr unsigned kWait =
        SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER;
    int err = kOk;
    for (const int fd : x_fds) {
      if (::sync_file_range(fd, 0, 0, kWait) != 0 && err == kOk) err = winErrorFromErrno(errno);
      if (::close(fd) != 0 && err == kOk) err = winErrorFromErrno(errno);
    }
    x_fds.clear();
    return err;
  }

 private:
  int copyFrom(int in, const std::string& to) {
    struct stat st {};
    if (::fstat(in, &st) != 0) return winErrorFromErrno(errno);
    if (S_ISDIR(st.st_mode)) return kAccessDenied;
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return winErrorFromErrno(errno);
    x_fds.push_back(fd);
    if (::fchmod(fd, st.st_mode & 07777) != 0) return winErrorFromErrno(errno);
    if (const int err = copyBytes(in, fd)) return err;
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    return kOk;
  }
  // In the kernel where it can, else through a buffer.
  static int copyBytes(int in, int out) {
    for (;;) {
      const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, kCopyChunk, 0);
      if (n == 0) return kOk;
      if (n > 0) continue;
      if (errno == EINTR) continue;
      if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) break;
      return winErrorFromErrno(errno);
    }
    std::string buffer(kCopyChunk, '\0');
    for (;;) {
      const ssize_t n = ::read(in, buffer.data(), buffer.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return winErrorFromErrno(errno);
      if (n == 0) return kOk;
      if (const int err = detail::writeAll(out, std::string_view(buffer.data(), static_cast<std::size_t>(n))))
        return err;
    }
  }
  static constexpr std::size_t kCopyChunk = 1 << 20;
  // Open files kept for the wait at the end, well below the descriptor limit.
  static constexpr std::size_t kMaxOpen = 256;
  std::vector<int> x_fds;
};

// Copies the named files of source into the new folder temp; failed gets the
// index of the one that failed.
int fillAside(const std::string& source, const std::vector<std::string>& names, const std::string& temp,
              const std::string& target, std::size_t& failed) {
  PendingFiles files;
  for (failed = 0; failed < names.size(); ++failed) {
    const std::string& name = names[failed];
    if (const int err = aboutToChange("write", join(target, name))) return err;
    if (const int err = files.add(join(source, name), join(temp, name))) return err;
  }
  if (const int err = files.finish()) return err;
  // The files' names are on the disk before the folder takes its place.
  syncFolder(temp);
  return kOk;
}

// Gives the filled folder temp the name target, which nothing may hold in
// any letter case; under the lock of their folder, after its interrupted
// sets and the leftovers of ended writes (a fill cut short) are dealt with.
int moveIntoPlace(const std::string& temp, const std::string& target) {
  const std::string folder = detail::parentOf(target);
  const detail::FolderLock lock(folder);
  if (const int err = detail::settleFolder(folder)) return err;
  if (findExisting(target)) return kAlreadyExists;
  if (const int err = aboutToChange("rename", temp)) return err;
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return kOk;
  if (errno != EINVAL && errno != ENOSYS) return winErrorFromErrno(errno);
  // A file system without the no-replace rename: the check above holds under the lock.
  return ::rename(temp.c_str(), target.c_str()) == 0 ? kOk : winErrorFromErrno(errno);
}

}  // namespace

int copyIntoNewFolder(std::string_view from, const std::vector<std::string>& names, std::string_view to,
                      std::size_t* failed) {
  std::size_t at = names.size();
  const auto report = [&](int err) {
    if (failed) *failed = at;
    return err;
  };
  std::string source;
  if (const int err = resolveExisting(from, source)) return report(err);
  std::string path = fromStored(to);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (findExisting(path)) return report(kAlreadyExists);
  const auto parent = findExisting(detail::parentOf(path));
  if (!parent || !isDirectory(*parent)) return report(kPathNotFound);
  const std::string target = join(*parent, detail::nameOf(path));
  const std::string temp = tempNameFor(target);
  if (const int err = aboutToChange("mkdir", target)) return report(err);
  if (::mkdir(temp.c_str(), 0777) != 0) return report(winErrorFromErrno(errno));
  int err = fillAside(source, names, temp, target, at);
  if (err == kOk) {
    at = names.size();
    err = moveIntoPlace(temp, target);
  }
  if (err != kOk) {
    std::error_code ec;
    std::filesystem::remove_all(temp, ec);
  }
  return report(err);
}

namespace {

int removeEntry(std::string_view path, bool evenReadOnly) {
  std::string found;
  if (const int err = resolveExisting(path, found)) return err;
  const std::string folder = detail::parentOf(found);
  const detail::FolderLock lock(folder);
  // An interrupted set that would bring the file back is completed first
  // (not for a leftover of a write itself, which goes as it is).
  bool changed = false;
  if (!isTempName(detail::nameOf(found))) {
    if (const int err = detail::settleFolder(folder, &changed, detail::Settle::kJournalsOnly)) return err;
  }
  if (changed && (found = detail::currentSpelling(found), !findExisting(found)))
    return detail::missingError(found);
  struct stat st {};
  if (::lstat(found.c_str(), &st) != 0) return winErrorFromErrno(errno);
  if (S_ISDIR(st.st_mode) || (!evenReadOnly && isReadOnlyMode(st.st_mode))) return kAccessDenied;
  if (const int err = aboutToChange("remove", found)) return err;
  if (::unlink(found.c_str()) != 0) return winErrorFromErrno(errno);
  return kOk;
}

}  // namespace

int removeFile(std::string_view path) { return removeEntry(path, false); }

int removeFileForced(std::string_view path) { return removeEntry(path, true); }

int linkOrCopy(std::string_view from, std::string_view to) {
  const std::string source = fromStored(from);
  const std::string target = fromStored(to);
  struct stat st {};
  if (::lstat(source.c_str(), &st) != 0)
    return errno == ENOENT ? detail::missingError(source) : winErrorFromErrno(errno);
  if (S_ISREG(st.st_mode)) {
    if (const int err = aboutToChange("link", target)) return err;
    if (::link(source.c_str(), target.c_str()) == 0) {
      const std::string folder = detail::parentOf(target);
      if (!DeferredSync::recordFolder(folder)) detail::syncFolder(folder);
      return kOk;
    }
    if (errno == EEXIST) return kFileExists;
  }
  return copyFile(source, target, false);
}

int removeTree(std::string_view path) {
  // A folder handed to the worker may lie inside: both removing it at once fail.
  finishBackgroundRemovals();
  std::string found;
  if (const int err = resolveExisting(path, found)) return err;
  if (const int err = aboutToChange("remove tree", found)) return err;
  std::error_code ec;
  std::filesystem::remove_all(found, ec);
  return ec ? winErrorFromErrno(ec.value()) : kOk;
}

int removeFolder(std::string_view path) {
  finishBackgroundRemovals();  // the worker may be emptying a folder inside
  std::string found;
  if (const int err = resolveExisting(path, found)) return err;
  if (const int err = aboutToChange("rmdir", found)) return err;
  if (::rmdir(found.c_str()) == 0) return kOk;
  // POSIX lets rmdir say EEXIST instead of ENOTEMPTY.
  if (errno == ENOTEMPTY || errno == EEXIST) return kDirNotEmpty;
  return winErrorFromErrno(errno);
}

int renamePath(std::string_view from, std::string_view to) {
  std::string source;
  if (const int err = resolveExisting(from, source)) return err;
  std::string target;
  if (const int err = detail::resolveForWrite(to, target)) return err;
  const std::string folder = detail::parentOf(target);
  const detail::FolderLock lock(folder);
  // An interrupted set that would land over the new name is completed first.
  bool changed = false;
  if (const int err = detail::settleFolder(folder, &changed, detail::Settle::kJournalsOnly)) return err;
  if (changed) {
    if (const int err = resolveExisting(from, source)) return err;
    if (const int err = detail::resolveForWrite(to, target)) return err;
  }
  struct stat src {
  }, dst{};
  if (::lstat(source.c_str(), &src) != 0) return winErrorFromErrno(errno);
  if (::lstat(target.c_str(), &dst) == 0) {
    if (dst.st_ino != src.st_ino || dst.st_dev != src.st_dev) return kAlreadyExists;
    // The same entry under another letter case: take the spelling asked for.
    target = join(detail::parentOf(target), detail::nameOf(fromStored(to)));
  }
  if (const int err = aboutToChange("rename", source)) return err;
  if (::rename(source.c_str(), target.c_str()) != 0) return winErrorFromErrno(errno);
  return kOk;
}

int exchangePaths(std::string_view first, std::string_view second) {
  std::string a, b;
  if (const int err = resolveExisting(first, a)) return err;
  if (const int err = resolveExisting(second, b)) return err;
  if (const int err = aboutToChange("exchange", a)) return err;
  if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) return kOk;
  if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) return kNotSupported;
  return winErrorFromErrno(errno);
}

void syncFolder(std::string_view folder) { detail::syncFolder(std::string(folder)); }

void setChangeHook(ChangeHook hook) { g_changeHook = std::move(hook); }

std::string tempNameFor(std::string_view path) {
  std::string name(1, '.');
  name.append(detail::nameOf(fromStored(path))).append(1, '.').append(std::to_string(::getpid()));
  name.append(1, '-').append(std::to_string(detail::g_tempCounter++)).append(kTempSuffix);
  return join(detail::parentOf(fromStored(path)), name);
}

void removeStaleTemps(std::string_view stored) {
  const std::string folder(stored);
  const detail::FolderLock lock(folder);
  detail::settleFolder(folder);
}

bool isReadOnly(std::string_view path) {
  const auto found = findExisting(path);
  struct stat st {};
  return found && ::stat(found->c_str(), &st) == 0 && isReadOnlyMode(st.st_mode);
}

int setReadOnly(std::string_view path, bool readOnly) {
  std::string found;
  if (const int err = resolveExisting(path, found)) return err;
  struct stat st {};
  if (::stat(found.c_str(), &st) != 0) return winErrorFromErrno(errno);
  const mode_t mode = readOnly ? (st.st_mode & ~static_cast<mode_t>(0222)) : (st.st_mode | S_IWUSR);
  if (const int err = aboutToChange("chmod", found)) return err;
  if (::chmod(found.c_str(), mode & 07777) != 0) return winErrorFromErrno(errno);
  return kOk;
}

int copyPermissions(std::string_view from, std::string_view to) {
  std::string source, target;
  if (const int err = resolveExisting(from, source)) return err;
  if (const int err = resolveExisting(to, target)) return err;
  struct stat st {};
  if (::stat(source.c_str(), &st) != 0) return winErrorFromErrno(errno);
  if (::chmod(target.c_str(), st.st_mode & 07777) != 0) return winErrorFromErrno(errno);
  return kOk;
}

std::optional<long long> modificationTime(std::string_view path) {
  const auto found = findExisting(path);
  struct stat st {};
  if (!found || ::stat(found->c_str(), &st) != 0) return std::nullopt;
  return static_cast<long long>(st.st_mtime);
}

bool isSymbolicLink(std::string_view path) {
  const auto found = findExisting(path);
  struct stat st {};
  return found && ::lstat(found->c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

DeferredSync::DeferredSync() : x_outer(detail::deferredScope) { detail::deferredScope = this; }

DeferredSync::~DeferredSync() {
  detail::deferredScope = x_outer;
  if (x_outer != nullptr) {
    x_outer->x_files.insert(x_outer->x_files.end(), x_files.begin(), x_files.end());
    x_outer->x_folders.insert(x_outer->x_folders.end(), x_folders.begin(), x_folders.end());
    x_outer->x_settled.insert(x_outer->x_settled.end(), x_settled.begin(), x_settled.end());
    return;
  }
  // Every file's bytes are written out first and waited for; the sync of
  // their folders then commits their metadata and empties the disk's cache
  // once, where a sync per file would do both for every file.
  for (const std::string& file : x_files) detail::writeOut(file);
  std::sort(x_folders.begin(), x_folders.end());
  x_folders.erase(std::unique(x_folders.begin(), x_folders.end()), x_folders.end());
  for (const std::string& folder : x_folders) {
    syncFolder(folder);
    if (std::find(x_settled.begin(), x_settled.end(), folder) != x_settled.end()) continue;
    const detail::FolderLock lock(folder);
    detail::settleFolder(folder);
  }
}

bool DeferredSync::record(const std::string& target, const std::string& folder) {
  if (detail::deferredScope == nullptr) return false;
  detail::deferredScope->x_files.push_back(target);
  detail::deferredScope->x_folders.push_back(folder);
  return true;
}

bool DeferredSync::recordFolder(const std::string& folder) {
  if (detail::deferredScope == nullptr) return false;
  detail::deferredScope->x_folders.push_back(folder);
  return true;
}

bool DeferredSync::settled(const std::string& folder) {
  const DeferredSync* scope = detail::deferredScope;
  return scope != nullptr &&
         std::find(scope->x_settled.begin(), scope->x_settled.end(), folder) != scope->x_settled.end();
}

void DeferredSync::recordSettled(const std::string& folder) {
  if (detail::deferredScope != nullptr) detail::deferredScope->x_settled.push_back(folder);
}

}  // namespace platform::fs
