// The command-line tools from process start to exit, each asked for its
// usage text, so that the figure is the start itself: loading the program
// and its libraries, static set-up, the first output and the exit. Goal:
// each under 3 x a bare process (/bin/true), measured in the same run and
// alternating with the tool so that both share the machine's load; the
// floor and the ratio are printed, and beside the wall times the processor
// time of each (on a loaded machine the wall time waits for a processor, the
// processor time hardly does). A tool this build leaves out is skipped.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/platform/StartAgainstFloor.h"
#include "platform/fs/Fs.h"

namespace {

constexpr int kRunsPerPass = 5;
constexpr int kLimitMs = 10000;

struct Tool {
  const char* name;
  std::vector<std::string> args;
  int usageExit;  // the exit code that comes with the usage text
};

const Tool kTools[] = {
    {"ostrel-compile", {"--help"}, 0},
    {"ostrel-defpro", {}, 2},
    {"masktool", {}, 2},
    {"kurvconv", {}, 2},
    {"kurvanactl", {}, 2},
};

void BM_ToolStart(benchmark::State& state) {
  const Tool& tool = kTools[state.range(0)];
  const std::string program = std::string(SUITE_PROG_DIR) + "/" + tool.name;
  state.SetLabel(tool.name);
  if (!platform::fs::exists(program)) {
    state.SkipWithError("not built");
    return;
  }
  bench_start::TimeAgainstFloor(state, "/bin/true", program, tool.args, tool.usageExit, kRunsPerPass,
                                kLimitMs, "did not run");
}
BENCHMARK(BM_ToolStart)->DenseRange(0, std::size(kTools) - 1)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace

BENCHMARK_MAIN();
