// Adding a controller with presets to a project of 127 controllers (folder
// fill from the firmware version folder, about 50 files, and an atomic
// rewrite of the project file): goal under 15 ms. Removing it again (record,
// project file, folder): goal under 10 ms. Each prints the syncs it makes
// (the new folder's files written out and its folders synced as one batch,
// then the project file's data) and the floor measured in the same run: one
// durable replace of a 4 KB file in the project folder (written, synced,
// renamed), what a single sync of this disk costs, with the ratio to it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/fs/Fs.h"
#include "platform/fs/Syncs.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/Floors.h"
#include "platform/testing/TempFolder.h"
#include "project/model/ProjKonfig.h"
#include "project/model/SteuerungsDefinition.h"

namespace {

using namespace shell::model;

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

// Syncs, floor and ratio of the timed steps, each step timed on its own.
class DiskFigures {
 public:
  explicit DiskFigures(std::string folder) : folder_(std::move(folder)) {}
  void start() {
    syncsBefore_ = platform::fs::syncsMade();
    start_ = std::chrono::steady_clock::now();
  }
  void stop() {
    steps_.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count());
    syncs_ += platform::fs::syncsMade() - syncsBefore_;
    floors_.push_back(suite::testing::durableReplaceMs(folder_, 4096));
  }
  void report(benchmark::State& state) const {
    if (steps_.empty()) return;
    state.counters["syncs"] = static_cast<double>(syncs_) / static_cast<double>(steps_.size());
    state.counters["floor_ms"] = suite::testing::median(floors_);
    state.counters["ratio"] = suite::testing::median(steps_) / suite::testing::median(floors_);
  }

 private:
  std::string folder_;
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
  DiskFigures figures(project.folder / "proj");
  for (auto _ : state) {
    figures.start();
    if (k.SetupController(126, kPresets) != 0 || k.GetControllerCount() != 128)
      state.SkipWithError("controller not added");
    state.PauseTiming();
    figures.stop();
    if (k.RemoveController(127) != 0) state.SkipWithError("controller not removed");
    state.ResumeTiming();
  }
  figures.report(state);
  platform::fs::finishBackgroundRemovals();  // before the project's folder goes
}
BENCHMARK(BM_AddController)->Unit(benchmark::kMillisecond);

void BM_RemoveController(benchmark::State& state) {
  Project project;
  CProjKonfig k(project.env);
  if (k.ReadProjectFile() != 0) state.SkipWithError("project not read");
  k.SetControllerServices(project.catalogue.get(), nullptr, nullptr);
  DiskFigures figures(project.folder / "proj");
  for (auto _ : state) {
    state.PauseTiming();
    if (k.SetupController(126, kPresets) != 0) state.SkipWithError("controller not added");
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
