// The NC side's costs that users wait for.
// Goals: the program check (Analyse) of a 74,903-byte program against the
// sample syntax definition under 3 ms; colouring every line of a 1 MB
// program under 20 ms; packing a 74,903-byte source with its text file under
// 10 ms and unpacking that archive under 2 ms. The archive goals are our
// own work: every file is flushed to disk before it replaces the old one,
// and that flush alone can take longer on a busy disk, so run with TMPDIR on
// a memory file system (TMPDIR=/dev/shm) to see them. An archive of 800
// entries unpacks into an empty folder in under 1 s on a real disk (the
// time grows with the entries, not with their square). Packing 10, 100 and
// 800 programs of 600 bytes is printed against the zip tool packing the same
// files at the same level in the same run (its floor: the same work done by
// the common tool, its start included); goal: 100 entries within 1 x zip's
// time, and the time per entry about the same at every count.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "nc/core/CZipArchiv.h"
#include "nc/core/NcLineColouring.h"
#include "nc/core/NcProgramCheck.h"
#include "nc/core/NcSyntaxDefinition.h"
#include "platform/fs/Fs.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/Floors.h"
#include "platform/testing/TempFolder.h"
#include "platform/text/Text.h"

namespace {

constexpr std::size_t kProgramBytes = 74903;
constexpr std::size_t kColouredBytes = 1024 * 1024;

// A correct program of the sample dialect: blocks with their own label,
// filled up to size bytes with a comment line.
std::string makeProgram(std::size_t size) {
  std::string text = "/PROGRAMM BENCH\r\n";
  for (int block = 0;; ++block) {
    const std::string r = platform::text::format("R%d", block % 1000);
    const std::string label = platform::text::format("L%d", block);
    const std::string b = label + ":\r\nDEFINE " + r +
                          " 1500\r\nG01 X=10,5 F=1500 ; approach\r\nIF E1.3\r\nG00 X=" + r +
                          "+5\r\nELSE\r\n\tG00 Y=" + r +
                          " * 2 - FEED\r\nENDIF\r\nG04 T=2,5\r\nWAIT 007\r\nJMP " + label + "\r\n";
    if (text.size() + b.size() + 4 > size) break;
    text += b;
  }
  text += '*';
  text.append(size - text.size() - 2, 'x');
  text += "\r\n";
  return text;
}

std::vector<std::string_view> splitLines(const std::string& text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(std::string_view(text).substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

void BM_Analyse74903Bytes(benchmark::State& state) {
  nc::NcSyntaxDefinition definition;
  if (definition.Read(std::string(SUITE_SOURCE_DIR) + "/nc/core/tests/data/sample.sdf", "d_") != 1) {
    state.SkipWithError("sample syntax definition unreadable");
    return;
  }
  const std::string program = makeProgram(kProgramBytes);
  const auto lines = splitLines(program);
  nc::NcProgramCheck check(definition);
  for (auto _ : state) {
    if (check.Analyse(lines, "bench.ncp") != 1 || definition.labelLines.empty()) {
      state.SkipWithError(("check failed: " + definition.resultLines.at(1)).c_str());
      return;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(program.size()));
}
BENCHMARK(BM_Analyse74903Bytes)->Unit(benchmark::kMillisecond);

void BM_ColourOneMegabyte(benchmark::State& state) {
  const std::string program = makeProgram(kColouredBytes);
  const nc::NcKeywordSet keywords(
      {"IF", "JMP", "JSR", "ELSE", "ENDIF", "G00", "G01", "G04", "DEFINE", "WAIT"});
  for (auto _ : state) {
    const auto batch = nc::colourText(program, keywords, true);
    if (!batch.majority || batch.ranges.empty()) {
      state.SkipWithError("nothing coloured");
      return;
    }
    benchmark::DoNotOptimize(batch.ranges.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(program.size()));
}
BENCHMARK(BM_ColourOneMegabyte)->Unit(benchmark::kMillisecond);

class ArchiveFolder {
 public:
  ArchiveFolder() {
    suite::testing::writeBytes(tmp_ / "ctl/1k4.ncp", makeProgram(kProgramBytes));
    suite::testing::writeBytes(tmp_ / "ctl/d_1k4.txf", "R1 Vorschub\r\nR2 Weg\r\n");
    suite::testing::writeBytes(tmp_ / "target/placeholder", "");
  }
  const suite::testing::TempFolder& tmp() const { return tmp_; }

 private:
  suite::testing::TempFolder tmp_{"nc-bench"};
};

void BM_PackProgramArchive(benchmark::State& state) {
  const ArchiveFolder folder;
  const nc::CZipArchiv zip;
  for (auto _ : state) {
    if (zip.PackArchive(folder.tmp() / "ctl/1k4.zip", {"1k4.ncp", "d_1k4.txf"}, folder.tmp() / "ctl") != 0) {
      state.SkipWithError("packing failed");
      return;
    }
  }
}
BENCHMARK(BM_PackProgramArchive)->Unit(benchmark::kMillisecond);

void BM_UnpackProgramArchive(benchmark::State& state) {
  const ArchiveFolder folder;
  const nc::CZipArchiv zip;
  if (zip.PackArchive(folder.tmp() / "ctl/1k4.zip", {"1k4.ncp", "d_1k4.txf"}, folder.tmp() / "ctl") != 0) {
    state.SkipWithError("packing failed");
    return;
  }
  for (auto _ : state) {
    if (zip.UnpackArchive("1k4.zip", folder.tmp() / "ctl", folder.tmp() / "target") != 0) {
      state.SkipWithError("unpacking failed");
      return;
    }
  }
}
BENCHMARK(BM_UnpackProgramArchive)->Unit(benchmark::kMillisecond);

constexpr int kManyEntries = 800;

void BM_UnpackEightHundredEntries(benchmark::State& state) {
  const suite::testing::TempFolder tmp("nc-bench-many");
  std::vector<std::string> names;
  for (int i = 0; i < kManyEntries; ++i) {
    names.push_back(platform::text::format("prog%03d.ncp", i));
    suite::testing::writeBytes(tmp / ("ctl/" + names.back()), makeProgram(600));
  }
  const nc::CZipArchiv zip;
  if (zip.PackArchive(tmp / "ctl/many.zip", names, tmp / "ctl") != 0) {
    state.SkipWithError("packing failed");
    return;
  }
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string target = tmp / ("target" + std::to_string(run++));
    platform::fs::makeFolder(target);
    state.ResumeTiming();
    if (zip.UnpackArchive("many.zip", tmp / "ctl", target) != 0 ||
        platform::fs::list(target, "*.ncp").size() != names.size()) {
      state.SkipWithError("unpacking failed");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * kManyEntries);
}
BENCHMARK(BM_UnpackEightHundredEntries)->Unit(benchmark::kMillisecond)->Iterations(5);

constexpr const char* kZipTool = "/usr/bin/zip";

void BM_PackEntries(benchmark::State& state) {
  if (!platform::fs::exists(kZipTool)) {
    state.SkipWithError("no zip tool to compare with");
    return;
  }
  const int entries = static_cast<int>(state.range(0));
  const suite::testing::TempFolder tmp("nc-bench-pack");
  std::vector<std::string> names;
  std::vector<std::string> zipArgs{"-q", "-9", "-X", "-j", tmp / "zip/floor.zip"};
  for (int i = 0; i < entries; ++i) {
    names.push_back(platform::text::format("prog%03d.ncp", i));
    suite::testing::writeBytes(tmp / ("ctl/" + names.back()), makeProgram(600));
    zipArgs.push_back(tmp / ("ctl/" + names.back()));
  }
  suite::testing::writeBytes(tmp / "zip/.keep", "");
  const nc::CZipArchiv zip;
  std::vector<double> packs, floors;
  for (auto _ : state) {
    platform::fs::removeFile(tmp / "zip/floor.zip");
    floors.push_back(suite::testing::processRunMs(kZipTool, zipArgs));
    const auto start = std::chrono::steady_clock::now();
    const int result = zip.PackArchive(tmp / "ctl/many.zip", names, tmp / "ctl");
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    packs.push_back(ms);
    state.SetIterationTime(ms / 1000.0);
    if (result != 0 || floors.back() < 0) {
      state.SkipWithError(result != 0 ? "packing failed" : "zip did not run");
      return;
    }
  }
  const double pack = suite::testing::median(packs);
  const double floor = suite::testing::median(floors);
  state.counters["pack_ms"] = pack;
  state.counters["zip_ms"] = floor;
  state.counters["pack_per_zip"] = pack / floor;
  state.counters["us_per_entry"] = pack * 1000.0 / entries;
}
BENCHMARK(BM_PackEntries)
    ->Arg(10)
    ->Arg(100)
    ->Arg(800)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);

}  // namespace

BENCHMARK_MAIN();
