#include "platform/process/TextViewer.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

extern char** environ;

namespace platform::process {
namespace {

std::mutex g_hookMutex;
TextViewerHook g_hook;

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
  // The viewer lives on its own; only its exit status is collected.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  }).detach();
  return true;
}

}  // namespace platform::process
