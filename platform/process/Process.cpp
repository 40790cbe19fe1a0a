/*
 * Starts a program from the program folder as a child process and tracks it until its exit status
 * is collected. Status collection for a tracked child goes through reap, which state, wait,
 * terminate and detach call, so the stored state changes only when one of them runs. Letting go of
 * a running child does not kill it; a background thread collects it instead.
 */
#include "platform/process/Process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>
#include <utility>

#include "platform/fs/Fs.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/text/Text.h"

extern char** environ;

namespace platform::process {
namespace {

// The pointers refer into path and args, so both must outlive the vector and stay unmodified while
// it is used.
std::vector<char*> argumentVector(std::string& path, std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 2);
  argv.push_back(path.data());
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return argv;
}

}  // namespace

std::string programFileName(std::string_view name) {
  // A bare ".exe" keeps its name, since the length must exceed 4; "Tool.EXE" becomes "Tool".
  if (name.size() > 4 && platform::text::equalsNoCase(name.substr(name.size() - 4), ".exe"))
    name.remove_suffix(4);
  return std::string(name);
}

Process::~Process() { detach(); }

Process::Process(Process&& other) noexcept { *this = std::move(other); }

Process& Process::operator=(Process&& other) noexcept {
  if (this == &other) return *this;
  detach();
  pid_ = std::exchange(other.pid_, -1);
  // With NotStarted left behind, the other object's destructor does not touch the child that moved
  // here.
  state_ = std::exchange(other.state_, State::NotStarted);
  status_ = other.status_;
  errno_ = other.errno_;
  path_ = std::move(other.path_);
  return *this;
}

StartError Process::start(std::string_view program, const std::vector<std::string>& arguments) {
  detach();
  state_ = State::NotStarted;
  errno_ = 0;
  path_.clear();
  if (!platform::fs::isPlainName(program)) return StartError::OutsideProgramFolder;

  path_ = platform::fs::join(programFolder(), programFileName(program));
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path_, ec) || ::access(path_.c_str(), X_OK) != 0)
    return StartError::ProgramMissing;

  std::string path = path_;
  std::vector<std::string> args = arguments;
  std::vector<char*> argv = argumentVector(path, args);
  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    // posix_spawn returns its error code rather than setting errno.
    errno_ = rc;
    return StartError::SpawnFailed;
  }
  pid_ = pid;
  state_ = State::Running;
  return StartError::None;
}

bool Process::reap(bool block) {
  if (state_ != State::Running) return true;
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
  } while (r < 0 && errno == EINTR);
  // Only WNOHANG gives 0: the child is still running.
  if (r == 0) return false;
  if (r < 0) {  // not our child any more: nothing left to learn
    errno_ = errno;
    state_ = State::Exited;
    // A negative status makes exitCode report -1.
    status_ = -1;
    return true;
  }
  status_ = status;
  state_ = WIFSIGNALED(status) ? State::Signalled : State::Exited;
  return true;
}

State Process::state() {
  reap(false);
  return state_;
}

bool Process::wait(int timeoutMs) {
  if (state_ == State::NotStarted) return false;
  if (timeoutMs < 0) return reap(true);
  // Short naps that grow: quick for programs that end at once, cheap for long waits.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  auto nap = std::chrono::milliseconds(1);
  while (!reap(false)) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return false;
    // Sleeping no further than the deadline leaves one last check before giving up. Naps run 1, 2,
    // 4, 8, 16, then 20 ms; a timeout of 0 checks once.
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(nap, deadline - now));
    nap = std::min(nap * 2, std::chrono::milliseconds(20));
  }
  return true;
}

void Process::terminate() {
  // An ended child is reaped here, so its pid, which the system may reuse, is never signalled.
  if (state() != State::Running) return;
  ::kill(pid_, SIGKILL);
  reap(true);
}

int Process::exitCode() const {
  if (state_ == State::Exited) return status_ < 0 ? -1 : WEXITSTATUS(status_);
  // Shell convention: SIGKILL (9) gives 137.
  if (state_ == State::Signalled) return 128 + WTERMSIG(status_);
  return -1;
}

void Process::detach() {
  if (state() == State::Running) {
    // Nobody waits for it any more; reap it when it ends so it leaves no zombie.
    std::thread([pid = pid_] {
      int status = 0;
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
  }
  pid_ = -1;
  state_ = State::NotStarted;
}

}  // namespace platform::process
