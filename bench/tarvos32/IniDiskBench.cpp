// Converting the NC programs of an old INI disk: 100 programs of 2,000 lines
// each, about 5 MB, read, changed into the new syntax and written (goal:
// under 100 ms for all of them). Printed beside it: the syncs a conversion
// makes (the programs written out together, then their folder synced once) and the floor in
// the same run: the same bytes written as 100 plain files without a sync
// plus one durable replace of a 4 KB file (one sync of this disk), with the
// ratio to it.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/fs/Fs.h"
#include "platform/fs/Syncs.h"
#include "platform/testing/Floors.h"
#include "platform/testing/TempFolder.h"
#include "tarvos32/convert/CIniDiskKonverter.h"

namespace {

constexpr int kPrograms = 100;
constexpr int kLines = 2000;

// A program mixing the lines that change with those that stay.
std::string OldProgram() {
  static const char* const lines[] = {
      "* Presse links, Werkzeug", "N0010 G1 X123.4 *Vorschub", "/DE1234X6Y89 Rampe",
      "IF ST(ERR1)2 GOTO N0100",  "N0020 R12=R11*2.5 M30",
  };
  std::string text;
  for (int i = 0; i < kLines; ++i) text.append(lines[i % 5]).append("\r\n");
  return text;
}

// "p<n>", built by appending (GCC 12 warns falsely on "p" + std::to_string(n)).
std::string ProgramName(int n) {
  std::string name("p");
  name.append(std::to_string(n));
  return name;
}

void BM_ConvertNcPrograms(benchmark::State& state) {
  suite::testing::TempFolder folder("bench-inidisk");
  const std::string program = OldProgram();
  for (int p = 0; p < kPrograms; ++p) folder.put("00/" + ProgramName(p) + ".nc1", program);
  platform::fs::makeFolder(folder / "out");
  platform::fs::makeFolder(folder / "floor");
  std::size_t bytes = 0;
  std::vector<double> runs, floors;
  const std::uint64_t syncsBefore = platform::fs::syncsMade();
  for (auto _ : state) {
    bytes = 0;
    const auto start = std::chrono::steady_clock::now();
    {
      const platform::fs::DeferredSync sync;
      for (int p = 0; p < kPrograms; ++p) {
        const std::string name = ProgramName(p);
        const std::string target = folder / ("out/" + name + ".ncp");
        if (tarvos32::convert::CIniDiskKonverter::ConvertNcProgram(folder / ("00/" + name + ".nc1"),
                                                                   target) != 0) {
          state.SkipWithError("a program was not converted");
          return;
        }
        bytes += program.size();
      }
    }
    runs.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    state.PauseTiming();
    floors.push_back(suite::testing::plainWritesMs(folder / "floor", kPrograms, program.size()) +
                     suite::testing::durableReplaceMs(folder / "floor", 4096));
    state.ResumeTiming();
  }
  state.counters["syncs"] =
      static_cast<double>(platform::fs::syncsMade() - syncsBefore) / static_cast<double>(runs.size());
  state.counters["floor_ms"] = suite::testing::median(floors);
  state.counters["ratio"] = suite::testing::median(runs) / suite::testing::median(floors);
  std::string first;
  platform::fs::readFile(folder / "out/p0.ncp", first);
  if (!first.starts_with("; Presse links") ||
      first.find("/ERROR AXISX Y RAMP X 9 Rampe\r\n") == std::string::npos)
    state.SkipWithError("the converted program is wrong");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
  state.SetItemsProcessed(state.iterations() * kPrograms);
}
BENCHMARK(BM_ConvertNcPrograms)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
