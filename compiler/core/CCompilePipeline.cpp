/*
 * Takes a list of modules through the compile and writes the files that come with it. compileAll
 * loads the syntax table, runs each module through preprocessing, parsing and post-parse steps,
 * then runs the final steps over the joint result. The table names the steps, and the generator
 * collects code and debug records across modules. Errors start raw, are converted into the current
 * list, feed the module's output files and then move to the accumulated list. Output options
 * double as state: a file that cannot be written is reported to the client, and several of these
 * options are then switched off for the rest of the compile.
 */
#include "compiler/core/CCompilePipeline.h"

#include "compiler/core/CBinFile.h"
#include "compiler/core/CErrorList.h"
#include "compiler/core/COptionSet.h"
#include "compiler/core/CompileSteps.h"
#include "compiler/core/CompilerConstants.h"
#include "compiler/core/Exceptions.h"
#include "compiler/core/Messages.h"
#include "compiler/core/OutputWriter.h"
#include "compiler/core/PathHelpers.h"
#include "platform/fs/Fs.h"
#include "compiler/core/MessageNumbers.h"

namespace compiler {
namespace {

constexpr int kErrorFileHeading = 110;
constexpr int kFinalStageHeading = 111;
constexpr int kListingHeading = 112;
constexpr int kErrorFileFailed = 117;
constexpr int kListingFailed = 118;
constexpr int kRewriteFailed = 119;
constexpr int kBufferFileFailed = 120;
constexpr int kDebugFileFailed = 122;
constexpr int kMixFileFailed = 123;
constexpr int kLinkErrFailed = 124;
constexpr int kUnknownPreprocessing = 125;
constexpr int kUnknownPostParse = 126;
constexpr int kUnknownFinal = 127;
constexpr int kCrossRefFailed = 277;

// Debug record kinds (the parser adds kind 7 at every statement).
constexpr int kModuleStartRecord = 6;
constexpr int kModuleParsedRecord = 8;
constexpr int kProgramEndRecord = 9;

constexpr char kLinkErrName[] = "LINK.ERR";

}  // namespace

CCompilePipeline::CCompilePipeline(const Messages& messages, COptionSet& options, CErrorList& errors,
                                   RParamDefText& rParams)
    : messages_(messages),
      options_(options),
      errors_(errors),
      table_(messages),
      source_(messages),
      plain_(messages),
      generator_(messages, options, errors),
      parser_(messages, table_, generator_, errors, options) {
  generator_.setRParamText(rParams);
}

void CCompilePipeline::setClientText(ClientTextFn fn) {
  // The pipeline keeps a copy before the parser takes over the original, so both can send text.
  clientText_ = fn;
  parser_.setClientText(std::move(fn));
}

int CCompilePipeline::compileAll(std::string_view tableFile, const std::vector<std::string>& modules) {
  modules_.clear();
  accessPaths_.clear();
  outputFolders_.clear();
  for (const std::string& m : modules) {
    // modules_ and accessPaths_ run in parallel under one index: the upper-cased name serves for
    // messages and output names, the resolved path for reading the file.
    modules_.push_back({upperCase(m), 0, 0});
    accessPaths_.push_back(path::resolveForAccess(m));
  }
  // A save that a crash cut short is completed before any program is read:
  // the compile sees the last whole save, never part of one, and the code
  // it writes is not undone by that save later.
  for (const std::string& access : accessPaths_) {
    // A module given without a folder lies in the current directory, which must be named
    // explicitly here.
    const std::string folder = path::folderPart(access);
    platform::fs::completeInterruptedWrites(folder.empty() ? "." : folder);
  }
  table_.Load(tableBesideModule(tableFile));
  // The base output name: the first module's upper-cased name in its folder as found.
  baseName_ = modules_.empty()
                  ? std::string()
                  : path::folderPart(accessPaths_.front()) + path::fileNamePart(modules_.front().name);
  generator_.reset();
  errors_.clearRaw();
  errors_.clearCurrent();
  errors_.clearAccumulated();
  // All modules go first, because the final steps work on what they leave in the generator. The
  // lists and the debug and mix files follow while its code and records still exist; release drops
  // them.
  for (std::size_t i = 0; i < modules_.size(); ++i) compileModule(i);
  finalStage();
  writeFinalFiles();
  writeDebugAndMix();
  errors_.clearCurrent();
  errors_.clearRaw();
  release();
  // The values match the engine's result codes kErrors and kOk.
  return options_.anyError() ? 1 : 0;
}

void CCompilePipeline::compileModule(std::size_t i) {
  const int module = static_cast<int>(i);
  ModuleEntry& entry = modules_[i];
  errors_.setModule(module);
  generator_.resetModuleLists();
  generator_.commit();
  generator_.addDebugRecord(kModuleStartRecord, 0, module);
  insert("\r\n" + messages_.text(msg::kModuleWord) + "  " + entry.name + "\r\n\r\n");
  source_.Read(accessPaths_[i]);
  entry.lineCount = static_cast<unsigned>(source_.count());
  // Lines are numbered through the whole program. If the first module has 120 lines, it starts at
  // 1 and the second at 121. The record after parsing carries lineCount + firstLine, one past the
  // last line, which is 121 for the first module.
  entry.firstLine = i == 0 ? 1 : modules_[i - 1].firstLine + modules_[i - 1].lineCount;
  countOfLines_ = static_cast<int>(entry.lineCount);
  // The R-parameter step looks for the .fhr file beside this path, so it is set before any of the
  // module's steps run.
  generator_.setModulePath(accessPaths_[i]);
  runModuleSteps(CSyntaxTable::kPreprocessing, kUnknownPreprocessing);
  parser_.parseModule(source_, module);
  generator_.addDebugRecord(kModuleParsedRecord, entry.lineCount + entry.firstLine, module);
  runModuleSteps(CSyntaxTable::kPostParse, kUnknownPostParse);
  generator_.resolveLocal();
  // The lists and files below read the current list, so raw errors must be converted and sorted
  // before the first of them.
  convertErrors();
  errors_.sortCurrent();
  if (options_.listToClient) sendCurrentList();
  // Goes before the listing, because a failure to write the error file adds an error of its own,
  // which the listing then shows.
  writeErrorFile(i);
  writeCrossReference(i);
  writeBufferFile(i);
  writeListingAndRewrite(i);
  // The module's errors are kept for the client, and the current list is emptied so the next
  // module's files show only its own.
  errors_.appendCurrent();
  errors_.clearCurrent();
  errors_.clearRaw();
  generator_.resetModuleLists();
}

// Runs the steps in table order, committing code and converting errors after each one, so a step
// starts with the work of the one before it in place.
void CCompilePipeline::runModuleSteps(CSyntaxTable::List list, int unknownStep) {
  for (int k = 0; k < table_.listCount(list); ++k) {
    const std::string_view name = table_.listName(list, k);
    bool known = false;
    if (list == CSyntaxTable::kPreprocessing) {
      PreprocessingTargets targets{source_, generator_, table_, errors_, options_};
      known = runPreprocessingStep(name, targets);
    } else {
      known = generator_.runPostParseStep(name, parser_.keyword());
    }
    // A name that no step answers to ends the whole compile with an exception, which the engine
    // reports as not compiled.
    if (!known) throwPlain(messages_, unknownStep);
    generator_.commit();
    convertErrors();
  }
}

void CCompilePipeline::finalStage() {
  generator_.resetModuleLists();
  generator_.commit();
  const auto moduleCount = static_cast<int>(modules_.size());
  generator_.addDebugRecord(kProgramEndRecord, 0, moduleCount);
  // The final steps run only while the error count is zero. The program end records are added in
  // either case.
  if (errors_.errorCount() == 0) {
    for (int k = 0; k < table_.listCount(CSyntaxTable::kFinal); ++k) {
      if (!generator_.runFinalStep(table_.listName(CSyntaxTable::kFinal, k), baseName_))
        throwPlain(messages_, kUnknownFinal);
      generator_.commit();
      convertErrors();
    }
    errors_.sortCurrent();
    // The entries are copied to the accumulated list but not cleared here, since the client list
    // and writeFinalFiles still read them. compileAll clears them afterwards.
    errors_.appendCurrent();
  }
  generator_.addDebugRecord(kProgramEndRecord, 0, moduleCount);
  if (!options_.listToClient) return;
  for (const std::string& text :
       layout::finalClientList(errors_.current(), options_.listLevel, modules_, messages_))
    insert(text);
}

// One error file serves all modules. The first module fixes its name and deletes the file of an
// earlier compile, even when none is wanted now, and each module then appends its part.
void CCompilePipeline::writeErrorFile(std::size_t i) {
  if (i == 0) {
    errorPath_ = outputName(".ERR");
    output::remove(errorPath_);
  }
  if (!options_.errorFile) return;
  std::string text;
  if (i == 0) text = "\r\n " + std::string(kCompilerVersionText) + "\r\n" + messages_.text(kErrorFileHeading);
  text += layout::errorFile(errors_.current(), options_.listLevel, modules_, static_cast<int>(i), messages_);
  if (output::write(errorPath_, open::kAppendText, text)) return;
  // The failure becomes an error of this module and is also told to the client. With the option
  // off, later modules and the final list do not try again.
  errors_.addRaw(1, 0, RawError::kNoPosition, kErrorFileFailed);
  convertErrors();
  sendText(kErrorFileFailed);
  options_.errorFile = false;
}

void CCompilePipeline::writeCrossReference(std::size_t i) {
  if (i == 0) {
    crossRefPath_ = outputName(".REF");
    output::remove(crossRefPath_);
  }
  // The flag is set by the generator's cross-reference step, so a module whose steps did not
  // produce the lines writes nothing. Clearing it below keeps these lines from counting for the
  // next module.
  if (!options_.crossRefReady) return;
  using Kind = CCodeGenerator::CrossRefKind;
  const std::string text = layout::crossReference(generator_.crossRefLines(Kind::kRParams),
                                                  generator_.crossRefLines(Kind::kVariables),
                                                  generator_.crossRefLines(Kind::kLabels));
  if (!output::write(crossRefPath_, open::kCreateText, text)) sendText(kCrossRefFailed);
  options_.crossRefReady = false;
}

// Each module has its own buffer file, made from source_ as the preprocessing steps left it.
void CCompilePipeline::writeBufferFile(std::size_t i) {
  const std::string name = besideModule(i, ".BUF");
  output::remove(name);
  if (!options_.bufferFile) return;
  if (output::write(name, open::kAppendText, layout::bufferFile(source_))) return;
  sendText(kBufferFileFailed);
  options_.bufferFile = false;
}

void CCompilePipeline::writeListingAndRewrite(std::size_t i) {
  if (i == 0) {
    listingPath_ = outputName(".LST");
    output::remove(listingPath_);
  }
  if (!options_.listing && !options_.rewriteSource) return;
  // The file is read afresh because preprocessing works on source_ itself, while the listing and
  // the rewrite start from the text on disk. It must happen before the rewrite, which moves the
  // source away.
  readPlain(i, plain_);
  if (options_.rewriteSource) rewriteSource(i, plain_);
  if (!options_.listing) return;
  // The buffers keep their memory from module to module and compile to compile.
  scratch_.clear();
  if (i == 0) scratch_ = messages_.text(kListingHeading);
  layout::appendListing(scratch_, modules_[i], plain_, errors_.current(), options_.listLevel, messages_);
  if (output::write(listingPath_, open::kAppendText, scratch_)) return;
  sendText(kListingFailed);
  options_.listing = false;
}

// Moves the source to a .SIK backup and writes the new text under the old name. If the move fails,
// the source is untouched and nothing is written; if the write fails, the backup is moved back.
// The new text comes from memory, so it does not need the moved file.
void CCompilePipeline::rewriteSource(std::size_t i, const CSourceText& plain) {
  const std::string& sourcePath = accessPaths_[i];
  const std::string backup = besideModule(i, ".SIK");
  // Clears the backup of an earlier compile, so that its name is free for the rename.
  output::remove(backup);
  try {
    path::renameFile(sourcePath, backup);
  } catch (const CAtlFileException&) {
    sendText(kRewriteFailed);
    return;
  }
  const std::string text = layout::rewrite(plain, errors_.current(), options_.listLevel, messages_);
  if (output::write(sourcePath, open::kCreateText, text)) return;
  sendText(kRewriteFailed);
  try {
    path::renameFile(backup, sourcePath);
  } catch (const CAtlFileException&) {
    // The source stays under the backup name; the client was told.
  }
}

void CCompilePipeline::writeFinalFiles() {
  // Needs at least one module, which the engine has checked before it calls compileAll.
  const std::string linkErr = outputIn(path::folderPart(accessPaths_.front()), kLinkErrName);
  output::remove(linkErr);
  // Built anew for each file that wants it. The module number -1 stands for the final stage, which
  // belongs to no single module.
  const auto finalList = [this] {
    return messages_.text(kFinalStageHeading) +
           layout::errorFile(errors_.current(), options_.listLevel, modules_, -1, messages_);
  };
  // This file depends on the rewrite option. The conditions are tested left to right, so a file
  // whose option is off is never opened.
  if (options_.rewriteSource && !output::write(linkErr, open::kAppendText, finalList()))
    sendText(kLinkErrFailed);
  if (options_.errorFile && !output::write(errorPath_, open::kAppendText, finalList()))
    sendText(kErrorFileFailed);
  if (options_.listing && !output::write(listingPath_, open::kAppendText, finalList()))
    sendText(kListingFailed);
}

void CCompilePipeline::writeDebugAndMix() {
  // Neither file is made from a program with errors or with code generation off.
  const bool codeMade = !options_.anyError() && options_.codeGeneration;
  const std::string debugPath = outputName(".BUG");
  const bool debugWanted = options_.debugFile && options_.debugRecords;
  // An old debug file is deleted when none is wanted. When one is wanted but no code was made, the
  // old file is left as it is; the mix file below is deleted in every case.
  if (!debugWanted) output::remove(debugPath);
  if (debugWanted && codeMade &&
      !output::write(debugPath, open::kCreateText, layout::debugFile(modules_, generator_.debugRecords())))
    sendText(kDebugFileFailed);
  const std::string mixPath = outputName(".MIX");
  output::remove(mixPath);
  if (!codeMade || !options_.mixFile || !options_.debugRecords) return;
  // Lets the mix layout load module texts by index when it needs them, instead of having all of
  // them read beforehand.
  const auto reader = [this](std::size_t m, CSourceText& s) { readPlain(m, s); };
  const std::string text =
      layout::mixFile(modules_, generator_.debugRecords(), generator_.committedCode(), reader, messages_);
  if (!output::write(mixPath, open::kCreateText, text)) sendText(kMixFileFailed);
}

void CCompilePipeline::readPlain(std::size_t module, CSourceText& source) const {
  source.Read(accessPaths_[module]);
}

void CCompilePipeline::sendCurrentList() {
  for (const std::string& text : layout::clientList(errors_.current(), options_.listLevel, messages_))
    insert(text);
}

// Also called by the engine after an exception, when a compile may have stopped at any step. It
// leaves the error list alone, because the engine still publishes it.
void CCompilePipeline::release() {
  generator_.reset();
  generator_.clearDebugRecords();
  table_.Release();
  source_.Clear();
}

// The conversion reads the source buffer, so it must happen while the module that caused the
// errors is still loaded.
void CCompilePipeline::convertErrors() { errors_.convert(source_.buffer(), messages_); }

void CCompilePipeline::insert(const std::string& text) const {
  if (clientText_) clientText_(ClientTextKind::kInsert, text);
}

void CCompilePipeline::sendText(int number) const { insert("\r\n" + messages_.text(number) + "\r\n\r\n"); }

std::string CCompilePipeline::tableBesideModule(std::string_view tableFile) const {
  // The table's path is upper-cased; beside the first module it is the
  // module's folder as found, which spares a search from the root.
  if (accessPaths_.empty()) return std::string(tableFile);
  // With the module at c:\Prog\a.mpf, a table given as C:\PROG\X.TAB comes back as c:\Prog\X.TAB.
  // A table in another folder, or a module without a folder, leaves the path as given.
  const std::string folder = path::folderPart(accessPaths_.front());
  const std::string table = path::folderPart(tableFile);
  if (folder.empty() || table != upperCase(folder)) return std::string(tableFile);
  return folder + path::fileNamePart(tableFile);
}

// Files shared by the whole program are named after the first module and lie in its folder.
std::string CCompilePipeline::outputName(std::string_view ext) { return besideModule(0, ext); }

// For c:\Prog\a.mpf and ".LST" this asks outputIn for A.LST in c:\Prog\.
std::string CCompilePipeline::besideModule(std::size_t i, std::string_view ext) {
  // The module's folder as found, its upper-cased name with the extension.
  return outputIn(path::folderPart(accessPaths_[i]),
                  path::fileNamePart(path::replaceExtension(modules_[i].name, ext)));
}

// Each folder's names object is made once per compile and kept, so later outputs in the same
// folder reuse it. compileAll empties the store at its start, so a new compile looks at the
// folders again.
std::string CCompilePipeline::outputIn(const std::string& folder, std::string_view name) {
  auto names = outputFolders_.find(folder);
  if (names == outputFolders_.end())
    names = outputFolders_.emplace(folder, platform::fs::FolderNames(folder)).first;
  return folder + names->second.spelling(name);
}

}  // namespace compiler
