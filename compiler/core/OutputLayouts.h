#pragma once
// Text layouts of the compiler's outputs: the error lines sent to the
// client and the error, listing, rewritten source, cross-reference, buffer,
// debug and mix files. Lines end
// with CR LF; only entries whose level is at most the list level appear.

#include "compiler/core/CErrorList.h"

#include <cstdint>
#include <functional>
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

// One module's listing: its unprocessed lines numbered globally and in the
// file, each followed by the entries of its line; entries without a line last.
std::string listing(const ModuleEntry& module, const CSourceText& source,
                    const std::vector<ErrorListEntry>& entries, int listLevel, const Messages& messages);
// The same appended to out (whose memory a caller may keep from compile to compile).
void appendListing(std::string& out, const ModuleEntry& module, const CSourceText& source,
                   const std::vector<ErrorListEntry>& entries, int listLevel, const Messages& messages);
// The source rewritten with its entries below their lines (option /f).
std::string rewrite(const CSourceText& source, const std::vector<ErrorListEntry>& entries, int listLevel,
                    const Messages& messages);
// The source lines of every module interleaved with the code each statement
// made, from the debug records. readSource fills the module's unprocessed
// source text.
using SourceReader = std::function<void(std::size_t module, CSourceText& source)>;
std::string mixFile(const std::vector<ModuleEntry>& modules, const std::vector<DebugRecord>& records,
                    const std::vector<std::uint8_t>& code, const SourceReader& readSource,
                    const Messages& messages);

}  // namespace layout
}  // namespace compiler
