/*
 * Splits and rebuilds path strings, and maps a path onto the spelling found on disk before a file
 * is accessed. The string helpers never touch the disk. Renaming resolves both names first, so
 * callers may pass them in any letter case.
 */
#include "compiler/core/PathHelpers.h"

#include "compiler/core/Exceptions.h"
#include "compiler/core/FileCause.h"
#include "platform/fs/Fs.h"

namespace compiler::path {

std::string folderPart(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string fileNamePart(std::string_view path) {
  const auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string extensionPart(std::string_view path) {
  // Searching only the file name keeps a point in a folder name out. "A.B.C" gives ".C", point
  // included.
  const std::string name = fileNamePart(path);
  const auto point = name.rfind('.');
  return point == std::string::npos ? std::string() : name.substr(point);
}

std::string replaceExtension(std::string_view path, std::string_view ext) {
  const auto slash = path.rfind('/');
  const auto point = path.rfind('.');
  // In "DIR.X/PROG" the last point lies before the slash, so nothing is cut and ext is appended.
  const bool pointInName =
      point != std::string_view::npos && (slash == std::string_view::npos || point > slash);
  std::string out(pointInName ? path.substr(0, point) : path);
  out += ext;
  return out;
}

std::vector<std::string> splitAtBlanks(std::string_view text) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    // Trailing blanks leave i equal to start and add no empty token. Only the blank character
    // separates; a tab stays in its token.
    if (i > start) tokens.emplace_back(text.substr(start, i - start));
  }
  return tokens;
}

std::string resolveForAccess(std::string_view path) {
  if (auto found = platform::fs::findExisting(path)) return *found;
  const std::string folder = folderPart(path);
  // A bare name has no folder to match and is returned as given.
  if (folder.empty()) return std::string(path);
  const std::string name = fileNamePart(path);
  // Reached for a file still to be created: its folder takes the spelling on disk, its name keeps
  // the caller's.
  if (auto dir = platform::fs::findExisting(folder)) return platform::fs::join(*dir, name);
  return std::string(path);
}

bool fileExists(std::string_view path) {
  return platform::fs::exists(path) && !platform::fs::isDirectory(path);
}

void renameFile(std::string_view from, std::string_view to) {
  const int err = platform::fs::renamePath(resolveForAccess(from), resolveForAccess(to));
  if (err != 0) throw CAtlFileException(cause::fromWinError(err), err, std::string(from));
}

}  // namespace compiler::path
