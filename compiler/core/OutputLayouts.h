#pragma once
// Text layouts of the compiler's outputs: the error lines sent to the
// client and the error, cross-reference, buffer and debug files. Lines end
// with CR LF; only entries whose level is at most the list level appear.

#include "compiler/core/CErrorList.h"

#include <string>
#include <vector>

namespace compiler {

class CSourceText;
class Messages;
struct DebugRecord;

struct ModuleEntry {
  std::string name;  // the upper-cased path
  unsigned lineCount = 0;
  unsigned firstLine = 0;  // first global line number
};

namespace layout {

// The texts of one module's entries, three events per entry.
std::vector<std::string> clientList(const std::vector<ErrorListEntry>& entries, int listLevel,
                                    const Messages& messages);
// The final stage's entries, under a heading and grouped by module.
std::vector<std::string> finalClientList(const std::vector<ErrorListEntry>& entries, int listLevel,
                                         const std::vector<ModuleEntry>& modules, const Messages& messages);
// Entries in the error-file layout (.ERR and LINK.ERR), for the module being
// compiled (-1: the final stage).
std::string errorFile(const std::vector<ErrorListEntry>& entries, int listLevel,
                      const std::vector<ModuleEntry>& modules, int currentModule, const Messages& messages);
std::string crossReference(const std::vector<std::string>& rParams, const std::vector<std::string>& variables,
                           const std::vector<std::string>& labels);
std::string bufferFile(const CSourceText& source);
std::string debugFile(const std::vector<ModuleEntry>& modules, const std::vector<DebugRecord>& records);

}  // namespace layout
}  // namespace compiler
