// The folder upgrade of a project of 128 controllers with 20 files each, with
// a generator that builds nothing: backup of the whole tree, templates into
// every controller folder, definition tables loaded, records completed, the
// backup removed. Goal: under 1 s. The floor, measured in the same run, is
// the same work done with bare system calls: a second name made for every
// file of the tree in a backup tree, the project file read and split by a
// plain parse, the files the upgrade wrote (found by their new inode or
// time) written again with their sizes as one durable batch, and the backup
// tree removed; printed with the ratio to it and the files written.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/profile/Profile.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/Floors.h"
#include "platform/testing/TempFolder.h"
#include "tarvos32/convert/CProjektKonverter.h"
#include "project/model/ProjKonfig.h"

namespace {

using namespace project::model;

constexpr int kControllers = 128;
constexpr int kFillerFiles = 16;  // beside the two definitions, their text and version.txt

const std::string kData = std::string(SUITE_SOURCE_DIR) + "/tarvos32/convert/tests/data";

class NullGenerator : public tarvos32::convert::RParamGenerator {
 public:
  int ReadFullTemplate(const char*, const char*, const char*) override { return 0; }
  int BuildAxisWindows(int, const CParamDefTabelle&) override { return 0; }
  int WriteAxisFile(int) override { return 0; }
};

class NullFactory : public tarvos32::convert::RParamGeneratorFactory {
 public:
  std::unique_ptr<tarvos32::convert::RParamGenerator> Create(const CProjKonfig&) override {
    return std::make_unique<NullGenerator>();
  }
};

// A project of kControllers level-5 controllers made from the fixture's first one.
class BigProject {
 public:
  BigProject() {
    SimpleProjectEnvironment fixture(kData + "/older_m02n02d01x01k01v03/ALT._pr", kData + "/program/");
    CProjKonfig sample(fixture);
    if (sample.ReadProjectFile() != 0) std::abort();
    env = SimpleProjectEnvironment(folder / "GROSS/GROSS._pr", kData + "/program/");
    CProjKonfig k(env);
    k.SetProjectName("GROSS");
    k.SetVersionNumber(sample.GetVersionNumber());
    for (int i = 0; i < kControllers; ++i) {
      SteuerungsDaten c = *sample.GetController(0);
      c.ordnername = std::to_string(i + 1);
      c.ordnername.insert(0, 1, 'C');
      k.AppendController(c);
      const std::string dir = folder / ("GROSS/" + c.ordnername + "/");
      suite::testing::copyTree(kData + "/older_m02n02d01x01k01v03/Eins", dir);
      for (int f = 0; f < kFillerFiles; ++f)
        suite::testing::writeBytes(dir + "n" + std::to_string(f) + ".ncp", std::string(2000, 'N'));
    }
    if (k.WriteProjectFile() != 0) std::abort();
    suite::testing::writeBytes(folder / "GROSS/pj.ini", "[PosWindows]\r\n");
  }
  suite::testing::TempFolder folder{"bench-upgrade"};
  SimpleProjectEnvironment env;
};

double msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Inode, time and size of every file below root, by path.
struct FileStamp {
  ino_t inode = 0;
  std::int64_t nanos = 0;
  std::size_t bytes = 0;
  bool operator==(const FileStamp&) const = default;
};
std::map<std::string, FileStamp> stamps(const std::string& root) {
  std::map<std::string, FileStamp> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    struct stat st {};
    if (!entry.is_regular_file() || ::stat(entry.path().c_str(), &st) != 0) continue;
    files[entry.path().string()] = {st.st_ino, st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec,
                                    static_cast<std::size_t>(st.st_size)};
  }
  return files;
}

// The sizes of the files that are new or rewritten in after.
std::vector<std::size_t> writtenSizes(const std::map<std::string, FileStamp>& before,
                                      const std::map<std::string, FileStamp>& after) {
  std::vector<std::size_t> sizes;
  for (const auto& [path, stamp] : after) {
    const auto it = before.find(path);
    if (it == before.end() || !(it->second == stamp)) sizes.push_back(stamp.bytes);
  }
  return sizes;
}

// A second name in to for every file below from, folders made as needed.
bool linkTree(const std::string& from, const std::string& to) {
  if (::mkdir(to.c_str(), 0777) != 0) return false;
  DIR* dir = ::opendir(from.c_str());
  if (dir == nullptr) return false;
  bool ok = true;
  while (const dirent* entry = ::readdir(dir)) {
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    const std::string source = from + "/" + name, target = to + "/" + name;
    ok = (entry->d_type == DT_DIR ? linkTree(source, target) : ::link(source.c_str(), target.c_str()) == 0) &&
         ok;
  }
  ::closedir(dir);
  return ok;
}

// Every name below folder and folder itself removed.
bool removeTree(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return false;
  bool ok = true;
  while (const dirent* entry = ::readdir(dir)) {
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    const std::string path = folder + "/" + name;
    ok = (entry->d_type == DT_DIR ? removeTree(path) : ::unlink(path.c_str()) == 0) && ok;
  }
  ::closedir(dir);
  return ::rmdir(folder.c_str()) == 0 && ok;
}

// The floor of one upgrade that wrote files of the given sizes. Milliseconds.
double upgradeFloorMs(const BigProject& project, const std::vector<std::size_t>& written) {
  const std::string tree = project.folder / "GROSS";
  const std::string backup = project.folder / "GROSS_floor";
  const auto start = std::chrono::steady_clock::now();
  if (!linkTree(tree, backup)) return -1;
  std::size_t keys = 0;
  if (suite::testing::iniParseMs({tree + "/GROSS._pr"}, &keys) < 0 || keys == 0) return -1;
  const std::string scratch = project.folder / "floor";
  std::filesystem::create_directory(scratch);
  if (suite::testing::durableSetMs(scratch, written) < 0 || !removeTree(backup)) return -1;
  return msSince(start);
}

void BM_FolderUpgrade128(benchmark::State& state) {
  BigProject project;
  NullFactory generators;
  std::vector<double> upgrades, floors;
  for (auto _ : state) {
    state.PauseTiming();
    const auto before = stamps(project.folder / "GROSS");
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    platform::profile::clearCache();
    CProjKonfig k(project.env);
    tarvos32::convert::UpgradeContext c{k, "5_22m03n03d01x01k01v05", &generators};
    if (CProjektKonverter::UpgradeProjectFolder(c) != 0 || k.GetControllerCount() != kControllers ||
        std::filesystem::exists(project.folder / "GROSS_original"))
      state.SkipWithError("upgrade failed");
    upgrades.push_back(msSince(start));
    state.PauseTiming();
    const std::vector<std::size_t> written = writtenSizes(before, stamps(project.folder / "GROSS"));
    floors.push_back(upgradeFloorMs(project, written));
    state.counters["files_written"] = static_cast<double>(written.size());
    state.ResumeTiming();
    if (floors.back() < 0) state.SkipWithError("floor failed");
  }
  state.counters["floor_ms"] = suite::testing::median(floors);
  state.counters["ratio"] = suite::testing::median(upgrades) / suite::testing::median(floors);
  state.SetItemsProcessed(state.iterations() * kControllers);
}
BENCHMARK(BM_FolderUpgrade128)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
