/*
 * Runs a compile from options text to result event, normally on a detached thread that holds its
 * own reference to the engine. start claims the engine through an atomic flag, and runCompile then
 * resets the options, compiles, publishes copies of the results and fires the event, in that
 * order. Exceptions from the compile are turned into a text and a code on the way. Separate locks
 * guard the event target, the published results and the end signal, so client calls need not wait
 * for a whole compile. A process-wide list of running engines lets the exit handler stop them and
 * wait for their threads.
 */
#include "compiler/core/CCompileEngine.h"

#include "compiler/core/CCompilePipeline.h"
#include "compiler/core/CSyntaxTableBuilder.h"
#include "compiler/core/CompilerConstants.h"
#include "compiler/core/Exceptions.h"
#include "compiler/core/Messages.h"
#include "compiler/core/ResultText.h"
#include "compiler/core/TableFile.h"
#include "platform/fs/Fs.h"
#include "compiler/core/MessageNumbers.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace compiler {
namespace {

constexpr int kBadOptionsText = 215;
constexpr int kCompiled = 249;
constexpr int kCompiledWithErrors = 304;

// Null on a thread that has no compile or table build bound to it.
thread_local CCompileEngine* tCurrentEngine = nullptr;

// A compile whose client let go runs on to its end on its own thread. When the
// process ends (or the module is unloaded), such compiles are asked to stop
// and awaited, bounded, before what they use is torn down.
std::mutex gRunningLock;
std::condition_variable gRunningEnded;
// These are plain pointers without ownership. They stay valid because a thread takes its engine
// out of the list before it drops its reference.
std::vector<CCompileEngine*> gStoppable;  // engines whose threads still compile
// Counts a thread until its engine reference is gone, which is longer than the engine stays in
// gStoppable.
int gRunningThreads = 0;

// Holding the lock while the stop flags are set keeps each listed engine alive, since
// leaveStoppable needs the same lock. The wait gives the lock up, so the threads can sign off, and
// it ends after the time limit even if some still run.
void stopAndAwaitRunningCompiles() {
  std::unique_lock lock(gRunningLock);
  for (CCompileEngine* engine : gStoppable) engine->requestStop();
  gRunningEnded.wait_for(lock, std::chrono::milliseconds(kCompileThreadExitWaitMs),
                         [] { return gRunningThreads == 0; });
}

// The exit handler is registered once, at the first start. Exit handlers run in reverse order, so
// static objects completed before that moment are destroyed only after the wait.
void enterRunning(CCompileEngine* engine) {
  static std::once_flag once;
  std::call_once(once, [] { std::atexit(stopAndAwaitRunningCompiles); });
  std::lock_guard lock(gRunningLock);
  gStoppable.push_back(engine);
  ++gRunningThreads;
}

void leaveStoppable(CCompileEngine* engine) {
  std::lock_guard lock(gRunningLock);
  gStoppable.erase(std::remove(gStoppable.begin(), gStoppable.end(), engine), gStoppable.end());
}

void leaveRunning() {
  std::lock_guard lock(gRunningLock);
  --gRunningThreads;
  gRunningEnded.notify_all();
}

// Binds the engine to the calling thread for one compile or table build.
class ThreadBinding {
 public:
  // The former binding is kept and put back, so a nested build or compile on the same thread does
  // not lose the outer engine.
  explicit ThreadBinding(CCompileEngine* engine) : previous_(tCurrentEngine) { tCurrentEngine = engine; }
  ~ThreadBinding() { tCurrentEngine = previous_; }
  ThreadBinding(const ThreadBinding&) = delete;
  ThreadBinding& operator=(const ThreadBinding&) = delete;

 private:
  CCompileEngine* previous_;
};

}  // namespace

// The pipeline works directly on the engine's options, error list and R-parameter text, and its
// callback holds a plain this. Both are sound because the engine owns the pipeline and declares it
// after those members, so it is destroyed before them.
CCompileEngine::CCompileEngine(const Messages& messages)
    : messages_(messages),
      pipeline_(std::make_unique<CCompilePipeline>(messages, options_, errors_, rParams_)) {
  pipeline_->setClientText([this](ClientTextKind kind, const std::string& text) {
    if (kind == ClientTextKind::kInsert)
      insertText(text);
    else
      showText(text);
  });
  pipeline_->setStopFlag(&stopRequested_);
}

CCompileEngine::~CCompileEngine() = default;

CCompileEngine* CCompileEngine::current() { return tCurrentEngine; }

void CCompileEngine::setEvents(std::shared_ptr<CompileEvents> events) {
  std::lock_guard lock(eventsLock_);
  events_ = std::move(events);
}

void CCompileEngine::detachEvents() { setEvents(nullptr); }

// Hands out a counted copy, so the target lives through the call made on it and the lock is not
// held while client code runs.
std::shared_ptr<CompileEvents> CCompileEngine::events() const {
  std::lock_guard lock(eventsLock_);
  return events_;
}

void CCompileEngine::insertText(const std::string& text) {
  if (auto e = events()) e->NeuenTextEinfuegen(text);
}

void CCompileEngine::showText(const std::string& text) {
  if (auto e = events()) e->NeuenTextNurAusgeben(text);
}

bool CCompileEngine::start() {
  // The exchange tests and claims in one step: of two callers at the same time, one gets through.
  // The stop flag is cleared after it, so a stop requested before the start has no effect on the
  // new compile.
  if (running_.exchange(true)) return false;
  stopRequested_ = false;
  {
    std::lock_guard lock(doneLock_);
    done_ = false;
  }
  try {
    // The thread holds its own reference: the engine outlives a client
    // that lets go during the compile.
    enterRunning(this);
    std::thread([self = shared_from_this()]() mutable {
      self->threadMain();
      // The order matters. The engine leaves the list while it surely exists, then the reference
      // goes, perhaps destroying the engine, and the count drops last, so the exit handler also
      // waits for that destruction.
      leaveStoppable(self.get());
      self.reset();  // the last reference may be this one
      leaveRunning();
    }).detach();
  } catch (const std::system_error&) {
    // No thread was made, so the registration is undone here and the engine can be started again.
    leaveStoppable(this);
    leaveRunning();
    std::lock_guard lock(doneLock_);
    done_ = true;
    running_ = false;
    return false;
  }
  return true;
}

void CCompileEngine::threadMain() {
  // The result event fires inside this call while running_ is still true, so a start from the
  // event handler is refused. running_ is cleared before done_ is set, so a client that returns
  // from waitDone can start at once.
  runCompile();
  running_ = false;
  std::lock_guard lock(doneLock_);
  done_ = true;
  doneSignal_.notify_all();
}

bool CCompileEngine::waitDone(int ms) {
  std::unique_lock lock(doneLock_);
  return doneSignal_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return done_; });
}

void CCompileEngine::runCompile() {
  const ThreadBinding binding(this);
  {
    // Readers see an empty error list while the compile runs. The R-parameter text of the last
    // compile stays readable until publish replaces it.
    std::lock_guard lock(publishedLock_);
    published_.clear();
  }
  options_.reset();
  insertText("\r\n\r\n" + std::string(kCompilerVersionText) + "\r\n\r\n");
  const Outcome outcome = compileOrReport();
  if (options_.listToClient) pipeline_->sendCurrentList();
  // After an exception, entries may still be in the current list. Moving them to the accumulated
  // list first gets them published too.
  errors_.appendCurrent();
  errors_.clearCurrent();
  errors_.clearRaw();
  publish();
  finished_ = true;
  fireResult(outcome);
}

CCompileEngine::Outcome CCompileEngine::compileOrReport() {
  Outcome outcome;
  // The compile's output files reach the disk together, before its result.
  const platform::fs::DeferredSync outputs;
  try {
    outcome = compileModules();
  } catch (...) {
    outcome = {failureText(std::current_exception()), CompileResult::kNotCompiled};
    pipeline_->release();
  }
  // A compile that ran to its end brings no text of its own: code 0 gets text 249 and code 1 gets
  // text 304.
  if (outcome.text.empty())
    outcome.text = messages_.text(outcome.code != CompileResult::kOk ? kCompiledWithErrors : kCompiled);
  return outcome;
}

CCompileEngine::Outcome CCompileEngine::compileModules() {
  // The pipeline takes its output folder from the first module, so an empty module list must not
  // get past this point.
  if (modules_.empty()) return {messages_.text(msg::kNoModule), CompileResult::kNotCompiled};
  if (!options_.parse(optionsText_)) return {messages_.text(kBadOptionsText), CompileResult::kBadOptions};
  const std::string table = tableFilePath(options_, appPath_, modules_, {}, messages_);
  const int code = pipeline_->compileAll(table, modules_);
  return {{}, code};
}

std::string CCompileEngine::failureText(const std::exception_ptr& error) const {
  // Throws the stored exception again so that the handlers can sort it by type; only file errors
  // need the message texts to be worded.
  try {
    std::rethrow_exception(error);
  } catch (const CAtlFileException& e) {
    return fileErrorText(e, messages_);
  } catch (const CAtlException& e) {
    return e.description();
  } catch (const std::exception& e) {
    return std::string("STL: ") + e.what();
  }
}

void CCompileEngine::publish() {
  // Both results change under one lock, so a reader cannot see the new error list beside a
  // half-written parameter text.
  std::lock_guard lock(publishedLock_);
  published_ = errors_.accumulated();
  publishedRParams_ = rParams_.text();
}

void CCompileEngine::fireResult(const Outcome& outcome) {
  if (auto e = events()) e->SetCompilerResult(outcome.text, outcome.code);
}

std::optional<std::string> CCompileEngine::newDefPro(std::string_view definitionFile) {
  const ThreadBinding binding(this);
  options_.codeGeneration = true;
  CSyntaxTableBuilder builder(messages_);
  // An empty definition file builds nothing and still counts as success. The builder is released
  // on both ways out, before any failure text is made.
  try {
    const std::string table = tableFilePath(options_, appPath_, modules_, definitionFile, messages_);
    if (!definitionFile.empty()) builder.Build(definitionFile, table);
    builder.Release();
    return std::nullopt;
  } catch (...) {
    builder.Release();
    return failureText(std::current_exception());
  }
}

int CCompileEngine::errorCount() const {
  std::lock_guard lock(publishedLock_);
  return static_cast<int>(published_.size());
}

std::optional<ErrorListEntry> CCompileEngine::entry(int n) const {
  std::lock_guard lock(publishedLock_);
  // The range is tested under the lock because a compile started after errorCount may have emptied
  // the list. Entries count from 0.
  if (n < 0 || static_cast<std::size_t>(n) >= published_.size()) return std::nullopt;
  return published_[static_cast<std::size_t>(n)];
}

std::string CCompileEngine::rParamDefString() const {
  std::lock_guard lock(publishedLock_);
  return publishedRParams_;
}

int CCompileEngine::countOfLines() const { return pipeline_->countOfLines(); }

}  // namespace compiler
