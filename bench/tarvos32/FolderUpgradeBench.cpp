// The folder upgrade of a project of 128 controllers with 20 files each, with
// a generator that builds nothing: backup of the whole tree, templates into
// every controller folder, definition tables loaded, records completed, the
// backup removed. Goal: under 1 s.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/profile/Profile.h"
#include "platform/testing/FileBytes.h"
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

void BM_FolderUpgrade128(benchmark::State& state) {
  BigProject project;
  NullFactory generators;
  for (auto _ : state) {
    platform::profile::clearCache();
    CProjKonfig k(project.env);
    tarvos32::convert::UpgradeContext c{k, "5_22m03n03d01x01k01v05", &generators};
    if (CProjektKonverter::UpgradeProjectFolder(c) != 0 || k.GetControllerCount() != kControllers ||
        std::filesystem::exists(project.folder / "GROSS_original"))
      state.SkipWithError("upgrade failed");
  }
  state.SetItemsProcessed(state.iterations() * kControllers);
}
BENCHMARK(BM_FolderUpgrade128)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
