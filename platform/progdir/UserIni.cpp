#include "platform/progdir/UserIni.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <unistd.h>

#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "platform/profile/ProfileDocument.h"
#include "platform/progdir/ProgramFolder.h"

namespace platform {
namespace {

std::mutex g_mutex;
std::string g_configOverride;
std::string g_dataOverride;

// The version of the program folder's file that the user's copy was last
// merged with, so that only keys a newer program folder adds are merged.
constexpr const char* kMergedFolder = ".program";

std::string homeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/tmp";
}

std::string xdgFolder(const char* variable, const char* fallback, const std::string& override) {
  if (!override.empty()) return override;
  // The XDG rules ignore a relative path.
  if (const char* value = std::getenv(variable); value && *value == '/') return value;
  return homeFolder() + fallback;
}

void setOverride(std::string& slot, const std::string& folder) {
  std::lock_guard lock(g_mutex);
  slot = folder;
  while (slot.size() > 1 && slot.back() == '/') slot.pop_back();
}

// Puts bytes at `path` unless a file is there already: written to a
// temporary file first and linked in, so a reader never sees half a file and
// a copy another program made meanwhile is never replaced.
bool createOnce(const std::string& path, const std::string& bytes) {
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  ok = ::fsync(fd) == 0 && ok;
  ::close(fd);
  ok = ok && (::link(temp.c_str(), path.c_str()) == 0 || errno == EEXIST);
  ::unlink(temp.c_str());
  return ok;
}

// Adds to the user's copy the keys of `program` that `merged` did not have
// and the user's copy does not have. False when a write failed.
bool mergeNewKeys(const std::string& userPath, const std::string& program, const std::string& merged) {
  const auto programDoc = profile::ProfileDocument::parse(program);
  const auto mergedDoc = profile::ProfileDocument::parse(merged);
  std::string userBytes;
  if (fs::readFile(userPath, userBytes) != 0) return false;
  const auto userDoc = profile::ProfileDocument::parse(userBytes);
  std::string value;
  for (const std::string& section : programDoc.sectionNames()) {
    for (const std::string& key : programDoc.keys(section)) {
      if (mergedDoc.find(section, key, value) || userDoc.find(section, key, value)) continue;
      programDoc.find(section, key, value);
      if (profile::writeString(userPath, section, key, value) != 0) return false;
    }
  }
  return true;
}

}  // namespace

std::string userConfigFolder() {
  std::lock_guard lock(g_mutex);
  return xdgFolder("XDG_CONFIG_HOME", "/.config", g_configOverride);
}

void setUserConfigFolder(const std::string& folder) { setOverride(g_configOverride, folder); }

std::string userDataFolder() {
  std::lock_guard lock(g_mutex);
  return xdgFolder("XDG_DATA_HOME", "/.local/share", g_dataOverride);
}

void setUserDataFolder(const std::string& folder) { setOverride(g_dataOverride, folder); }

std::string userIniPath(const std::string& fileName) {
  const std::string programPath =
      fs::findExisting(fs::join(programFolder(), fileName)).value_or(fs::join(programFolder(), fileName));
  if (!fs::isPlainName(fileName)) return programPath;
  const std::string folder = fs::join(userConfigFolder(), kUserSuiteFolder);
  const std::string userPath = fs::join(folder, fileName);
  const std::string mergedPath = fs::join(fs::join(folder, kMergedFolder), fileName);
  std::string program;
  const bool haveProgram = fs::readFile(programPath, program) == 0;
  if (fs::makeFolder(fs::join(folder, kMergedFolder)) != 0) return haveProgram ? programPath : userPath;
  if (!fs::exists(userPath)) {
    if (!haveProgram) return userPath;  // nothing to seed: the program's first write creates it
    if (!createOnce(userPath, program)) return programPath;
    fs::writeAtomic(mergedPath, program);
    return userPath;
  }
  std::string merged;
  if (!haveProgram || (fs::readFile(mergedPath, merged) == 0 && merged == program)) return userPath;
  // A failed merge is tried again at the next start; the user's values stay.
  if (mergeNewKeys(userPath, program, merged)) fs::writeAtomic(mergedPath, program);
  return userPath;
}

}  // namespace platform
