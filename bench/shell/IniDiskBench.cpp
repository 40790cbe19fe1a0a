// Converting the NC programs of an old INI disk: 100 programs of 2,000 lines
// each, about 5 MB, read, changed into the new syntax and written (goal:
// under 100 ms for all of them).

#include <benchmark/benchmark.h>

#include <string>

#include "platform/fs/Fs.h"
#include "platform/testing/TempFolder.h"
#include "shell/convert/CIniDiskKonverter.h"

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
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    const platform::fs::DeferredSync sync;
    for (int p = 0; p < kPrograms; ++p) {
      const std::string name = ProgramName(p);
      const std::string target = folder / ("out/" + name + ".ncp");
      if (shell::convert::CIniDiskKonverter::ConvertNcProgram(folder / ("00/" + name + ".nc1"), target) !=
          0) {
        state.SkipWithError("a program was not converted");
        return;
      }
      bytes += program.size();
    }
  }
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
