#pragma once
// The start benchmarks' one loop: a program and its floor run in turn, so
// that both share the machine's load, and the medians of their wall and
// processor times are printed with the ratios. A start whose work needs
// more than a bare start (modules it loads, files it writes and syncs) also
// gives the limit of that work, taken after each start and printed beside.

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/testing/Floors.h"

namespace bench_start {

inline void TimeAgainstFloor(benchmark::State& state, const std::string& floorProgram,
                             const std::string& program, const std::vector<std::string>& args,
                             int expectedExit, int runsPerPass, int limitMs, const char* failure,
                             const std::function<double()>& workLimitMs = {}) {
  std::vector<double> starts, floors, startCpu, floorCpu, limits;
  for (auto _ : state) {
    for (int run = 0; run < runsPerPass; ++run) {
      const auto floor = suite::testing::runProcess(floorProgram, {}, 0, limitMs);
      const auto start = suite::testing::runProcess(program, args, expectedExit, limitMs);
      if (!start.ok() || !floor.ok()) {
        state.SkipWithError(failure);
        return;
      }
      floors.push_back(floor.wallMs);
      floorCpu.push_back(floor.cpuMs);
      starts.push_back(start.wallMs);
      startCpu.push_back(start.cpuMs);
      if (!workLimitMs) continue;
      const double limit = workLimitMs();
      if (limit < 0) {
        state.SkipWithError("the limit of the work did not run");
        return;
      }
      limits.push_back(limit);
    }
  }
  using suite::testing::median;
  state.counters["start_ms"] = median(starts);
  state.counters["floor_ms"] = median(floors);
  state.counters["ratio"] = median(starts) / median(floors);
  state.counters["start_cpu_ms"] = median(startCpu);
  state.counters["floor_cpu_ms"] = median(floorCpu);
  state.counters["cpu_ratio"] = median(startCpu) / median(floorCpu);
  if (limits.empty()) return;
  state.counters["limit_ms"] = median(limits);
  state.counters["limit_ratio"] = median(starts) / median(limits);
}

}  // namespace bench_start
