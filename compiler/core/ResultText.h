#pragma once
// Texts the compile engine reports for a failed compile or table build.

#include <string>
#include <string_view>

namespace compiler {

class CAtlFileException;
class Messages;

// The language text that names the kind of a file, by its extension
// (".NCP" 226, ".PRO" 227, ".LST" 217, ... any other 225).
int fileKindText(std::string_view path);

// "<kind>: <Name>\n<cause text> (SysErr <n>)": the file name without folder,
// lower case with the first letter upper case.
std::string fileErrorText(const CAtlFileException& e, const Messages& messages);

}  // namespace compiler
