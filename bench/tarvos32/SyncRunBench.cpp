// Preparing the synchronous-run dialog over a project of 128 controllers,
// each declaring the synchronous run in its firmware's "version.txt" (every
// controller's declaration is read and checked): goal under 20 ms. The
// floor, measured in the same run: every controller's "version.txt" read and
// split once by a plain parse into its sections and keys (one hash table a
// file, no checks); printed with the ratio to it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/profile/Profile.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/Floors.h"
#include "platform/testing/TempFolder.h"
#include "project/model/GleichlaufDlg.h"
#include "project/model/ProjKonfig.h"

namespace {

using namespace project::model;

constexpr int kControllers = 128;

class Project {
 public:
  Project() {
    env = SimpleProjectEnvironment(folder / "proj/Gross._pr", std::string(SUITE_SOURCE_DIR) + "/progdata");
    SimpleProjectEnvironment demo(std::string(SUITE_SOURCE_DIR) + "/progdata/Beispiele/Demo/Demo._pr",
                                  std::string(SUITE_SOURCE_DIR) + "/progdata");
    CProjKonfig sample(demo);
    if (sample.ReadProjectFile() != 0) std::abort();
    CProjKonfig k(env);
    k.SetProjectName("Gross");
    k.SetVersionNumber(sample.GetVersionNumber());
    for (int i = 0; i < kControllers; ++i) {
      SteuerungsDaten c = *sample.GetController(0);
      c.ordnername = std::to_string(i + 1);
      c.ordnername.insert(0, 1, 'C');
      k.AppendController(c);
      versionFiles.push_back(folder / ("proj/" + c.ordnername + "/version.txt"));
      suite::testing::writeBytes(versionFiles.back(),
                                 "[Version]\r\nHauptVers=5_22\r\n[Gleichlauf]\r\nAktiv=1\r\nVersion=2\r\n"
                                 "MaxAnzahlAchsen=4\r\n");
    }
    if (k.WriteProjectFile() != 0) std::abort();
    konfig = std::make_unique<CProjKonfig>(env);
    if (konfig->ReadProjectFile() != 0) std::abort();
  }
  suite::testing::TempFolder folder{"bench-syncrun"};
  SimpleProjectEnvironment env;
  std::unique_ptr<CProjKonfig> konfig;
  std::vector<std::string> versionFiles;
};

void BM_PrepareSyncRun(benchmark::State& state) {
  Project project;
  std::vector<double> prepares, floors;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    CGleichlaufDlg dialog(*project.konfig);
    // The group takes the first controllers that fit its four slots.
    if (dialog.Prepare() != 1 || dialog.GetParticipants().size() < 2)
      state.SkipWithError("wrong participants");
    prepares.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    state.PauseTiming();
    std::size_t keys = 0;
    floors.push_back(suite::testing::iniParseMs(project.versionFiles, &keys));
    state.ResumeTiming();
    if (floors.back() < 0 || keys != 4 * kControllers) state.SkipWithError("floor not read");
  }
  state.counters["floor_ms"] = suite::testing::median(floors);
  state.counters["ratio"] = suite::testing::median(prepares) / suite::testing::median(floors);
}
BENCHMARK(BM_PrepareSyncRun)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
