#pragma once
// Path resolution shared by the file operations (not part of the interface).

#include <string>
#include <string_view>

namespace platform::fs::detail {

// The entry itself exists (a symbolic link counts even when it leads nowhere,
// so that it can be listed and removed).
bool entryExists(const std::string& path);

// The folder part of a '/' path ("" for a bare name, "/" for the root).
std::string parentOf(const std::string& path);
// The last component of a '/' path.
std::string nameOf(const std::string& path);
// kFileNotFound when the folder of path exists, else kPathNotFound: Linux
// says ENOENT for both, Windows tells them apart.
int missingError(const std::string& path);
// The path a write should go to: the existing file (any letter case), or the
// name inside the existing folder. 0 or a WinError.
int resolveForWrite(std::string_view path, std::string& target);

}  // namespace platform::fs::detail
