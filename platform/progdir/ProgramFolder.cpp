/*
 * Finds the folder of the running executable through /proc/self/exe on each call, unless an
 * override is set. A mutex guards the override, which both public functions use.
 */
#include "platform/progdir/ProgramFolder.h"

#include <mutex>
#include <unistd.h>

namespace platform {
namespace {

std::mutex g_mutex;
std::string g_override;

std::string executableFolder() {
  char buf[4096];
  // readlink adds no terminating NUL, so the string is built from the returned length.
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  std::string path(buf, static_cast<std::size_t>(n));
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

std::string programFolder() {
  std::lock_guard lock(g_mutex);
  if (!g_override.empty()) return g_override;
  return executableFolder();
}

void setProgramFolder(const std::string& folder) {
  std::lock_guard lock(g_mutex);
  g_override = folder;
  while (g_override.size() > 1 && g_override.back() == '/') g_override.pop_back();
}

}  // namespace platform
