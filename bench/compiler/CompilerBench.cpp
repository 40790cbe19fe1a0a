// Compiler benchmarks: building the test dialect's syntax table, and reading,
// preprocessing and generating the code file of the largest program the
// controller takes (74903 bytes of source). BM_PreprocessAndGenerate74903Bytes
// turns statements into code by a small driver that calls the generator as
// the dialect's rules would (goal: under 2 ms per program); BM_ParseModule
// runs every statement of the same program, with R-parameters, variables and
// system words added, through the statement parser, the post-parse and the
// final steps up to the code file, whose writing the first benchmark already
// times (goal: under 3 ms per program). BM_CompileWhole compiles the extended
// program as a client does, through the compiler module's object interface
// with /e /l /r /p, from NcCompile to SetCompilerResult on the compile thread
// (goal: under 5 ms per program).

#include "compiler/core/CCodeGenerator.h"
#include "compiler/core/CErrorList.h"
#include "compiler/core/CLineParser.h"
#include "compiler/core/COptionSet.h"
#include "compiler/core/CSourceText.h"
#include "compiler/core/CSyntaxTable.h"
#include "compiler/core/CSyntaxTableBuilder.h"
#include "compiler/core/CompileSteps.h"
#include "compiler/core/Messages.h"
#include "compiler/core/RParamDefText.h"
#include "compiler/interface/OstrelInterfaces.h"
#include "platform/com/BStr.h"
#include "platform/com/ClassRegistry.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <condition_variable>
#include <mutex>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

namespace {

constexpr std::size_t kProgramBytes = 74903;

// The file with its CR LF line ends as LF.
std::string readFile(const std::string& path) {
  const std::string s = suite::testing::readBytes(path);
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (!(s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')) out.push_back(s[i]);
  return out;
}

// A program of exactly kProgramBytes bytes in the test dialect; the extended
// one also assigns R-parameters and variables and reads a system word.
std::string largeProgram(bool extended = false) {
  std::string body = "/PROGRAMM GROSS\r\nDEFINE FEED 1500\r\n";
  for (int n = 1; body.size() < kProgramBytes - 400; ++n) {
    const std::string k = std::to_string(n);
    body += "L" + k + ":\r\n  g01   x=" + k + ",5 y=-" + k + "  f=FEED ; move " + k + "\r\n";
    body += "IF E1." + std::to_string(n % 8 + 1) + "\r\nG00 X=0\r\nELSE\r\nG00 X=FEED\r\nENDIF\r\n";
    body += "BEGIN\r\nG04 T=2.5\r\nEND\r\nJMP L" + k + "\r\n";
    if (extended)
      body += "R0" + std::to_string(n % 50 + 10) + "=" + k + ".5\r\nB01=1F\r\nC02=-5\r\nSYS ADW1\r\n";
  }
  body += "M02\r\n";
  std::string program(1, '*');
  program.append(kProgramBytes - body.size() - 3, '-');
  program += "\r\n";
  program += body;
  return program;
}

class StatementDriver {
 public:
  explicit StatementDriver(compiler::CCodeGenerator& gen) : gen_(gen) {}

  void line(compiler::CSourceText& src, std::size_t k) {
    compiler::ActionContext ctx;
    ctx.lineIndex = k;
    ctx.lineNumber = src.lineNumber(k);
    ctx.lineStart = src.mutableLine(k);
    ctx.lineOffset = src.lineOffset(k);
    ctx.input = ctx.lineStart;
    gen_.resetLineState();
    const std::string_view text(ctx.lineStart);
    if (text.ends_with(':')) {
      ctx.token = text.substr(0, text.size() - 1);
      gen_.action(42, ctx);
    } else if (text.starts_with("G0")) {
      motion(ctx);
    } else if (text.starts_with("IF")) {
      gen_.action(17, ctx);
      gen_.append('s', 0x30);
      ctx.input += 4;
      gen_.action(11, ctx);
      gen_.localJump(ctx);
    } else if (text == "ELSE") {
      gen_.action(18, ctx);
      gen_.append('s', 0x31);
    } else if (text == "ENDIF") {
      gen_.localLabel(ctx);
      gen_.action(19, ctx);
    } else if (text == "BEGIN") {
      gen_.append('s', 0x40);
      gen_.blockBegin(1, ctx);
    } else if (text == "END") {
      gen_.append('s', 0x41);
      gen_.blockEnd(1, ctx);
    } else if (text.starts_with("JMP ")) {
      gen_.append('s', 0x20);
      ctx.input += 4;
      gen_.action(0, ctx);
    } else if (text == "M02") {
      gen_.append('s', 0x02);
    }
    gen_.commit();
  }

 private:
  void motion(compiler::ActionContext& ctx) {
    gen_.append('s', ctx.input[2] == '4' ? 0x14 : 0x10 + (ctx.input[2] - '0'));
    for (char* p = ctx.input; *p; ++p) {
      if (p[0] != '=' || p == ctx.lineStart) continue;
      gen_.append('s', p[-1]);
      ctx.input = p + 1;
      gen_.action(8, ctx);
      p = ctx.input - 1;
    }
  }
  compiler::CCodeGenerator& gen_;
};

void BM_BuildSampleDialectTable(benchmark::State& state) {
  const std::string text = readFile(std::string(SUITE_SOURCE_DIR) + "/compiler/tests/data/dialect/def.txt");
  compiler::Messages messages;
  compiler::CSyntaxTableBuilder builder(messages);
  for (auto _ : state) benchmark::DoNotOptimize(builder.BuildImage(text));
}
BENCHMARK(BM_BuildSampleDialectTable)->Unit(benchmark::kMillisecond);

void BM_PreprocessAndGenerate74903Bytes(benchmark::State& state) {
  const suite::testing::TempFolder dir("bench_compiler");
  const std::string program = largeProgram();
  if (program.size() != kProgramBytes) throw std::logic_error("program size");
  const std::string module = dir.put("GROSS.NCP", program);
  compiler::Messages messages;
  compiler::COptionSet options;
  compiler::CErrorList errors;
  compiler::CSourceText src(messages);
  compiler::CCodeGenerator gen(messages, options, errors);
  for (auto _ : state) {
    options.reset();
    errors.clearRaw();
    gen.reset();
    src.Read(module);
    src.ncMod();
    src.ncUpper();
    src.ncComdel("*", ";");
    src.ncDellzeile();
    src.kvxDelVerein(errors, options);
    src.preDef("DEFINE", errors, options);
    gen.kvxInit();
    gen.kvxBeginnRes();
    StatementDriver driver(gen);
    for (std::size_t k = 0; k < src.count(); ++k) driver.line(src, k);
    gen.jumpOffset();
    gen.resolveLocal();
    gen.codeSeven();
    gen.commit();
    gen.progEnd();
    gen.codeFile(module);
  }
  if (options.anyError() || !errors.raw().empty()) state.SkipWithError("the program did not compile cleanly");
  state.counters["code_bytes"] = static_cast<double>(gen.committedCode().size());
  state.counters["lines"] = static_cast<double>(src.count());
}
BENCHMARK(BM_PreprocessAndGenerate74903Bytes)->Unit(benchmark::kMillisecond);

void BM_ParseModule(benchmark::State& state) {
  const suite::testing::TempFolder dir("bench_compiler_parse");
  const std::string program = largeProgram(true);
  if (program.size() != kProgramBytes) throw std::logic_error("program size");
  const std::string module = dir.put("GROSS.NCP", program);
  dir.put("GROSS.fhr", "-3 -1 V3\r\n");
  compiler::Messages messages;
  compiler::COptionSet options;
  compiler::CErrorList errors;
  compiler::CSourceText src(messages);
  compiler::CCodeGenerator gen(messages, options, errors);
  compiler::CSyntaxTable table(messages);
  table.LoadImage(compiler::CSyntaxTableBuilder(messages).BuildImage(
      readFile(std::string(SUITE_SOURCE_DIR) + "/compiler/tests/data/dialect/def.txt")));
  compiler::CLineParser parser(messages, table, gen, errors, options);
  using compiler::CSyntaxTable;
  for (auto _ : state) {
    compiler::RParamDefText rParams;
    gen.setRParamText(rParams);
    options.reset();
    errors.clearRaw();
    gen.reset();
    gen.setModulePath(module);
    src.Read(module);
    compiler::PreprocessingTargets targets{src, gen, table, errors, options};
    for (int i = 0; i < table.listCount(CSyntaxTable::kPreprocessing); ++i)
      compiler::runPreprocessingStep(table.listName(CSyntaxTable::kPreprocessing, i), targets);
    parser.parseModule(src, 0);
    for (int i = 0; i < table.listCount(CSyntaxTable::kPostParse); ++i)
      gen.runPostParseStep(table.listName(CSyntaxTable::kPostParse, i), parser.keyword());
    gen.resolveLocal();
    for (int i = 0; i < table.listCount(CSyntaxTable::kFinal); ++i)
      if (std::string_view(table.listName(CSyntaxTable::kFinal, i)) != "kvx_code_file")
        gen.runFinalStep(table.listName(CSyntaxTable::kFinal, i), module);
    if (options.anyError() || !errors.raw().empty() || rParams.text().rfind("50 V3 R010 1 ", 0) != 0) {
      state.SkipWithError("the program did not compile cleanly");
      break;
    }
  }
  state.counters["code_bytes"] = static_cast<double>(gen.committedCode().size());
  state.counters["lines"] = static_cast<double>(src.count());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kProgramBytes));
}
BENCHMARK(BM_ParseModule)->Unit(benchmark::kMillisecond);

// Takes the result event and the time it came.
class ResultSink final : public ostrel::ICompInfEvents {
 public:
  using Clock = std::chrono::steady_clock;
  platform::com::HRESULT QueryInterface(const platform::com::Guid& iid, void** out) override {
    *out = nullptr;
    if (iid != platform::com::kIidUnknown && iid != platform::com::kIidDispatch &&
        iid != ostrel::kIidCompInfEvents)
      return platform::com::hr::kNoInterface;
    AddRef();
    *out = static_cast<ostrel::ICompInfEvents*>(this);
    return platform::com::hr::kOk;
  }
  std::uint32_t AddRef() override { return count_.add(); }
  std::uint32_t Release() override {
    const auto left = count_.drop();
    if (left == 0) delete this;
    return left;
  }
  platform::com::HRESULT Invoke(platform::com::DispId, const platform::com::Guid&, std::uint32_t,
                                std::uint16_t, const std::vector<platform::com::Variant>&,
                                platform::com::Variant*) override {
    return platform::com::hr::kNotImplemented;
  }
  platform::com::HRESULT NeuenTextEinfuegen(const platform::com::BStr&) override { return 0; }
  platform::com::HRESULT NeuenTextNurAusgeben(const platform::com::BStr&) override { return 0; }
  platform::com::HRESULT SetCompilerResult(const platform::com::BStr&, std::int32_t result) override {
    std::lock_guard lock(lock_);
    at_ = Clock::now();
    // The compile thread began with NcCompile: its CPU time is the compile's.
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    cpuMs_ = static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) / 1e6;
    result_ = result;
    signal_.notify_all();
    return 0;
  }
  double cpuMs() const { return cpuMs_; }
  // The result code and when it came.
  std::pair<int, Clock::time_point> wait() {
    std::unique_lock lock(lock_);
    signal_.wait(lock, [this] { return result_ >= 0; });
    const auto r = std::make_pair(result_, at_);
    result_ = -1;
    return r;
  }

 private:
  ~ResultSink() = default;
  platform::com::RefCount count_;
  std::mutex lock_;
  std::condition_variable signal_;
  int result_ = -1;
  Clock::time_point at_;
  double cpuMs_ = 0;
};

void BM_CompileWhole(benchmark::State& state) {
  namespace com = platform::com;
  suite::testing::TempFolder dir("bench-compile-whole");
  const std::string module = dir / "gross.ncp";
  suite::testing::writeBytes(module, largeProgram(true));
  suite::testing::writeBytes(dir / "gross.fhr", "-3 -1 V3\r\n");
  compiler::Messages messages;
  compiler::CSyntaxTableBuilder(messages).Build(
      std::string(SUITE_SOURCE_DIR) + "/compiler/tests/data/dialect/def.txt", dir / "DEF.PRO");
  platform::setProgramFolder(SUITE_PROG_DIR);
  com::registerServer(ostrel::kServerModule);
  com::ComPtr<ostrel::ICompInf> compInf;
  if (com::failed(com::createInstance(ostrel::kClsidCompInf, nullptr, ostrel::kIidCompInf, compInf.out()))) {
    state.SkipWithError("the compiler module does not load");
    return;
  }
  compInf->put_Language(ostrel::kEnglish);
  const auto sink = com::ComPtr<ResultSink>::adopt(new ResultSink);
  com::ConnectionPoint* point = nullptr;
  com::queryInterface<com::IConnectionPointContainer>(compInf.get(), com::kIidConnectionPointContainer)
      ->FindConnectionPoint(ostrel::kIidCompInfEvents, &point);
  std::uint32_t cookie = 0;
  point->Advise(sink.get(), &cookie);
  compInf->put_Options(u"/defpro /o /e /l /r /p");
  compInf->AddModule(com::fromAnsi(module));
  double cpuMs = 0;
  for (auto _ : state) {
    const auto start = ResultSink::Clock::now();
    compInf->NcCompile();
    const auto [code, end] = sink->wait();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    compInf->StopCompile();  // the thread's end, outside the time
    cpuMs += sink->cpuMs();
    if (code != 0) {
      state.SkipWithError("the program did not compile cleanly");
      break;
    }
  }
  std::int32_t lines = 0;
  compInf->get_CountOfLines(&lines);
  state.counters["lines"] = lines;
  // On a loaded machine the wall time waits for a core; this is the work.
  state.counters["compile_cpu_ms"] = state.iterations() ? cpuMs / static_cast<double>(state.iterations()) : 0;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kProgramBytes));
  point->Unadvise(cookie);
}
BENCHMARK(BM_CompileWhole)->UseManualTime()->Unit(benchmark::kMillisecond);

// Runs the program with its arguments, output to /dev/null; its exit code,
// or -1 when it could not be started or did not exit normally.
int runProcess(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int err = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

void BM_OstrelCompileProcess(benchmark::State& state) {
  suite::testing::TempFolder dir("bench-ostrel-compile");
  const std::string module = dir / "gross.ncp";
  suite::testing::writeBytes(module, largeProgram(true));
  suite::testing::writeBytes(dir / "gross.fhr", "-3 -1 V3\r\n");
  compiler::Messages messages;
  compiler::CSyntaxTableBuilder(messages).Build(
      std::string(SUITE_SOURCE_DIR) + "/compiler/tests/data/dialect/def.txt", dir / "gross.pro");
  const std::string tool = std::string(SUITE_PROG_DIR) + "/ostrel-compile";
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const int code = runProcess(tool, {"--lang", "e", "/e", "/l", module});
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (code != 0) {
      state.SkipWithError("ostrel-compile did not compile the program cleanly");
      break;
    }
  }
}
BENCHMARK(BM_OstrelCompileProcess)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
