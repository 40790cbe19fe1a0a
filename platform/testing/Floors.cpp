/*
 * Times plain disk writes, file reads, simple parses and child processes with a steady clock, to
 * give benchmarks a lower bound to compare with. The timing functions take the start time, do the
 * bare work and, where they made files, read the clock before deleting them, so that the cleanup
 * is not counted. A negative time means that a step failed. Work files have fixed names, so a
 * folder should serve one measurement at a time.
 */
#include "platform/testing/Floors.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <unordered_map>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace suite::testing {
namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool writeFile(const std::string& path, const std::string& bytes, bool sync) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // A short write counts as failure. The later steps stand left of && so that the sync and the
  // close run even then.
  bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  if (sync) ok = ::fdatasync(fd) == 0 && ok;
  return ::close(fd) == 0 && ok;
}

// The whole file into bytes with plain reads, into room for its size made
// once (a file that grows meanwhile is read to its end all the same).
bool readWhole(const std::string& path, std::string& bytes) {
  bytes.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  const std::size_t size = ::fstat(fd, &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
  // One byte beyond the size leaves room for the read that finds the end: a 10-byte file gets 11
  // bytes, the first read brings 10 and the second, asked for 1, returns 0 without growing the
  // buffer. The extra byte also keeps the buffer from being empty, which doubling could not
  // enlarge.
  bytes.resize(size + 1);
  std::size_t got = 0;
  ssize_t n = 0;
  for (;;) {
    if (got == bytes.size()) bytes.resize(2 * bytes.size());
    n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  bytes.resize(got);
  return n == 0;
}

// Calls fn with each line of text, its line end (LF or CR LF) cut off.
template <class Fn>
void forEachLine(std::string_view text, Fn fn) {
  const char* at = text.data();
  const char* const end = at + text.size();
  // "a\r\nb\n" gives "a" and "b": the last line end starts no further, empty line.
  while (at < end) {
    const char* next = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
    if (next == nullptr) next = end;
    std::string_view line(at, static_cast<std::size_t>(next - at));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    fn(line);
    at = next + 1;
  }
}

std::size_t lineCount(std::string_view text) {
  // An upper bound for reserve(): "a\nb\n" gives 3 for two lines, so the containers filled through
  // forEachLine() need not grow while timed.
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

}  // namespace

double durableReplaceMs(const std::string& folder, std::size_t bytes) {
  const std::string temp = folder + "/.floor.tmp";
  const std::string target = folder + "/floor.bin";
  const auto start = Clock::now();
  if (!writeFile(temp, std::string(bytes, 'x'), true) || ::rename(temp.c_str(), target.c_str()) != 0)
    return -1;
  const double ms = msSince(start);
  ::unlink(target.c_str());
  return ms;
}

double durableSetMs(const std::string& folder, const std::vector<std::size_t>& sizes) {
  const auto name = [&folder](std::size_t i) { return folder + "/floor" + std::to_string(i) + ".bin"; };
  const auto start = Clock::now();
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const std::string temp = folder + "/.floor.tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    const std::string bytes(sizes[i], 'x');
    bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    // This starts the writeback without waiting for it to finish, so the disk can work on this
    // file while the next ones are written; the loop below does the waiting.
    ok = ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE) == 0 && ok;
    if (::close(fd) != 0 || !ok || ::rename(temp.c_str(), name(i).c_str()) != 0) return -1;
  }
  constexpr unsigned kWriteAndWait =
      SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const int fd = ::open(name(i).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    const bool ok = ::sync_file_range(fd, 0, 0, kWriteAndWait) == 0;
    if (::close(fd) != 0 || !ok) return -1;
  }
  // The renames are changes to the folder, not to the files' data, and need a sync of the folder
  // itself.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return -1;
  const bool synced = ::fsync(dir) == 0;
  if (::close(dir) != 0 || !synced) return -1;
  const double ms = msSince(start);
  for (std::size_t i = 0; i < sizes.size(); ++i) ::unlink(name(i).c_str());
  return ms;
}

double plainWritesMs(const std::string& folder, std::size_t files, std::size_t bytes) {
  const std::string content(bytes, 'x');
  const auto start = Clock::now();
  for (std::size_t i = 0; i < files; ++i) {
    if (!writeFile(folder + "/floor" + std::to_string(i) + ".bin", content, false)) return -1;
  }
  const double ms = msSince(start);
  for (std::size_t i = 0; i < files; ++i) ::unlink((folder + "/floor" + std::to_string(i) + ".bin").c_str());
  return ms;
}

double readFileMs(const std::string& path) {
  const auto start = Clock::now();
  std::string bytes;
  return readWhole(path, bytes) ? msSince(start) : -1;
}

double iniParseMs(const std::vector<std::string>& paths, std::size_t* keys) {
  const auto start = Clock::now();
  std::size_t found = 0;
  std::string bytes;
  // The values are views into bytes, which the next readWhole() overwrites, so nothing of the
  // table but its size is carried from one file to the next.
  std::unordered_map<std::string, std::string_view> table;
  for (const std::string& path : paths) {
    if (!readWhole(path, bytes)) return -1;
    const std::string_view text(bytes);
    table.clear();
    table.reserve(lineCount(text));
    std::string_view section;
    forEachLine(text, [&](std::string_view line) {
      if (line.size() > 1 && line.front() == '[' && line.back() == ']') {
        section = line.substr(1, line.size() - 2);
        return;
      }
      const std::size_t eq = line.find('=');
      if (eq == std::string_view::npos) return;
      // With the section "Options", the line "Max=9" gives the key "Options\nMax" and the value
      // "9". A key met twice keeps its first value and counts once.
      std::string name(section);
      name += '\n';
      name += line.substr(0, eq);
      table.emplace(std::move(name), line.substr(eq + 1));
    });
    found += table.size();
  }
  const double ms = msSince(start);
  // The caller's count is added to, not set, and stays untouched when a file could not be read.
  if (keys != nullptr) *keys += found;
  return ms;
}

double lineSplitMs(const std::vector<std::string>& paths, std::size_t* lines) {
  const auto start = Clock::now();
  std::size_t found = 0;
  std::string bytes;
  std::vector<std::string_view> split;
  for (const std::string& path : paths) {
    if (!readWhole(path, bytes)) return -1;
    const std::string_view text(bytes);
    split.clear();
    split.reserve(lineCount(text));
    forEachLine(text, [&split](std::string_view line) { split.push_back(line); });
    found += split.size();
  }
  const double ms = msSince(start);
  if (lines != nullptr) *lines += found;
  return ms;
}

double processRunMs(const std::string& program, const std::vector<std::string>& args, int exitCode) {
  return runProcess(program, args, exitCode, -1).wallMs;
}

ProcessRun runProcess(const std::string& program, const std::vector<std::string>& args, int exitCode,
                      int limitMs) {
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = Clock::now();
  pid_t pid = 0;
  const int err = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) return {};
  bool inTime = true;
  if (limitMs >= 0) {
    // A process that hangs (a box nobody answers) ends the run, not the benchmark.
    const int pidFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    // A pidfd becomes readable when its process exits, so poll() returning 1 means the exit came
    // within limitMs and 0 means that time ran out.
    pollfd done{pidFd, POLLIN, 0};
    inTime = pidFd < 0 || ::poll(&done, 1, limitMs) == 1;
    if (pidFd >= 0) ::close(pidFd);
    if (!inTime) ::kill(pid, SIGKILL);
  }
  int status = 0;
  rusage usage{};
  // A killed child is waited for as well, so that no zombie is left. wait4() also yields the
  // processor time of this one child.
  if (::wait4(pid, &status, 0, &usage) != pid) return {};
  const double wallMs = msSince(start);
  // WEXITSTATUS has a meaning only after WIFEXITED, so the order counts; a child ended by a signal
  // gives -1 for both times.
  if (!inTime || !WIFEXITED(status) || WEXITSTATUS(status) != exitCode) return {};
  const auto ms = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1000.0 + t.tv_usec / 1000.0;
  };
  return {wallMs, ms(usage.ru_utime) + ms(usage.ru_stime)};
}

double median(std::vector<double> figures) {
  if (figures.empty()) return 0;
  const auto mid = figures.begin() + static_cast<long>(figures.size() / 2);
  // Only the middle place needs its sorted value, so no full sort is done. An even count gives the
  // upper of the two middle figures: 1, 2, 3, 4 has mid at index 2 and returns 3.
  std::nth_element(figures.begin(), mid, figures.end());
  return *mid;
}

}  // namespace suite::testing
