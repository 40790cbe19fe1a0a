#pragma once
// The compile engine behind one compiler object: it keeps what the client
// set (application path, options text, modules), runs each compile on a
// worker thread of its own and turns every outcome into one result text and
// code, fired with the result event. A table build (NewDefPro) runs on the
// caller's thread. Code deep in a compile finds the engine of its thread
// through current().
//
// Threads: the client's thread calls the setters, start, stop and the
// readers; the worker alone touches the pipeline and the lists while it
// runs, and publishes the error list and the R-parameter text before it
// fires the result. The event target is detached under a lock, so a result
// that comes after the client let go goes nowhere.

#include "compiler/core/CErrorList.h"
#include "compiler/core/COptionSet.h"
#include "compiler/core/RParamDefText.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace compiler {

class CCompilePipeline;
class Messages;

// Result codes of a compile, with the text each reports.
namespace CompileResult {
inline constexpr int kOk = 0;           // compiled without error (text 249)
inline constexpr int kErrors = 1;       // compiled, errors found (text 304)
inline constexpr int kBadOptions = 2;   // options text invalid (text 215)
inline constexpr int kNotCompiled = 3;  // no module (207), stopped (208), fatal, file or other error
}  // namespace CompileResult

// What the engine reports; fired on the compile thread.
class CompileEvents {
 public:
  virtual ~CompileEvents() = default;
  virtual void NeuenTextEinfuegen(const std::string& text) = 0;
  virtual void NeuenTextNurAusgeben(const std::string& text) = 0;
  virtual void SetCompilerResult(const std::string& text, long result) = 0;
};

class CCompileEngine : public std::enable_shared_from_this<CCompileEngine> {
 public:
  explicit CCompileEngine(const Messages& messages);
  ~CCompileEngine();
  CCompileEngine(const CCompileEngine&) = delete;
  CCompileEngine& operator=(const CCompileEngine&) = delete;

  void setEvents(std::shared_ptr<CompileEvents> events);
  // After this no event reaches the former target.
  void detachEvents();

  void setAppPath(std::string path) { appPath_ = std::move(path); }
  void setOptionsText(std::string text) { optionsText_ = std::move(text); }
  void addModule(std::string path) { modules_.push_back(std::move(path)); }

  // A compile thread is running (the busy state).
  bool running() const { return running_.load(); }
  // A compile has finished since the engine was made.
  bool finished() const { return finished_.load(); }

  // Starts the compile thread; false when one runs or it cannot be made.
  bool start();
  // Asks the running compile to stop (tested before every source line).
  void requestStop() { stopRequested_ = true; }
  // Waits up to ms for the compile thread to end; true when none runs.
  bool waitDone(int ms);
  // The whole compile on the calling thread, ending with the result event.
  void runCompile();
  // Builds the table of a definition file on the calling thread; the failure
  // text, or nothing on success.
  std::optional<std::string> newDefPro(std::string_view definitionFile);

  // What the last finished compile left (published before its result).
  int errorCount() const;
  std::optional<ErrorListEntry> entry(int n) const;
  std::string rParamDefString() const;
  int countOfLines() const;

  const Messages& messages() const { return messages_; }
  // The engine whose compile or table build runs on this thread.
  static CCompileEngine* current();
  // Text inserted into the client's output (NeuenTextEinfuegen).
  void insertText(const std::string& text);

 private:
  struct Outcome {
    std::string text;
    int code = CompileResult::kOk;
  };
  Outcome compileOrReport();
  Outcome compileModules();
  void publish();
  void showText(const std::string& text);
  void fireResult(const Outcome& outcome);
  std::shared_ptr<CompileEvents> events() const;
  std::string failureText(const std::exception_ptr& error) const;
  void threadMain();

  const Messages& messages_;
  std::string appPath_, optionsText_;
  std::vector<std::string> modules_;
  COptionSet options_;
  CErrorList errors_;
  RParamDefText rParams_;
  std::unique_ptr<CCompilePipeline> pipeline_;

  std::atomic<bool> running_{false}, finished_{false}, stopRequested_{false};
  mutable std::mutex doneLock_;
  std::condition_variable doneSignal_;
  bool done_ = true;

  mutable std::mutex eventsLock_;
  std::shared_ptr<CompileEvents> events_;

  mutable std::mutex publishedLock_;
  std::vector<ErrorListEntry> published_;
  std::string publishedRParams_;
};

}  // namespace compiler
