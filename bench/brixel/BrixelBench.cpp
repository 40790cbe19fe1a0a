// The firmware conversion engine. Goals: two definition files of 2,000
// records carried over with the report in under 20 ms (BM_CarryOver); a
// controller folder of 200 files with 3 axes converted (backup, copies,
// carry-over, window files rebuilt, clean-up) in under 300 ms
// (BM_UpdateFirmware); a project file of 128 controllers read in under 20 ms
// (BM_ReadProject); 50 installed version folders searched and filtered in
// under 10 ms (BM_VersionSearch). The floors, measured in the same run after
// each pass with the timer stopped: the carry-over's files (both tables and
// their texts) read and split into lines, the project file read and plainly
// parsed, and for the version search (whose reads the settings cache serves
// once it holds the files) the type folder listed with bare calls and each
// version file looked at by one stat. Each is printed with the ratio to it.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>

#include "brixel/core/CFirmwareUpdate.h"
#include "brixel/core/CProjKonfig.h"
#include "brixel/core/ConversionUi.h"
#include "brixel/core/ParamCarryOver.h"
#include "brixel/core/VersionSearch.h"
#include "platform/profile/Profile.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/Floors.h"
#include "platform/testing/TempFolder.h"
#include "platform/text/Text.h"
#include "records/CParamDefTabelle.h"

namespace {

using platform::text::format;

const std::string kFixtures = std::string(SUITE_SOURCE_DIR) + "/brixel/core/tests/data";

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The files of the folders, for a floor that reads them all.
std::vector<std::string> filesIn(const std::vector<std::string>& folders) {
  std::vector<std::string> files;
  for (const std::string& folder : folders)
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.is_regular_file()) files.push_back(entry.path().string());
  return files;
}

// The floor of the version search: the type folder's entries by bare calls,
// each one's version file looked at by one stat. Milliseconds.
double listAndStatMs(const std::string& typeFolder) {
  const auto start = Clock::now();
  DIR* dir = ::opendir(typeFolder.c_str());
  if (dir == nullptr) return -1;
  std::size_t found = 0;
  while (const dirent* e = ::readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    struct stat st {};
    if (::stat((typeFolder + "/" + e->d_name + "/version.txt").c_str(), &st) == 0) ++found;
  }
  ::closedir(dir);
  benchmark::DoNotOptimize(found);
  return msSince(start);
}

void setFloorCounters(benchmark::State& state, const std::vector<double>& figures,
                      const std::vector<double>& floors) {
  const double floor = suite::testing::median(floors);
  state.counters["floor_ms"] = floor;
  state.counters["ratio"] = floor > 0 ? suite::testing::median(figures) / floor : 0;
}

class QuietUi : public brixel::ConversionUi {
 public:
  int show(const project::model::Message&) override { return project::model::kAnswerNo; }
  std::string text(int id) override { return platform::text::format("<%d>", id); }
  void SetWaitCursor(bool) override {}
};

// count records; every tenth value lies above the upper limit of `upper`.
void writeTable(const std::string& path, int count, const char* upper) {
  CParamDefTabelle t;
  for (int n = 1; n <= count; ++n) {
    t.Add(nullptr, n, nullptr);
    ParamDefEintrag* r = t.Find(n);
    std::snprintf(r->text, sizeof r->text, "Parameter %d", n);
    std::strcpy(r->minText, "0");
    std::strcpy(r->maxText, upper);
    r->decimals = '2';
    std::snprintf(r->value, sizeof r->value, "%d.25", n % 10 == 0 ? 900 : n % 100);
  }
  if (t.Save(path) != 0 || t.ExportTextFile(path, "e_") != 0) std::abort();
}

void BM_CarryOver(benchmark::State& state) {
  suite::testing::TempFolder dir("bench-carry");
  const std::string oldPath = dir / "old/a.md";
  const std::string newPath = dir / "new/a.md";
  suite::testing::writeBytes(oldPath, "");
  suite::testing::writeBytes(newPath, "");
  writeTable(oldPath, 2000, "1000");
  writeTable(newPath, 2000, "500");
  QuietUi ui;
  const auto previous = project::model::setMessageSink(&ui);
  const std::vector<std::string> files = filesIn({dir / "old", dir / "new"});
  std::vector<double> figures, floors;
  for (auto _ : state) {
    const auto start = Clock::now();
    brixel::ReportList report;
    if (brixel::CarryOverValues(oldPath, newPath, "e_", report) != 0 || report.size() != 202)
      state.SkipWithError("carry-over failed");
    benchmark::DoNotOptimize(report);
    figures.push_back(msSince(start));
    state.PauseTiming();
    floors.push_back(suite::testing::lineSplitMs(files));
    state.ResumeTiming();
  }
  project::model::setMessageSink(previous);
  setFloorCounters(state, figures, floors);
}
BENCHMARK(BM_CarryOver)->Unit(benchmark::kMillisecond);

// The fixture project with its controller "Presse" grown to 3 axes and 200 files.
void growController(const std::string& prog, const std::string& project) {
  for (const char* ver : {"KVX40/ver5_22/", "KVX40/ver5_30/"})
    for (const char* f : {"1k4.md", "e_1k4.txm", "1k4.fhr", "e_1k4.txf"}) {
      std::string to = f;
      to.replace(to.find("1k4"), 3, "2k4");
      suite::testing::writeBytes(prog + ver + to, suite::testing::readBytes(prog + ver + f));
    }
  const std::string presse = project + "Presse/";
  for (const char* f : {"1k4.md", "e_1k4.txm", "1k4.fhr", "e_1k4.txf", "1k4.ncp"}) {
    std::string to = f;
    to.replace(to.find("1k4"), 3, "2k4");
    suite::testing::writeBytes(presse + to, suite::testing::readBytes(presse + f));
  }
  for (int i = 0; i < 176; ++i)
    suite::testing::writeBytes(presse + format("prog%03d.ncp", i), format("N10 G01 X%d\r\n", i));
  const std::string pr = project + "Demo._pr";
  platform::profile::writeString(pr, "Steuerung2", "Achsanzahl", "2");
  platform::profile::writeString(pr, "Steuerung2", "NC-Prog. Achse 2", "2k4.ncp 1");
  platform::profile::writeString(pr, "Steuerung2", "MD Achse 2", "2k4.md");
}

void BM_UpdateFirmware(benchmark::State& state) {
  suite::testing::TempFolder dir("bench-update");
  suite::testing::copyTree(kFixtures + "/prog", dir / "prog");
  suite::testing::copyTree(kFixtures + "/project", dir / "project");
  growController(dir / "prog/", dir / "project/");
  QuietUi ui;
  brixel::CProjKonfig konfig;
  konfig.SetProjectFile(dir / "project/Demo._pr");
  if (konfig.Read() != 0 || !konfig.SelectController(1)) std::abort();
  bool newer = true;
  for (auto _ : state) {
    brixel::CFirmwareUpdate update(konfig, dir / "prog/", "e_", ui);
    if (update.UpdateFirmware(newer ? "5_30" : "5_22") != 0) state.SkipWithError("conversion failed");
    if (konfig.GetHauptversion() != (newer ? "5_30" : "5_22")) state.SkipWithError("version not written");
    newer = !newer;
  }
}
BENCHMARK(BM_UpdateFirmware)->Unit(benchmark::kMillisecond);

void BM_ReadProject(benchmark::State& state) {
  suite::testing::TempFolder dir("bench-project");
  std::string text =
      "[Projekt]\r\nProjektname=Gross\r\nVersionsNr.COM-SW PC=5_22\r\nSteuerungsanzahl=128\r\n";
  for (int n = 1; n <= 128; ++n) {
    text += format("[Steuerung%d]\r\nSteuerungstyp=KVX40\r\nBestellnummer=KVX40-%04d\r\n", n, n);
    text += "SW-VersionsNr.=5_22a\r\nHauptvers=5_22\r\nDatumskennung=2006030290507\r\n";
    text += format("Adresse=%d\r\nName=Achse %d\r\nName Inhaltsverzeichnis=St%d\r\nCOM=1\r\n", n, n, n);
    text += "Kommunikation=9600 n 8 1 selvar 0 115200\r\nDefDiagnose=diagnose.def\r\nAchsanzahl=2\r\n";
    text += "NC-Prog. Achse x=xk4.ncp 1\r\nNC-Prog. Achse 1=1k4.ncp 1\r\nNC-Prog. Achse 2=2k4.ncp 0\r\n";
    text += "MD Achse x=xk4.md\r\nMD Achse 1=1k4.md\r\nMD Achse 2=2k4.md\r\n";
    text += "AnzahlCANBaudrate=2\r\nCANBaudrate1=125K\r\nCANBaudrate2=500K\r\nFirmwaremenu=1\r\n";
  }
  suite::testing::writeBytes(dir / "Gross._pr", text);
  const std::vector<std::string> projectFile{dir / "Gross._pr"};
  std::vector<double> figures, floors;
  for (auto _ : state) {
    const auto start = Clock::now();
    brixel::CProjKonfig k;
    k.SetProjectFile(dir / "Gross._pr");
    if (k.Read() != 0 || k.GetControllerCount() != 128) state.SkipWithError("project not read");
    benchmark::DoNotOptimize(k);
    figures.push_back(msSince(start));
    state.PauseTiming();
    floors.push_back(suite::testing::iniParseMs(projectFile));
    state.ResumeTiming();
  }
  setFloorCounters(state, figures, floors);
}
BENCHMARK(BM_ReadProject)->Unit(benchmark::kMillisecond);

void BM_VersionSearch(benchmark::State& state) {
  suite::testing::TempFolder dir("bench-versions");
  for (int i = 0; i < 50; ++i)
    suite::testing::writeBytes(
        dir / format("KVX40/ver5.%d/version.txt", i),
        format("[Version]\r\nVers=5.%da\r\nHauptVers=5.%d\r\nPC=%d\r\nFirmware=1\r\n", i, i, 5 + i % 5));
  std::vector<double> figures, floors;
  for (auto _ : state) {
    const auto start = Clock::now();
    std::vector<std::string> versions;
    if (brixel::BuildVersionList(dir.path(), "KVX40", versions) != 0 ||
        brixel::FilterNewerVersions("5.9", versions) != 0 || versions.size() != 40 ||
        versions.front() != "5.49")
      state.SkipWithError("versions not found");
    benchmark::DoNotOptimize(versions);
    figures.push_back(msSince(start));
    state.PauseTiming();
    floors.push_back(listAndStatMs(dir / "KVX40"));
    state.ResumeTiming();
  }
  setFloorCounters(state, figures, floors);
}
BENCHMARK(BM_VersionSearch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
