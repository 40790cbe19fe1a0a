/*
 * Turns stored paths into paths on this system and finds entries without regard to letter case.
 * The public functions first turn '\\' into '/' with fromStored, then mostly go through
 * findExisting, which tries the exact path, then a search in the exact parent folder, then a walk
 * component by component. confine and detail::resolveForWrite build on that lookup: one keeps a
 * relative path inside a folder, the other picks the target of a write. Nothing is cached between
 * calls except in a FolderNames object, so each answer holds only for the moment it was made.
 */
#include "platform/fs/Fs.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>

#include "platform/fs/Resolve.h"
#include "platform/text/Text.h"

namespace platform::fs {
using detail::entryExists;
namespace {

bool statOk(const std::string& path, struct stat& st) { return ::stat(path.c_str(), &st) == 0; }

// Empty pieces are dropped, so "/a//b/" gives "a" and "b"; the caller must remember a leading or
// trailing '/' itself.
std::vector<std::string> splitComponents(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// The entry of folder whose name equals name without regard to case; the
// first in byte order when several do, so the choice is stable.
std::optional<std::string> findNoCase(const std::string& folder, const std::string& name) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  // A folder that cannot be opened looks the same to the caller as one without a match.
  if (dir == nullptr) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view candidate(entry->d_name);
    if (!text::equalsNoCase(candidate, name)) continue;
    if (!best || candidate < *best) best = std::string(candidate);
  }
  ::closedir(dir);
  return best;
}

// The real path of path: its deepest existing part resolved (symbolic links
// followed), the parts that do not exist yet appended as they stand.
std::optional<std::string> realPathOf(const std::string& path) {
  std::string existing = path;
  std::string rest;
  for (;;) {
    char buf[PATH_MAX];
    if (::realpath(existing.empty() ? "." : existing.c_str(), buf) != nullptr) return join(buf, rest);
    // A link that leads nowhere could still be created through.
    if (errno != ENOENT || (!existing.empty() && entryExists(existing))) return std::nullopt;
    // Each turn moves one name from existing to rest: for "/a/new/x" where only "/a" exists, rest
    // grows to "new/x/" before "/a" resolves. parentOf returns "/" and "" unchanged, which ends
    // the loop when even those do not resolve.
    const std::string parent = detail::parentOf(existing);
    if (parent == existing) return std::nullopt;
    rest = join(detail::nameOf(existing), rest);
    existing = parent;
  }
}

// The usual case of a name that is missing or spelt in another case: its
// folder exists as written, so only the last name needs a search. Empty when
// that does not settle it (the walk from the root does).
std::optional<std::optional<std::string>> findInExactParent(const std::string& path) {
  // The outer optional says whether the question is settled, the inner one whether an entry was
  // found. The trailing '/' is cut off so that the last name can be searched, and put back on the
  // result.
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  const std::size_t slash = trimmed.rfind('/');
  const std::string name = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  const std::string parent = slash == std::string::npos ? "" : slash == 0 ? "/" : trimmed.substr(0, slash);
  if (!entryExists(parent.empty() ? "." : parent)) return std::nullopt;
  const auto match = findNoCase(parent, name);
  if (!match) return std::optional<std::string>();
  std::string found = join(parent, *match);
  if (!entryExists(found)) return std::optional<std::string>();
  if (path.size() > 1 && path.back() == '/') found += '/';
  return std::optional<std::string>(std::move(found));
}

// path lies inside folder once both are real paths. A folder that does not
// exist holds nothing to escape to; the text check already holds for it.
bool staysInside(std::string_view folder, const std::string& path) {
  char buf[PATH_MAX];
  const std::string root = fromStored(folder);
  if (::realpath(root.empty() ? "." : root.c_str(), buf) == nullptr) return true;
  const std::string realRoot(buf);
  const auto real = realPathOf(path);
  if (!real) return false;
  // Below "/" the character after the root is no separator ("/etc" has 'e' there), so the test
  // below would refuse every path.
  if (realRoot == "/") return true;
  // The separator must follow the prefix: with the root "/data/a", the path "/data/ab" shares all
  // seven characters but has 'b' next and is refused.
  return real->size() > realRoot.size() && real->compare(0, realRoot.size(), realRoot) == 0 &&
         (*real)[realRoot.size()] == '/';
}

}  // namespace

// ENOENT gives kFileNotFound even when it is the folder that is missing; detail::missingError
// makes that distinction.
int winErrorFromErrno(int err) {
  switch (err) {
    case 0:
      return kOk;
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return kAccessDenied;
    case EBUSY:
    case ETXTBSY:
      return kSharingViolation;
    case EEXIST:
      return kFileExists;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskFull;
    case ENOTEMPTY:
      return kDirNotEmpty;
    default:
      return kGeneralFailure;
  }
}

std::string fromStored(std::string_view path) {
  std::string out(path);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

// A leading '/' in name is dropped, so an absolute name still lands below folder. An empty name
// leaves a trailing separator: "a" and "" give "a/".
std::string join(std::string_view folder, std::string_view name) {
  while (!name.empty() && name.front() == '/') name.remove_prefix(1);
  if (folder.empty()) return std::string(name);
  std::string out(folder);
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  if (out != "/") out += '/';
  out += name;
  return out;
}

std::optional<std::string> findExisting(std::string_view stored) {
  const std::string path = fromStored(stored);
  if (path.empty()) return std::nullopt;
  if (entryExists(path)) return path;
  if (auto settled = findInExactParent(path)) return *settled;

  const bool absolute = path.front() == '/';
  const bool trailing = path.size() > 1 && path.back() == '/';
  std::string current = absolute ? "/" : "";
  for (const std::string& part : splitComponents(path)) {
    std::string exact = join(current, part);
    // An exact name wins at each level, and a choice is never taken back: for "DATA/x" beside
    // "Data" and "data", "Data" is taken, and the lookup fails if only "data" holds x.
    if (part == "." || part == ".." || entryExists(exact)) {
      current = std::move(exact);
      continue;
    }
    const auto match = findNoCase(current, part);
    if (!match) return std::nullopt;
    current = join(current, *match);
  }
  // "." and ".." are appended above without a check, so the finished path is tested once more.
  if (!entryExists(current.empty() ? "." : current)) return std::nullopt;
  if (trailing && current != "/") current += '/';
  return current;
}

// A folder that cannot be opened leaves the map empty, and spelling then returns every name as
// given.
FolderNames::FolderNames(std::string_view stored) {
  const std::string folder = fromStored(stored);
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name(entry->d_name);
    auto [it, added] = x_names.emplace(text::toLowerAscii(name), name);
    // readdir has no fixed order; keeping the smaller name makes "README" win over "Readme"
    // whichever comes first.
    if (!added && name < it->second) it->second = name;
  }
  ::closedir(dir);
}

std::string FolderNames::spelling(std::string_view name) const {
  const auto it = x_names.find(text::toLowerAscii(name));
  return it == x_names.end() ? std::string(name) : it->second;
}

// A symbolic link that leads nowhere counts as existing, since the lookup uses lstat.
bool exists(std::string_view path) { return findExisting(path).has_value(); }

// stat follows links, so a link to a folder counts as one and a broken link does not.
bool isDirectory(std::string_view path) {
  const auto found = findExisting(path);
  struct stat st {};
  return found && statOk(*found, st) && S_ISDIR(st.st_mode);
}

bool isPlainName(std::string_view name, std::size_t maxLen) {
  if (name.empty() || name.size() > maxLen || name == "." || name == "..") return false;
  for (const char c : name) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8 names
    // would be refused as control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    if (std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) return false;
  }
  return true;
}

std::optional<std::string> confine(std::string_view folder, std::string_view relative) {
  const std::string rel = fromStored(relative);
  if (rel.empty() || rel.front() == '/') return std::nullopt;
  std::vector<std::string> kept;
  for (std::string& part : splitComponents(rel)) {
    if (part.find(':') != std::string::npos) return std::nullopt;  // a drive or a stream
    if (part == ".") continue;
    if (part == "..") {
      // ".." may only undo a part of relative itself: "a/../b" becomes "b", while "a/../../b" is
      // refused.
      if (kept.empty()) return std::nullopt;
      kept.pop_back();
      continue;
    }
    kept.push_back(std::move(part));
  }
  if (kept.empty()) return std::nullopt;
  std::string joined(folder);
  for (const std::string& part : kept) joined = join(joined, part);
  // A missing entry is no failure: the joined path is returned as spelt. The link check comes
  // after the lookup because the spelling found on disk may itself be a link.
  std::string path = findExisting(joined).value_or(joined);
  if (!staysInside(folder, path)) return std::nullopt;
  return path;
}

namespace detail {

// Any lstat failure counts as absence, also when a folder on the way may not be searched.
bool entryExists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

std::string parentOf(const std::string& path) {
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  const auto slash = trimmed.rfind('/');
  if (slash == std::string::npos) return "";
  if (slash == 0) return "/";
  return trimmed.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  const auto slash = trimmed.rfind('/');
  return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

int missingError(const std::string& path) {
  const std::string parent = parentOf(path);
  // A bare name lies in the current folder, which is taken to exist.
  if (parent.empty()) return kFileNotFound;
  struct stat st {};
  const auto found = findExisting(parent);
  return found && statOk(*found, st) && S_ISDIR(st.st_mode) ? kFileNotFound : kPathNotFound;
}

// target is set only when kOk is returned. An exact entry is preferred, then one in another letter
// case, so that a write replaces the old file instead of adding a second spelling.
int resolveForWrite(std::string_view stored, std::string& target) {
  const std::string path = fromStored(stored);
  if (path.empty() || path.back() == '/') return kPathNotFound;
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) {
    target = path;
    return kOk;
  }
  if (auto found = findExisting(path)) {
    target = *found;
    return kOk;
  }
  const std::string parent = parentOf(path);
  if (parent.empty()) {
    target = path;
    return kOk;
  }
  const auto folder = findExisting(parent);
  if (!folder || !statOk(*folder, st) || !S_ISDIR(st.st_mode)) return kPathNotFound;
  // Only the folder takes its spelling from the disk: "data\\New.txt" goes to "Data/New.txt" when
  // "Data" exists, and the new name keeps its own case.
  target = join(*folder, nameOf(path));
  return kOk;
}

}  // namespace detail
}  // namespace platform::fs
