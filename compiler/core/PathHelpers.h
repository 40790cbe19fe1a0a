#pragma once
// Path helpers of the compiler. Paths use '/' as separator; the folder part
// keeps its trailing separator, as the module's file naming expects.

#include <string>
#include <string_view>
#include <vector>

namespace compiler::path {

// Up to and including the last '/' (empty if none).
std::string folderPart(std::string_view path);
// After the last '/'.
std::string fileNamePart(std::string_view path);
// From the last point of the file name on (empty if the name has none).
std::string extensionPart(std::string_view path);
// Replaces the extension of the file name, or appends ext when the name has
// none: a point in a folder name is not an extension ("DIR.X/PROG").
std::string replaceExtension(std::string_view path, std::string_view ext);
// Tokens separated by blank runs.
std::vector<std::string> splitAtBlanks(std::string_view text);
// The path to use for an access: an existing file or folder matched without
// regard to letter case, else the name in the (case-matched) folder.
std::string resolveForAccess(std::string_view path);
// True only for an existing file that is not a folder.
bool fileExists(std::string_view path);
// Renames a file; a failure throws a file exception naming the old name.
void renameFile(std::string_view from, std::string_view to);

}  // namespace compiler::path
