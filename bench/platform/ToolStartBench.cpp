// The command-line tools from process start to exit, each asked for its
// usage text, so that the figure is the start itself: loading the program
// and its libraries, static set-up, the first output and the exit. Goal:
// each under 3 x a bare process (/bin/true), measured in the same run and
// alternating with the tool so that both share the machine's load; the
// floor and the ratio are printed. A tool this build leaves out is skipped.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/fs/Fs.h"
#include "platform/testing/Floors.h"

namespace {

constexpr int kRunsPerPass = 5;

struct Tool {
  const char* name;
  std::vector<std::string> args;
  int usageExit;  // the exit code that comes with the usage text
};

const Tool kTools[] = {
    {"ostrel-compile", {"--help"}, 0},
    {"ostrel-defpro", {}, 1},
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
  std::vector<double> starts, floors;
  for (auto _ : state) {
    for (int run = 0; run < kRunsPerPass; ++run) {
      floors.push_back(suite::testing::processRunMs("/bin/true"));
      starts.push_back(suite::testing::processRunMs(program, tool.args, tool.usageExit));
      if (starts.back() < 0 || floors.back() < 0) state.SkipWithError("did not run");
    }
  }
  state.counters["start_ms"] = suite::testing::median(starts);
  state.counters["floor_ms"] = suite::testing::median(floors);
  state.counters["ratio"] = suite::testing::median(starts) / suite::testing::median(floors);
}
BENCHMARK(BM_ToolStart)->DenseRange(0, std::size(kTools) - 1)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace

BENCHMARK_MAIN();
