#pragma once
// Path texts of the model: stored paths may use '\\'; the model works with
// '/' and folders that end in '/' where the file formats had "\".

#include <string>
#include <string_view>

namespace project::model {

std::string nativePath(std::string_view path);
// The folder with exactly one trailing '/'.
std::string withSlash(std::string_view folder);
// Without one trailing '/' (a lone "/" stays).
std::string withoutSlash(std::string_view path);
// Without any trailing '/' or '\\', as typed or stored ("C:\\a\\" gives "C:\\a").
std::string withoutTrailingSeparators(std::string_view path);
// The part after the last separator ('/' or '\\'); the whole text without one.
std::string lastComponent(std::string_view path);
// The existing spelling of path (letter case looked up), else path itself.
std::string resolvedPath(std::string_view path);
bool hasWildcard(std::string_view path);
// A controller's folder inside the project folder, ending in '/': its name
// from the project file (Windows-1252 text) as it exists on disk
// (platform::fs::existingDiskName).
std::string controllerFolder(std::string_view projectDir, std::string_view folderText);

}  // namespace project::model
