// Adding a controller with presets to a project of 127 controllers (folder
// fill from the firmware version folder, about 50 files, and an atomic
// rewrite of the project file): goal under 15 ms, or under 1.5 x its floor
// where the floor itself is above 10 ms. The floor, measured in the same
// run, is the same durable work done with bare system calls: the version
// folder's files copied into a new folder, their writeback started together
// and waited for, the new folder and the project folder synced, and the
// project file replaced durably (written, synced, renamed, folder synced).
// Removing it again (record, project file, folder): goal under 10 ms. Its
// floor, measured in the same run, is the same durable removal with bare
// system calls: every entry of the folder looked at, a marker made beside it
// and the project folder synced, the project file replaced durably, the
// folder renamed aside and the marker removed (the folder's files are freed
// afterwards, as the real removal frees them on a worker). Each prints the
// syncs it makes and the ratio to its floor.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/fs/Fs.h"
#include "platform/fs/Syncs.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/Floors.h"
#include "platform/testing/TempFolder.h"
#include "project/model/ProjKonfig.h"
#include "project/model/SteuerungsDefinition.h"

namespace {

using namespace project::model;

// A copy of the program data and a project of 127 controllers, each with its folder.
class Project {
 public:
  Project() {
    suite::testing::copyTree(std::string(SUITE_SOURCE_DIR) + "/progdata", folder / "prog");
    env = SimpleProjectEnvironment(folder / "proj/Gross._pr", folder / "prog");
    catalogue = std::make_unique<CSteuerungsDefinition>(folder / "prog", "d_");
    CProjKonfig k(env);
    SimpleProjectEnvironment demo(std::string(SUITE_SOURCE_DIR) + "/progdata/Beispiele/Demo/Demo._pr",
                                  folder / "prog");
    CProjKonfig sample(demo);
    if (sample.ReadProjectFile() != 0) std::abort();
    k.SetProjectName("Gross");
    k.SetVersionNumber(sample.GetVersionNumber());
    for (int i = 0; i < 127; ++i) {
      SteuerungsDaten c = *sample.GetController(0);
      // Appended, not "C" + number: GCC 12 at -O3 warns falsely (-Wrestrict) there.
      c.ordnername = std::to_string(i + 1);
      c.ordnername.insert(0, 1, 'C');
      k.AppendController(c);
      suite::testing::writeBytes(folder / ("proj/" + c.ordnername + "/version.txt"), "[Version]\r\nPC=8\r\n");
    }
    if (k.WriteProjectFile() != 0) std::abort();
  }
  suite::testing::TempFolder folder{"bench-controllers"};
  SimpleProjectEnvironment env;
  std::unique_ptr<CSteuerungsDefinition> catalogue;
};

const NeuProjektVorgabe kPresets{1, "KVX40", "5_22", "NEU", "ID-1"};

void syncFolder(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) ::fsync(fd), ::close(fd);
}

// bytes replace the file target durably: written beside it, synced,
// renamed over it, its folder synced. False on a failure.
bool replaceDurably(const std::string& target, const std::string& folder, const std::string& bytes) {
  const std::string temp = target + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return false;
  ::fsync(fd);
  ::close(fd);
  ::rename(temp.c_str(), target.c_str());
  syncFolder(folder);
  return true;
}

// The durable work of adding a controller with bare system calls: the
// files of `from` copied into a new folder of `parent`, written out as one
// batch, both folders synced, and a file of `project`'s bytes replaced
// durably beside it (the project itself stays as it is). Milliseconds.
double addFloorMs(const std::string& from, const std::string& parent, const std::string& project) {
  static int run = 0;
  const std::string folder = parent + "/floor" + std::to_string(run++);
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : std::filesystem::directory_iterator(from)) {
    if (entry.is_regular_file())
      files.emplace_back(entry.path().filename().string(), suite::testing::readBytes(entry.path().string()));
  }
  const std::string projectBytes = suite::testing::readBytes(project);
  const auto start = std::chrono::steady_clock::now();
  ::mkdir(folder.c_str(), 0777);
  std::vector<int> fds;
  for (const auto& [name, bytes] : files) {
    const int fd = ::open((folder + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return -1;
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    fds.push_back(fd);
  }
  for (const int fd : fds) {
    ::sync_file_range(fd, 0, 0,
                      SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
    ::close(fd);
  }
  syncFolder(folder);
  if (!replaceDurably(parent + "/floor._pr", parent, projectBytes)) return -1;
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::filesystem::remove_all(folder);
  return ms;
}

// A folder of second names of the files of `from`, for the removal's floor
// to look at and put aside as the removal does with `from`.
std::string linkedCopy(const std::string& from, const std::string& parent) {
  const std::string folder = parent + "/rfloor";
  std::filesystem::create_directory(folder);
  for (const auto& entry : std::filesystem::directory_iterator(from))
    std::filesystem::create_hard_link(entry.path(), folder + "/" + entry.path().filename().string());
  return folder;
}

// The durable work of removing a controller with bare system calls: every
// entry of folder looked at, a marker beside it made and their folder
// synced, a file of `project`'s bytes replaced durably beside it, folder
// renamed aside and the marker removed. Milliseconds; folder is gone after.
double removeFloorMs(const std::string& folder, const std::string& parent, const std::string& project) {
  const std::string projectBytes = suite::testing::readBytes(project);
  const std::string marker = parent + "/.rfloor.removal";
  const std::string aside = parent + "/.rfloor.gone";
  const auto start = std::chrono::steady_clock::now();
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return -1;
  struct stat st {};
  while (const dirent* entry = ::readdir(dir))
    ::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW);
  ::closedir(dir);
  const int fd = ::open(marker.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0 || ::write(fd, "NEU", 3) != 3) return -1;
  ::close(fd);
  syncFolder(parent);
  if (!replaceDurably(parent + "/rfloor._pr", parent, projectBytes)) return -1;
  ::rename(folder.c_str(), aside.c_str());
  ::unlink(marker.c_str());
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::filesystem::remove_all(aside);
  return ms;
}

// Syncs, floor and ratio of the timed steps, each step timed on its own.
class DiskFigures {
 public:
  using Floor = std::function<double()>;
  DiskFigures(std::string folder, Floor floor = nullptr)
      : folder_(std::move(folder)), floor_(std::move(floor)) {}
  void start() {
    syncsBefore_ = platform::fs::syncsMade();
    start_ = std::chrono::steady_clock::now();
  }
  void stop() {
    steps_.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count());
    syncs_ += platform::fs::syncsMade() - syncsBefore_;
    floors_.push_back(floor_ ? floor_() : suite::testing::durableReplaceMs(folder_, 4096));
  }
  void report(benchmark::State& state) const {
    if (steps_.empty()) return;
    state.counters["syncs"] = static_cast<double>(syncs_) / static_cast<double>(steps_.size());
    state.counters["floor_ms"] = suite::testing::median(floors_);
    state.counters["ratio"] = suite::testing::median(steps_) / suite::testing::median(floors_);
  }

 private:
  std::string folder_;
  Floor floor_;
  std::uint64_t syncsBefore_ = 0;
  std::uint64_t syncs_ = 0;
  std::chrono::steady_clock::time_point start_;
  std::vector<double> steps_, floors_;
};

void BM_AddController(benchmark::State& state) {
  Project project;
  CProjKonfig k(project.env);
  if (k.ReadProjectFile() != 0) state.SkipWithError("project not read");
  k.SetControllerServices(project.catalogue.get(), nullptr, nullptr);
  const std::string versionFolder = project.folder / "prog/KVX40/ver5_22";
  DiskFigures figures(project.folder / "proj", [&] {
    return addFloorMs(versionFolder, project.folder / "proj", project.folder / "proj/Gross._pr");
  });
  for (auto _ : state) {
    figures.start();
    if (k.SetupController(126, kPresets) != 0 || k.GetControllerCount() != 128)
      state.SkipWithError("controller not added");
    state.PauseTiming();
    figures.stop();
    if (k.RemoveController(127) != 0) state.SkipWithError("controller not removed");
    // The removed folder's files are freed before the next add, not during it.
    platform::fs::finishBackgroundRemovals();
    state.ResumeTiming();
  }
  figures.report(state);
}
BENCHMARK(BM_AddController)->Unit(benchmark::kMillisecond);

void BM_RemoveController(benchmark::State& state) {
  Project project;
  CProjKonfig k(project.env);
  if (k.ReadProjectFile() != 0) state.SkipWithError("project not read");
  k.SetControllerServices(project.catalogue.get(), nullptr, nullptr);
  const std::string proj = project.folder / "proj";
  std::string floorFolder;
  DiskFigures figures(proj, [&] {
    platform::fs::finishBackgroundRemovals();  // the real removal's worker, not timed by either
    return removeFloorMs(floorFolder, proj, proj + "/Gross._pr");
  });
  for (auto _ : state) {
    state.PauseTiming();
    if (k.SetupController(126, kPresets) != 0) state.SkipWithError("controller not added");
    floorFolder = linkedCopy(proj + "/NEU", proj);
    figures.start();
    state.ResumeTiming();
    if (k.RemoveController(127) != 0 || platform::fs::exists(project.folder / "proj/NEU"))
      state.SkipWithError("controller not removed");
    state.PauseTiming();
    figures.stop();
    state.ResumeTiming();
  }
  figures.report(state);
  platform::fs::finishBackgroundRemovals();  // before the project's folder goes
}
BENCHMARK(BM_RemoveController)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
