#include "platform/process/TextViewer.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

extern char** environ;

namespace platform::process {
namespace {

std::mutex g_hookMutex;
TextViewerHook g_hook;

// An opener that finds no viewer ends at once with an error; one that found
// a viewer ends at once with success or stays while the viewer runs.
constexpr auto kOpenerVerdictTime = std::chrono::milliseconds(800);
constexpr auto kOpenerPollInterval = std::chrono::milliseconds(20);

// The opener's exit status when it ends within the verdict time.
std::optional<int> earlyExit(pid_t pid) {
  const auto until = std::chrono::steady_clock::now() + kOpenerVerdictTime;
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (done < 0 && errno != EINTR) return -1;
    if (std::chrono::steady_clock::now() >= until) return std::nullopt;
    std::this_thread::sleep_for(kOpenerPollInterval);
  }
}

}  // namespace

std::vector<std::string> textViewerCommand(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  if (!ec) return {"xdg-open", absolute.string()};
  return {"xdg-open", path.starts_with('-') ? "./" + path : path};
}

void setTextViewerHook(TextViewerHook hook) {
  std::lock_guard lock(g_hookMutex);
  g_hook = std::move(hook);
}

bool showTextFile(const std::string& path) {
  TextViewerHook hook;
  {
    std::lock_guard lock(g_hookMutex);
    hook = g_hook;
  }
  if (hook) return hook(path);

  std::vector<std::string> command = textViewerCommand(path);
  std::vector<char*> argv;
  for (std::string& arg : command) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  if (const std::optional<int> status = earlyExit(pid)) return *status == 0;
  // The viewer lives on its own; only its exit status is collected.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  }).detach();
  return true;
}

}  // namespace platform::process
