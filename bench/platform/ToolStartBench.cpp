// The command-line tools from process start to exit, each running a real
// command on small input, so that the figure is what a user waits for:
// loading the program and its libraries, static set-up, the command's work
// and the exit (kurvanactl, whose every command talks to a running viewer,
// shows its usage text; the viewer's automation benchmark times its
// commands). Goal: each under 3 x a bare process (/bin/true), measured in
// the same run and alternating with the tool so that both share the
// machine's load: the least any start costs. The floor and the ratio are
// printed, and beside the wall times the processor time of each (on a
// loaded machine the wall time waits for a processor, the processor time
// hardly does). A command whose work needs more than a bare process has its
// limit beside (limit_ms, limit_ratio): a process that loads the same
// modules of the program folder (the compiler module, a language library)
// and ends, plus the same bytes written and synced as the command does. A
// sync waits for the disk, whose time varies from run to run far more than a
// start. A tool this build leaves out is skipped.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bench/platform/StartAgainstFloor.h"
#include "platform/fs/Fs.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/Floors.h"
#include "platform/testing/TempFolder.h"

namespace {

constexpr int kRunsPerPass = 5;
constexpr int kLimitMs = 10000;

struct Tool {
  const char* name;
  // "%S" stands for the source folder, "%W" for a copy of the sample
  // project's controller folder that the command may change.
  std::vector<std::string> args;
  int exitCode;
  // The modules of the program folder that the command loads.
  std::vector<std::string> modules;
  // The files in "%W" that the command writes and syncs.
  std::vector<std::string> written;
};

const Tool kTools[] = {
    {"ostrel-compile", {"--lang", "e", "%W/1k4.ncp"}, 0, {"ostrel.so", "e_vemrak510.so"}, {"1k4.cod"}},
    {"ostrel-defpro",
     {"%S/compiler/tests/data/tiny_definition.def", "%W/tiny.pro"},
     0,
     {"e_vemrak510.so"},
     {"tiny.pro"}},
    {"masktool", {"rpgen", "%W"}, 0, {}, {"f1_standard.bin", "xk4_standard.bin", "1k4_standard.bin"}},
    {"kurvconv", {"--dump", "%S/viewer/core/tests/data/writer_layout.grf"}, 0, {}, {}},
    {"kurvanactl", {}, 2, {}, {}},
};

// The limit of the tool's work: the modules loaded by a process of their
// own, or a bare process where there are none, and the command's files
// written and synced, taken after the command's run, whose files then exist
// with their sizes.
double limitMs(const Tool& tool, const std::string& work, const std::string& floorFolder) {
  std::vector<std::string> modules;
  for (const std::string& m : tool.modules) modules.push_back(std::string(SUITE_PROG_DIR) + "/" + m);
  const std::string loader = std::string(SUITE_BENCH_DIR) + "/bench_module_load_floor";
  const auto start = suite::testing::runProcess(modules.empty() ? "/bin/true" : loader, modules, 0, kLimitMs);
  if (!start.ok()) return -1;
  std::vector<std::size_t> sizes;
  for (const std::string& name : tool.written) {
    std::error_code ec;
    sizes.push_back(std::filesystem::file_size(work + "/" + name, ec));
    if (ec) return -1;
  }
  const double writes = sizes.empty() ? 0 : suite::testing::durableSetMs(floorFolder, sizes);
  return writes < 0 ? -1 : start.wallMs + writes;
}

std::string expanded(std::string arg, const std::string& work) {
  for (const auto& [mark, value] :
       {std::pair<std::string, std::string>{"%S", SUITE_SOURCE_DIR}, {"%W", work}}) {
    if (const std::size_t at = arg.find(mark); at != std::string::npos) arg.replace(at, mark.size(), value);
  }
  return arg;
}

void BM_ToolStart(benchmark::State& state) {
  const Tool& tool = kTools[state.range(0)];
  const std::string program = std::string(SUITE_PROG_DIR) + "/" + tool.name;
  state.SetLabel(tool.name);
  if (!platform::fs::exists(program)) {
    state.SkipWithError("not built");
    return;
  }
  const suite::testing::TempFolder work("tool-start");
  suite::testing::copyTree(std::string(SUITE_SOURCE_DIR) + "/progdata/Beispiele/Demo", work.path());
  std::vector<std::string> args;
  for (const std::string& a : tool.args) args.push_back(expanded(a, work / "Presse"));
  const suite::testing::TempFolder floorFolder("tool-start-floor");
  std::function<double()> limit;
  if (!tool.modules.empty() || !tool.written.empty())
    limit = [&]() { return limitMs(tool, work / "Presse", floorFolder.path()); };
  bench_start::TimeAgainstFloor(state, "/bin/true", program, args, tool.exitCode, kRunsPerPass, kLimitMs,
                                "did not run", limit);
}
BENCHMARK(BM_ToolStart)->DenseRange(0, std::size(kTools) - 1)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace

BENCHMARK_MAIN();
