// Loading and saving a definition table of 5,000 parameters (goal: each
// under 20 ms).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <stdlib.h>

#include "platform/text/Text.h"
#include "records/CParamDefTabelle.h"
#include "platform/testing/TempFolder.h"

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

void BM_LoadDefinitionTable(benchmark::State& state) {
  const std::string& path = File().path();
  for (auto _ : state) {
    CParamDefTabelle table;
    if (table.Load(path) != 0) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(table.GetLastIndex());
  }
}
BENCHMARK(BM_LoadDefinitionTable)->Unit(benchmark::kMillisecond);

void BM_SaveDefinitionTable(benchmark::State& state) {
  CParamDefTabelle table;
  if (table.Load(File().path()) != 0) state.SkipWithError("load failed");
  const std::string target = File().folder() + "/saved.md";
  for (auto _ : state) {
    if (table.Save(target) != 0) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveDefinitionTable)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
