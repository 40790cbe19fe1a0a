/*
 * Converts stored path texts into the forms the model works with. withSlash and withoutSlash run
 * nativePath first and then look at '/' alone, while the functions working on the raw text test
 * both separators. resolvedPath and controllerFolder also consult the disk, so their results
 * depend on what exists there.
 */
#include "project/model/PathText.h"

#include "platform/fs/Fs.h"

namespace project::model {

std::string nativePath(std::string_view path) { return platform::fs::fromStored(path); }

std::string withSlash(std::string_view folder) {
  std::string s = nativePath(folder);
  while (s.size() > 1 && s.back() == '/' && s[s.size() - 2] == '/') s.pop_back();
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}

std::string withoutSlash(std::string_view path) {
  std::string s = nativePath(path);
  if (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// Unlike withoutSlash, this reduces a lone "/" to empty text.
std::string withoutTrailingSeparators(std::string_view path) {
  while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.remove_suffix(1);
  return std::string(path);
}

// A path that ends in a separator gives empty text.
std::string lastComponent(std::string_view path) {
  const auto pos = path.find_last_of("/\\");
  return std::string(pos == std::string_view::npos ? path : path.substr(pos + 1));
}

std::string resolvedPath(std::string_view path) {
  const std::string native = nativePath(path);
  if (auto found = platform::fs::findExisting(native)) return *found;
  // Keep the existing spelling of the longest existing folder prefix, so that
  // a new name lands in "ini/" when the path says "Ini\".
  std::size_t cut = native.size();
  while (cut > 0) {
    // Searching from cut - 1 steps left of the slash already tried. For "p/Ini/new.txt" with only
    // "p/ini" on disk, cut becomes 5 and the result is "p/ini/new.txt".
    cut = native.rfind('/', cut - 1);
    if (cut == std::string::npos || cut == 0) break;
    if (auto prefix = platform::fs::findExisting(native.substr(0, cut))) return *prefix + native.substr(cut);
  }
  return native;
}

bool hasWildcard(std::string_view path) { return path.find_first_of("*?") != std::string_view::npos; }

std::string controllerFolder(std::string_view projectDir, std::string_view folderText) {
  return withSlash(projectDir) + platform::fs::existingDiskName(projectDir, folderText) + "/";
}

}  // namespace project::model
