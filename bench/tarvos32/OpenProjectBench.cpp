// Opening a project of 128 controllers: reading the project file into the
// configuration and walking every controller record. Goal: under 50 ms.
// The floor, measured in the same run: the project file read and split once
// by a plain parse into its sections and keys (one hash table, no checks);
// printed with the ratio to it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/Floors.h"
#include "platform/testing/TempFolder.h"
#include "project/model/ProjKonfig.h"

namespace {

using namespace project::model;

// Record i of the fixture. Folder names stay unique from C1 to C128, but addresses wrap after 126:
// i = 125 gives 126, while i = 126 gives 1 again.
SteuerungsDaten controller(int i) {
  SteuerungsDaten c;
  c.steuerungstyp = i % 2 ? "KVX40-2" : "KVX40";
  c.bestellnummer = "KVX40-0200";
  c.swVersion = "5_22a";
  c.hauptvers = "5_22";
  c.datumskennung = "2006030290507";
  c.adresse = std::to_string(i % 126 + 1);
  c.name = "Achse " + std::to_string(i + 1);
  c.ordnername = "C" + std::to_string(i + 1);
  c.comPort = "1";
  c.verbindung = Verbindung{1, "9600", "n", "8", "1", "selvar", "0", "115200", "", ""};
  c.defDiagnose = "diagnose.def";
  c.achsanzahl = "8";
  // Runs to 8 inclusive, so nine axis records go with an achsanzahl of "8"; the timed walk counts
  // the same way.
  for (int a = 0; a <= 8; ++a)
    c.achsen.push_back(AchsDaten{std::to_string(a) + "k4.ncp", a % 2, std::to_string(a) + "k4.md"});
  c.canBaudraten = {"125K", "250K", "500K", "1M"};
  c.aktuelleCanBaudrate = 3;
  c.firmwaremenu = 1;
  return c;
}

class Project {
 public:
  // The configuration that writes the file ends with this constructor, so the benchmark shares
  // only the file and env with it.
  Project() {
    env = SimpleProjectEnvironment(folder / "Gross._pr", folder.path());
    CProjKonfig k(env);
    k.SetProjectName("Gross");
    k.SetVersionNumber("5_22m03n03d01x01k01v05");
    for (int i = 0; i < 128; ++i) k.AppendController(controller(i));
    if (k.WriteProjectFile() != 0) std::abort();
  }
  // Must be ready before the constructor body, which builds env from its path.
  suite::testing::TempFolder folder{"bench-project"};
  SimpleProjectEnvironment env;
};

void BM_OpenProject128(benchmark::State& state) {
  Project project;
  const std::vector<std::string> projectFile{project.folder / "Gross._pr"};
  std::vector<double> opens, floors;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    // A fresh object each round, so no round finds records of the one before. It is destroyed
    // after timing resumes: the library's time includes that, opens does not.
    CProjKonfig k(project.env);
    if (k.ReadProjectFile() != 0) state.SkipWithError("project not read");
    std::size_t sum = 0;
    for (int i = 0; i < k.GetControllerCount(); ++i) {
      k.SelectController(i);
      std::string name;
      // The + 2 keeps results down to -2 from wrapping to a huge value in the unsigned cast.
      for (int a = 0; a <= k.GetAchsanzahl(); ++a) sum += static_cast<std::size_t>(k.GetAchse(a, name) + 2);
      sum += k.GetVerbindung().libraryFile.size() + static_cast<std::size_t>(k.GetCANBaudrateAnzahl());
    }
    // Without a use of sum the compiler could drop parts of the walk.
    benchmark::DoNotOptimize(sum);
    opens.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    state.PauseTiming();
    std::size_t keys = 0;
    floors.push_back(suite::testing::iniParseMs(projectFile, &keys));
    state.ResumeTiming();
    if (floors.back() < 0 || keys == 0) state.SkipWithError("floor not read");
  }
  // Medians keep a single slow round from shifting the figures; the ratio is taken between the two
  // medians, not per round.
  state.counters["floor_ms"] = suite::testing::median(floors);
  state.counters["ratio"] = suite::testing::median(opens) / suite::testing::median(floors);
}
BENCHMARK(BM_OpenProject128)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
