#pragma once
// One compile from the syntax table to the last output file: the modules are
// read, preprocessed, parsed and post-processed in order, then the final
// stage runs over the whole program. Besides the code file it deletes,
// appends to or rewrites the outputs the options ask for, beside the first
// module (the base output name):
//   .ERR .REF .LST  deleted with the first module, then grown module by
//                   module (.REF holds the last module's cross reference)
//   .BUF .SIK       per module, beside the module
//   LINK.ERR .BUG .MIX  once at the end; LINK.ERR beside the first module
// A failed output never stops the compile; it is reported to the client as
// a text and that output is off for the rest of the compile.

#include "compiler/core/CCodeGenerator.h"
#include "compiler/core/CLineParser.h"
#include "compiler/core/CSourceText.h"
#include "compiler/core/CSyntaxTable.h"
#include "compiler/core/OutputLayouts.h"
#include "platform/fs/Fs.h"

#include <atomic>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace compiler {

class CErrorList;
class Messages;
class RParamDefText;
struct COptionSet;

class CCompilePipeline {
 public:
  CCompilePipeline(const Messages& messages, COptionSet& options, CErrorList& errors, RParamDefText& rParams);

  void setClientText(ClientTextFn fn);
  // Tested by the parser before every line.
  void setStopFlag(const std::atomic<bool>* stop) { parser_.setStopFlag(stop); }

  // Compiles the modules (paths as the client gave them) with the table
  // file. 1 when an error flag is set after the last module, else 0. Unknown
  // step names, a stop request and file errors of the source, table or code
  // file throw.
  int compileAll(std::string_view tableFile, const std::vector<std::string>& modules);
  // The line count of the module selected last; 0 before any compile.
  int countOfLines() const { return countOfLines_.load(); }
  const std::vector<ModuleEntry>& modules() const { return modules_; }

  // Sends the current list to the client in the module layout.
  void sendCurrentList();
  // Frees what one compile holds: table, code, debug records, source.
  void release();

 private:
  void compileModule(std::size_t i);
  void runModuleSteps(CSyntaxTable::List list, int unknownStep);
  void finalStage();
  void writeErrorFile(std::size_t i);
  void writeCrossReference(std::size_t i);
  void writeBufferFile(std::size_t i);
  void writeListingAndRewrite(std::size_t i);
  void rewriteSource(std::size_t i, const CSourceText& plain);
  void writeFinalFiles();
  void writeDebugAndMix();
  void readPlain(std::size_t module, CSourceText& source) const;
  void convertErrors();
  void insert(const std::string& text) const;
  // Text n framed by "\r\n%s\r\n\r\n".
  void sendText(int number) const;
  // Output files beside the first module (base name) or module i.
  std::string tableBesideModule(std::string_view tableFile) const;
  std::string outputName(std::string_view ext);
  std::string besideModule(std::size_t i, std::string_view ext);
  // An output's path in folder: the spelling of a file that exists in another
  // letter case, read with the folder's names once per compile.
  std::string outputIn(const std::string& folder, std::string_view name);

  const Messages& messages_;
  COptionSet& options_;
  CErrorList& errors_;
  CSyntaxTable table_;
  CSourceText source_;
  CSourceText plain_;    // a module's source as read, for the listing and the rewrite
  std::string scratch_;  // the listing of a module
  CCodeGenerator generator_;
  CLineParser parser_;
  ClientTextFn clientText_;
  std::vector<ModuleEntry> modules_;
  std::vector<std::string> accessPaths_;  // the modules' files as found
  std::map<std::string, platform::fs::FolderNames> outputFolders_;
  std::string baseName_;
  // Paths of the outputs that grow over the modules, fixed when the first
  // module deletes them.
  std::string errorPath_, crossRefPath_, listingPath_;
  std::atomic<int> countOfLines_{0};
};

}  // namespace compiler
