// Reading a whole project file key by key through the free profile
// functions inside one read burst, as a reader of many keys does: 128
// controller sections of 40 keys (5,120 keys). Goal: under 4 ms for all keys
// (and so within the earlier goal of 15 ms). The floor, measured in the same
// run: the file read, split once into sections and keys by a plain parse
// (one hash table, no checks) and each key looked up in it; the ratio to it
// is printed.
// Writing one key of a 4 KB pj.ini, as every profile write does it: the
// file's lock taken, the file read afresh under it, written to a temporary
// file, its data synced, renamed, the folder synced. Goal: under 2 ms median.
// The floor, in the same run: the same 4 KB written to a temporary file,
// synced and renamed with bare system calls (one sync); printed with the
// ratio and the syncs a write makes (two: the data before the rename keeps
// the file whole after a crash, the folder after it keeps the write done).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unordered_map>
#include <vector>

#include "platform/fs/Fs.h"
#include "platform/fs/Syncs.h"
#include "platform/profile/Profile.h"
#include "platform/profile/ReadBurst.h"
#include "platform/text/Text.h"
#include "platform/testing/Floors.h"
#include "platform/testing/TempFolder.h"

namespace {

constexpr int kControllers = 128;
constexpr int kKeysPerController = 40;

std::string keyName(int k) { return platform::text::format("Schluessel Nummer %02d", k); }

class ProjectFile {
 public:
  ProjectFile() {
    path_ = folder_ / "projekt._pr";
    std::string bytes = "[Projekt]\r\nProjektname=Bench\r\nSteuerungsanzahl=128\r\n";
    for (int c = 1; c <= kControllers; ++c) {
      bytes += platform::text::format("\r\n[Steuerung%d]\r\n", c);
      for (int k = 0; k < kKeysPerController; ++k) {
        bytes += keyName(k) + "=Wert " + std::to_string(c * 100 + k) + " 9600 n 8 1 kvxser 0\r\n";
      }
    }
    platform::fs::writeAtomic(path_, bytes);
    for (int c = 1; c <= kControllers; ++c) sections_.push_back("Steuerung" + std::to_string(c));
    for (int k = 0; k < kKeysPerController; ++k) keys_.push_back(keyName(k));
  }
  const std::string& path() const { return path_; }

  // Every key of every controller section, one getString each.
  std::size_t readAll() const {
    // Each value is "Wert <c*100+k> 9600 n 8 1 kvxser 0".
    std::size_t bytes = 0;
    for (const std::string& section : sections_) {
      for (const std::string& key : keys_) {
        bytes += platform::profile::getString(path_, section, key, "leer", 124).size();
      }
    }
    return bytes;
  }

  // The floor: the file read and split once into "section\nkey" -> value,
  // every key looked up in that table and copied out.
  std::size_t readParseLookUp() const {
    std::string bytes;
    if (platform::fs::readFile(path_, bytes) != 0) return 0;
    std::unordered_map<std::string, std::string_view> table;
    std::string_view section;
    const std::string_view text(bytes);
    for (std::size_t at = 0; at < text.size();) {
      std::size_t end = text.find('\n', at);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(at, end - at);
      at = end + 1;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (line.size() > 1 && line.front() == '[' && line.back() == ']') {
        section = line.substr(1, line.size() - 2);
        continue;
      }
      const std::size_t eq = line.find('=');
      if (eq == std::string_view::npos) continue;
      std::string name(section);
      name += '\n';
      name += line.substr(0, eq);
      table.emplace(std::move(name), line.substr(eq + 1));
    }
    std::size_t found = 0;
    std::string name;
    for (const std::string& s : sections_) {
      for (const std::string& key : keys_) {
        name = s + '\n' + key;
        const auto it = table.find(name);
        found += std::string(it == table.end() ? std::string_view("leer") : it->second).size();
      }
    }
    return found;
  }

 private:
  suite::testing::TempFolder folder_{"profile-bench"};
  std::string path_;
  std::vector<std::string> sections_;
  std::vector<std::string> keys_;
};

const ProjectFile& projectFile() {
  static const ProjectFile file;
  return file;
}

std::size_t expectedBytes() {
  std::size_t bytes = 0;
  for (int c = 1; c <= kControllers; ++c) {
    for (int k = 0; k < kKeysPerController; ++k) bytes += 25 + std::to_string(c * 100 + k).size();
  }
  return bytes;
}

double msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Goal figure: the first read of the burst checks and parses the file, every
// later key comes from that parse without a system call. Each pass also
// times the floor, so that both share the machine's load.
void BM_ReadProjectFileKeyByKey(benchmark::State& state) {
  const ProjectFile& file = projectFile();
  const std::size_t expected = expectedBytes();
  double readMs = 0;
  double floorMs = 0;
  for (auto _ : state) {
    platform::profile::clearCache();
    const auto start = std::chrono::steady_clock::now();
    {
      const platform::profile::ReadBurst burst;
      if (file.readAll() != expected) state.SkipWithError("values read wrong");
    }
    readMs += msSince(start);
    state.PauseTiming();
    const auto floorStart = std::chrono::steady_clock::now();
    if (file.readParseLookUp() != expected) state.SkipWithError("floor read wrong");
    floorMs += msSince(floorStart);
    state.ResumeTiming();
  }
  state.counters["keys"] = kControllers * kKeysPerController;
  const auto passes = static_cast<double>(state.iterations());
  state.counters["floor_ms"] = floorMs / passes;
  state.counters["ratio"] = floorMs > 0 ? readMs / floorMs : 0;
}
BENCHMARK(BM_ReadProjectFileKeyByKey)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Outside a burst, with the file already parsed: every read checks the file
// (one stat a key). For comparison; no goal.
void BM_ReadProjectFileKeyByKeyCached(benchmark::State& state) {
  const ProjectFile& file = projectFile();
  const std::size_t expected = expectedBytes();
  for (auto _ : state) {
    if (file.readAll() != expected) state.SkipWithError("values read wrong");
  }
}
BENCHMARK(BM_ReadProjectFileKeyByKeyCached)->Unit(benchmark::kMillisecond);

// Goal figure for writes: one locked write of a 4 KB pj.ini, fsync included.
// The folder lies where TMPDIR says (a disk, not memory, for a true figure).
void BM_WritePjIniKeyLocked(benchmark::State& state) {
  const suite::testing::TempFolder folder("profile-write");
  const std::string path = folder / "pj.ini";
  std::string bytes = "[Archivierung]\r\n";
  for (int k = 0; bytes.size() < 4096; ++k) bytes += keyName(k) + "=" + std::to_string(k * 7919) + "\r\n";
  platform::fs::writeAtomic(path, bytes);
  int n = 0;
  std::vector<double> writes, floors;
  const std::uint64_t syncsBefore = platform::fs::syncsMade();
  for (auto _ : state) {
    const std::string value = std::to_string(++n);
    const auto start = std::chrono::steady_clock::now();
    if (platform::profile::writeString(path, "Archivierung", "Zaehler", value) != 0 ||
        platform::profile::getString(path, "Archivierung", "Zaehler", "") != value)
      state.SkipWithError("write not read back");
    writes.push_back(msSince(start));
    state.PauseTiming();
    floors.push_back(suite::testing::durableReplaceMs(folder.path(), bytes.size()));
    state.ResumeTiming();
  }
  state.counters["syncs"] =
      static_cast<double>(platform::fs::syncsMade() - syncsBefore) / static_cast<double>(writes.size());
  state.counters["floor_ms"] = suite::testing::median(floors);
  state.counters["ratio"] = suite::testing::median(writes) / suite::testing::median(floors);
}
BENCHMARK(BM_WritePjIniKeyLocked)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The floor: one stat per key, which noticing changes on disk costs.
void BM_StatPerKey(benchmark::State& state) {
  const std::string& path = projectFile().path();
  struct stat st {};
  for (auto _ : state) {
    for (int i = 0; i < kControllers * kKeysPerController; ++i) {
      benchmark::DoNotOptimize(::stat(path.c_str(), &st));
    }
  }
}
BENCHMARK(BM_StatPerKey)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
