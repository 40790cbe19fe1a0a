#include "iflib/selvar/NcFiles.h"

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs/Fs.h"
#include "iflib/selvar/StdioFile.h"

namespace iflib::selvar {

namespace {

// A program's file as the folder holds it, whatever the letter case of its
// name there (the files come from Windows, where case never mattered).
std::string onDisk(const std::string& path) { return platform::fs::findExisting(path).value_or(path); }

}  // namespace

bool ncFileSize(const std::string& path, std::uint64_t& size) {
  struct stat st {};
  if (::stat(onDisk(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  size = static_cast<std::uint64_t>(st.st_size);
  return true;
}

bool ncFileDate(const std::string& path, NcDate& date) {
  struct stat st {};
  if (::stat(onDisk(path).c_str(), &st) != 0) return false;
  std::tm tm{};
  const std::time_t t = st.st_mtime;
  if (::localtime_r(&t, &tm) == nullptr) return false;
  date = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
  return true;
}

bool ncReadAt(const std::string& path, std::uint64_t offset, std::size_t count, std::string& bytes) {
  File f(std::fopen(onDisk(path).c_str(), "rb"));
  if (!f || std::fseek(f.get(), static_cast<long>(offset), SEEK_SET) != 0) return false;
  bytes.resize(count);
  bytes.resize(std::fread(bytes.data(), 1, count, f.get()));
  return std::ferror(f.get()) == 0;
}

bool ncAppend(const std::string& path, const std::string& bytes) {
  File f(std::fopen(path.c_str(), "ab"));
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
  return std::fclose(f.release()) == 0 && written;
}

bool ncSetDate(const std::string& path, const NcDate& d) {
  std::tm tm{};
  tm.tm_year = d.year - 1900;
  tm.tm_mon = d.month - 1;
  tm.tm_mday = d.day;
  tm.tm_hour = d.hour;
  tm.tm_min = d.minute;
  tm.tm_sec = d.second;
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1)) return false;
  const struct timespec times[2] = {{t, 0}, {t, 0}};
  return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

bool ncTruncate(const std::string& path, std::uint64_t size) {
  return ::truncate(path.c_str(), static_cast<off_t>(size)) == 0;
}

std::string ncPartPath(const std::string& target) { return target + ".part~"; }

void ncDiscard(const std::string& path) { ::unlink(path.c_str()); }

// The part file reaches the disk before it takes the program's name, and the
// rename with its folder: a power cut leaves the old program or the new one.
// An old program under another letter case is replaced under its own name,
// so that the folder never holds the program twice.
bool ncCommit(const std::string& name) {
  const std::string part = ncPartPath(name);
  const std::string target = onDisk(name);
  const int fd = ::open(part.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  if (!synced || std::rename(part.c_str(), target.c_str()) != 0) return false;
  const auto slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace iflib::selvar
