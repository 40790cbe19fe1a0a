// Reading a whole project file key by key through the free profile
// functions, as the project reader does: 128 controller sections of 40 keys.
// Goal: under 20 ms for all keys.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "platform/text/Text.h"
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
    std::size_t bytes = 0;
    for (const std::string& section : sections_) {
      for (const std::string& key : keys_) {
        bytes += platform::profile::getString(path_, section, key, "leer", 124).size();
      }
    }
    return bytes;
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

// Goal figure: the first read parses the file, every later key comes from
// the cache after one stat of the file.
void BM_ReadProjectFileKeyByKey(benchmark::State& state) {
  const ProjectFile& file = projectFile();
  for (auto _ : state) {
    platform::profile::clearCache();
    benchmark::DoNotOptimize(file.readAll());
  }
  state.counters["keys"] = kControllers * kKeysPerController;
}
BENCHMARK(BM_ReadProjectFileKeyByKey)->Unit(benchmark::kMillisecond);

// The same with the file already parsed.
void BM_ReadProjectFileKeyByKeyCached(benchmark::State& state) {
  const ProjectFile& file = projectFile();
  for (auto _ : state) benchmark::DoNotOptimize(file.readAll());
}
BENCHMARK(BM_ReadProjectFileKeyByKeyCached)->Unit(benchmark::kMillisecond);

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
