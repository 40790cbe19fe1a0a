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
// (goal: under 5 ms per program). BM_OstrelCompileProcess runs the
// command-line compiler on the same program, from process start to exit
// (goal: under 30 ms), beside a bare process as its floor and the limit of
// its work: a process that loads the compiler module and its language
// library, the program read, and its code, error and listing files written
// and synced together. The floor of the
// others is the work that no compile can save: reading the program, one
// plain pass over its text that splits it into lines and words (each byte
// looked at once, every word kept), and, where the code file is written,
// one durable replace of a file of its size.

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
#include "platform/testing/Floors.h"
#include "platform/testing/TempFolder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <condition_variable>
#include <mutex>

#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

namespace {

constexpr std::size_t kProgramBytes = 74903;
constexpr int kFloorRuns = 20;

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The words of a text, split at blanks and line ends, in one pass: the
// least a compiler does with every byte it reads.
std::size_t splitWords(const std::string& text, std::vector<std::string_view>& words) {
  words.clear();
  std::size_t lines = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : '\n';
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') continue;
    if (i > start) words.emplace_back(text.data() + start, i - start);
    lines += c == '\n' ? 1 : 0;
    start = i + 1;
  }
  return lines + words.size();
}

// The floor of a pass, taken after the passes in the same run: reading the
// program's file as the page cache gives it, splitting it into lines and
// words, and, for a pass that writes the code file, one durable replace of a
// file of the code's size beside it.
double ioFloorMs(const suite::testing::TempFolder& dir, const std::string& module, std::size_t durableBytes) {
  std::vector<double> runs;
  std::vector<std::string_view> words;
  for (int i = 0; i < kFloorRuns; ++i) {
    const auto start = Clock::now();
    const std::string text = suite::testing::readBytes(module);
    benchmark::DoNotOptimize(splitWords(text, words));
    double ms = msSince(start);
    if (durableBytes > 0) ms += suite::testing::durableReplaceMs(dir.path(), durableBytes);
    runs.push_back(ms);
  }
  return suite::testing::median(runs);
}

void reportFloor(benchmark::State& state, double passMs, double floorMs) {
  state.counters["floor_ms"] = floorMs;
  state.counters["ratio"] = floorMs > 0 ? passMs / floorMs : 0;
}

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
  const auto start = Clock::now();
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
  const double passMs = msSince(start) / static_cast<double>(state.iterations());
  if (options.anyError() || !errors.raw().empty()) state.SkipWithError("the program did not compile cleanly");
  state.counters["code_bytes"] = static_cast<double>(gen.committedCode().size());
  state.counters["lines"] = static_cast<double>(src.count());
  reportFloor(state, passMs, ioFloorMs(dir, module, gen.committedCode().size()));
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
  const auto start = Clock::now();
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
  const double passMs = msSince(start) / static_cast<double>(state.iterations());
  state.counters["code_bytes"] = static_cast<double>(gen.committedCode().size());
  state.counters["lines"] = static_cast<double>(src.count());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kProgramBytes));
  reportFloor(state, passMs, ioFloorMs(dir, module, 0));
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
  std::vector<double> passes;
  for (auto _ : state) {
    const auto start = ResultSink::Clock::now();
    compInf->NcCompile();
    const auto [code, end] = sink->wait();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    passes.push_back(std::chrono::duration<double, std::milli>(end - start).count());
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
  std::size_t codeBytes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    if (entry.path().extension() == ".COD") codeBytes = entry.file_size();
  reportFloor(state, suite::testing::median(passes), ioFloorMs(dir, module, codeBytes));
}
BENCHMARK(BM_CompileWhole)->UseManualTime()->Unit(benchmark::kMillisecond);

// Processor time of the ended child processes so far, user and system, in ms.
double childrenCpuMs() {
  rusage usage{};
  ::getrusage(RUSAGE_CHILDREN, &usage);
  const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The sizes of the code, error and listing files of the compile in dir.
std::vector<std::size_t> outputSizes(const suite::testing::TempFolder& dir) {
  std::vector<std::size_t> sizes;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".COD" || ext == ".ERR" || ext == ".LST") sizes.push_back(entry.file_size());
  }
  return sizes;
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
  const suite::testing::TempFolder floorDir("bench-ostrel-compile-floor");
  const std::string loader = std::string(SUITE_BENCH_DIR) + "/bench_module_load_floor";
  const std::vector<std::string> modules = {std::string(SUITE_PROG_DIR) + "/ostrel.so",
                                            std::string(SUITE_PROG_DIR) + "/e_vemrak510.so"};
  std::vector<double> runs, floors, limits;
  double cpuMs = 0;
  for (auto _ : state) {
    const double cpuBefore = childrenCpuMs();
    const double ms = suite::testing::processRunMs(tool, {"--lang", "e", "/e", "/l", module});
    cpuMs += childrenCpuMs() - cpuBefore;
    if (ms < 0) {
      state.SkipWithError("ostrel-compile did not compile the program cleanly");
      break;
    }
    state.SetIterationTime(ms / 1e3);
    runs.push_back(ms);
    floors.push_back(suite::testing::processRunMs("/bin/true"));
    const double load = suite::testing::processRunMs(loader, modules);
    const double read = suite::testing::readFileMs(module);
    const double write = suite::testing::durableSetMs(floorDir.path(), outputSizes(dir));
    if (load < 0 || read < 0 || write < 0) {
      state.SkipWithError("the limit of the compile's work did not run");
      break;
    }
    limits.push_back(load + read + write);
  }
  // The floor is a bare process, started between the runs so that both share
  // the machine's load; the tool's processor time is the work, its wall time
  // also waits for a core.
  const double floor = suite::testing::median(floors);
  state.counters["floor_ms"] = floor;
  state.counters["ratio"] = floor > 0 ? suite::testing::median(runs) / floor : 0;
  state.counters["process_cpu_ms"] = runs.empty() ? 0 : cpuMs / static_cast<double>(runs.size());
  const double limit = suite::testing::median(limits);
  state.counters["limit_ms"] = limit;
  state.counters["limit_ratio"] = limit > 0 ? suite::testing::median(runs) / limit : 0;
}
BENCHMARK(BM_OstrelCompileProcess)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
