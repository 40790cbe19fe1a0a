#include "platform/testing/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <vector>

#include "platform/testing/FileBytes.h"

namespace suite::testing {

namespace {

std::string tempRoot() {
  const char* dir = std::getenv("TMPDIR");
  if (dir != nullptr && *dir != '\0') return dir;
  return "/tmp";
}

}  // namespace

TempFolder::TempFolder(const std::string& prefix) {
  std::string pattern = tempRoot() + "/" + prefix + "-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed under " + tempRoot());
  path_ = buffer.data();
  ::chmod(path_.c_str(), 0755);  // so that a test running as another user may look inside
}

TempFolder::~TempFolder() {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Tests make folders read-only on purpose; give the owner back its rights
  // so that everything can be removed.
  for (auto it = fs::recursive_directory_iterator(path_, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_directory(ec) && !it->is_symlink(ec))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

std::string TempFolder::put(const std::string& rel, const std::string& bytes) const {
  const std::string full = *this / rel;
  writeBytes(full, bytes);
  return full;
}

}  // namespace suite::testing
