#include "platform/process/TextViewer.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <mutex>
#include <thread>
#include <vector>

extern char** environ;

namespace platform::process {
namespace {

std::mutex g_hookMutex;
TextViewerHook g_hook;

}  // namespace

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

  std::string opener = "xdg-open";
  std::string argument = path;
  std::vector<char*> argv{opener.data(), argument.data(), nullptr};
  pid_t pid = -1;
  if (::posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
  // The viewer lives on its own; only its exit status is collected.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  }).detach();
  return true;
}

}  // namespace platform::process
