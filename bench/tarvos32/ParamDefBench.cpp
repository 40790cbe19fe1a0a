// Loading and saving a definition table of 5,000 parameters (goal: each
// under 20 ms). The floors, measured in the same run: for loading, the file
// read and split once into its lines (a field a line); for saving, the same
// bytes written to a temporary file, synced and renamed over the file with
// bare system calls. Each is printed with the ratio to its floor.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <stdlib.h>

#include "platform/testing/Floors.h"
#include "platform/testing/TempFolder.h"
#include "platform/text/Text.h"
#include "records/CParamDefTabelle.h"

namespace {

constexpr int kParameters = 5000;

// A scratch folder holding one realistic file of kParameters records, every
// tenth a string parameter.
class BenchFile {
 public:
  BenchFile() {
    path_ = folder_ / "bench.md";
    CParamDefTabelle table;
    for (int n = 1; n <= kParameters; ++n) {
      table.Add(nullptr, n, nullptr);
      ParamDefEintrag& r = *table.Find(n);
      std::snprintf(r.text, sizeof r.text, "Parameter %d Beschreibung der Achsfunktion", n);
      std::snprintf(r.group, sizeof r.group, "%02u", static_cast<unsigned>(n % 40));
      std::snprintf(r.minText, sizeof r.minText, "-99999.999");
      std::snprintf(r.maxText, sizeof r.maxText, "99999.999");
      if (n % 10 == 0) {
        std::snprintf(r.type, sizeof r.type, "ST");
        r.format = 32;
        r.stringValue.Allocate(32);
        r.stringValue.SetText("Werkzeug Presse links");
      } else {
        std::snprintf(r.value, sizeof r.value, "%d.125", n);
        r.decimals = '3';
      }
    }
    table.Save(path_);
  }
  const std::string& path() const { return path_; }
  std::string folder() const { return folder_.path(); }

 private:
  suite::testing::TempFolder folder_{"paramdef-bench"};
  std::string path_;
};

BenchFile& File() {
  static BenchFile file;
  return file;
}

double msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_LoadDefinitionTable(benchmark::State& state) {
  const std::string& path = File().path();
  const std::vector<std::string> files{path};
  std::vector<double> loads, floors;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    CParamDefTabelle table;
    if (table.Load(path) != 0) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(table.GetLastIndex());
    loads.push_back(msSince(start));
    state.PauseTiming();
    std::size_t lines = 0;
    floors.push_back(suite::testing::lineSplitMs(files, &lines));
    state.ResumeTiming();
    if (floors.back() < 0 || lines < kParameters) state.SkipWithError("floor not read");
  }
  state.counters["floor_ms"] = suite::testing::median(floors);
  state.counters["ratio"] = suite::testing::median(loads) / suite::testing::median(floors);
}
BENCHMARK(BM_LoadDefinitionTable)->Unit(benchmark::kMillisecond);

void BM_SaveDefinitionTable(benchmark::State& state) {
  CParamDefTabelle table;
  if (table.Load(File().path()) != 0) state.SkipWithError("load failed");
  const std::string target = File().folder() + "/saved.md";
  const std::size_t bytes = std::filesystem::file_size(File().path());
  std::vector<double> saves, floors;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (table.Save(target) != 0) state.SkipWithError("save failed");
    saves.push_back(msSince(start));
    state.PauseTiming();
    floors.push_back(suite::testing::durableReplaceMs(File().folder(), bytes));
    state.ResumeTiming();
    if (floors.back() < 0) state.SkipWithError("floor not written");
  }
  state.counters["floor_ms"] = suite::testing::median(floors);
  state.counters["ratio"] = suite::testing::median(saves) / suite::testing::median(floors);
}
BENCHMARK(BM_SaveDefinitionTable)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
