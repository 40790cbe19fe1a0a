#pragma once
// Which syntax table file a compile or a table build uses.

#include <string>
#include <string_view>
#include <vector>

namespace compiler {

class Messages;
struct COptionSet;

// The table file: in the folder of the first module (option /o) or of the
// application path, upper-cased; named "SYNDEF.PRO" or "DEF.PRO" with /s,
// "DEF.PRO" with /defpro, else after the first module (/o, or an empty
// definition name) or the definition name, with the extension ".pro".
// No module with /o throws 207, a first module that is no file 152.
std::string tableFilePath(const COptionSet& options, std::string_view appPath,
                          const std::vector<std::string>& modules, std::string_view definitionName,
                          const Messages& messages);

}  // namespace compiler
