#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

#include "platform/fs/Fs.h"

namespace platform::fs {
namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Matching as the Windows file search does it: '?' also matches nothing at
// the end of a name or before a dot ("*.nc?" finds "a.nc"), a '*' in front of
// a dot stops before the name's last dot, and a dot in front of nothing but
// wildcards also matches the end of a name ("*.*" finds "README").
class Matcher {
 public:
  Matcher(std::string_view pattern, std::string_view name)
      : p_(pattern),
        n_(name),
        lastDot_(name.rfind('.')),
        memo_((pattern.size() + 1) * (name.size() + 1), kUnknown) {}

  bool run() { return match(0, 0); }

 private:
  enum : char { kUnknown, kNo, kYes };

  bool match(std::size_t pi, std::size_t ni) {
    char& memo = memo_[pi * (n_.size() + 1) + ni];
    if (memo == kUnknown) memo = step(pi, ni) ? kYes : kNo;
    return memo == kYes;
  }

  bool step(std::size_t pi, std::size_t ni) {
    if (pi == p_.size()) return ni == n_.size();
    switch (p_[pi]) {
      case '*':
        return star(pi, ni);
      case '?':
        return (ni < n_.size() && match(pi + 1, ni + 1)) ||
               ((ni == n_.size() || n_[ni] == '.') && match(pi + 1, ni));
      case '.':
        return (ni < n_.size() && n_[ni] == '.' && match(pi + 1, ni + 1)) ||
               (ni == n_.size() && onlyWildcardsFrom(pi + 1));
      default:
        return ni < n_.size() && lower(p_[pi]) == lower(n_[ni]) && match(pi + 1, ni + 1);
    }
  }

  bool star(std::size_t pi, std::size_t ni) {
    std::size_t last = n_.size();
    const bool beforeDot = pi + 1 < p_.size() && p_[pi + 1] == '.';
    if (beforeDot && lastDot_ != std::string_view::npos && lastDot_ >= ni) last = lastDot_;
    for (std::size_t k = ni; k <= last; ++k) {
      if (match(pi + 1, k)) return true;
    }
    return false;
  }

  bool onlyWildcardsFrom(std::size_t pi) const {
    return p_.find_first_not_of("*?", pi) == std::string_view::npos;
  }

  std::string_view p_;
  std::string_view n_;
  std::size_t lastDot_;
  std::string memo_;
};

}  // namespace

bool wildcardMatch(std::string_view pattern, std::string_view name) { return Matcher(pattern, name).run(); }

std::vector<std::string> list(std::string_view folder, std::string_view pattern, bool files, bool folders) {
  std::vector<std::string> names;
  const auto where = findExisting(folder.empty() ? std::string_view(".") : folder);
  if (!where) return names;
  DIR* dir = ::opendir(where->c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name(entry->d_name);
    if (name == "." || name == ".." || isTempName(name) || !wildcardMatch(pattern, name)) continue;
    bool isFolder = entry->d_type == DT_DIR;
    // The folder's entry tells files and folders apart; only a link (whose
    // target decides) or a file system that does not say needs a look.
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      struct stat st {};
      const std::string full = join(*where, name);
      if (::stat(full.c_str(), &st) != 0 && ::lstat(full.c_str(), &st) != 0) continue;
      isFolder = S_ISDIR(st.st_mode);
    }
    if (isFolder ? folders : files) names.emplace_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace platform::fs
