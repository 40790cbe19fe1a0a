// The initialisation program's readers. Goals: a project file of 128
// controllers with 8 axes each read and a controller selected in under
// 20 ms (BM_ReadInitProject); a curve file of 10 curves with 400 points each
// read in under 5 ms (BM_ReadCurveFile). Their floors, measured in the same
// run after each pass with the timer stopped: the same file read and plainly
// parsed into one table; each is printed with the ratio to it.
//
// BM_InitialisationRun: a whole run of the sample controller "Presse"
// through the link, the serial interface library and a pseudo-terminal to
// the simulator. Goals: host time from a completion to the next request's
// first byte under 1 ms at the median ("handoff_median_us"), and the run's
// time beyond its fixed waits under 300 ms ("beyond_waits_ms"). The link's
// timers (the 3000 ms wait after "ia", the waits after other final
// acknowledgements and the 100 ms idle tick before each request) run on a
// manual clock that jumps once the line is quiet; the real time the line
// stood quiet before each jump stands for such a wait and is left out of
// both figures. One run takes about a second of real time, so few
// iterations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/testing/FileBytes.h"
#include "platform/testing/Floors.h"
#include "platform/testing/TempFolder.h"
#include "platform/text/Text.h"
#include "tarvini/core/CInitProjekt.h"
#include "tarvini/core/KurvenDatei.h"
#include "tarvini/core/tests/support/InitRunRig.h"

namespace {

using platform::text::format;

constexpr int kControllers = 128;
constexpr int kAxes = 8;
constexpr int kCurves = 10;
constexpr int kPoints = 400;

using suite::testing::median;

double msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The reader's pass timed, then its floor with the timer stopped.
template <typename Pass>
void timeAgainstPlainParse(benchmark::State& state, const std::string& file, Pass pass) {
  std::vector<double> figures, floors;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    pass();
    figures.push_back(msSince(start));
    state.PauseTiming();
    floors.push_back(suite::testing::iniParseMs({file}));
    state.ResumeTiming();
  }
  const double floor = median(floors);
  state.counters["floor_ms"] = floor;
  state.counters["ratio"] = floor > 0 ? median(figures) / floor : 0;
}

std::string bigProject() {
  std::string text = format(
      "[Projekt]\r\nProjektname=Gross\r\nVersionsNr.COM-SW PC=5_22\r\nSteuerungsanzahl=%d\r\n", kControllers);
  for (int n = 1; n <= kControllers; ++n) {
    text += format("[Steuerung%d]\r\nSteuerungstyp=KVX40\r\nBestellnummer=KVX40-%04d\r\n", n, n);
    text += "SW-VersionsNr.=5_22a\r\nHauptvers=5_22\r\nDatumskennung=2006030290507\r\n";
    text += format("Adresse=%d\r\nName=Achse %d\r\nName Inhaltsverzeichnis=St%d\r\nCOM=%d\r\n", n, n, n, n);
    text += "Kommunikation=9600 n 8 1 selvar 0 115200\r\nDefDiagnose=diagnose.def\r\n";
    text += format("Achsanzahl=%d\r\nNC-Prog. Achse x=xk4.ncp 1\r\nMD Achse x=xk4.md\r\n", kAxes);
    for (int a = 1; a <= kAxes; ++a)
      text += format("NC-Prog. Achse %d=%dk4.ncp 1\r\nMD Achse %d=%dk4.md\r\n", a, a, a, a);
  }
  text +=
      "[Gleichlauf]\r\nMaxAnzahlAchsen=4\r\nVersion=1\r\nAnzahlTeilnehmer=2\r\nModus=1\r\nMasterAdresse=1\r\n"
      "Master=St1\r\nAnzahlAdresse=2\r\nAdressliste=1 "
      "2\r\nTeilnehmer1=St1\r\nTeilnehmer2=St2\r\nBaudrate=1000\r\n";
  return text;
}

void BM_ReadInitProject(benchmark::State& state) {
  suite::testing::TempFolder dir("bench-tarvini-project");
  suite::testing::writeBytes(dir / "Gross._pr", bigProject());
  timeAgainstPlainParse(state, dir / "Gross._pr", [&] {
    tarvini::CInitProjekt p;
    if (p.Open(dir / "Gross._pr", kControllers - 1) != 0 || p.GetAchsanzahl() != kAxes ||
        p.HasNcProgram(kAxes) != 1)
      state.SkipWithError("project not read");
    benchmark::DoNotOptimize(p);
  });
}
BENCHMARK(BM_ReadInitProject)->Unit(benchmark::kMillisecond);

std::string bigCurveFile() {
  std::string text = format("[Allg]\r\nKurvenanz=%d\r\n", kCurves);
  for (int k = 1; k <= kCurves; ++k) {
    text += format("[Kurve%d]\r\nyTyp=geber\r\nyUmrech=1.000000\r\nyMin=0.000000\r\nyMax=1000.000000\r\n", k);
    text += "xTyp=ms\r\nxUmrech=1.000000\r\nxMin=0.000000\r\nxMax=4000.000000\r\nEEPROM=0\r\n";
    text += format("Punktanz=%d\r\n", kPoints);
    for (int j = 1; j <= kPoints; ++j) text += format("%d=  %10.3f  %10.3f\r\n", j, j * 2.5, j * 10.0);
  }
  return text;
}

void BM_ReadCurveFile(benchmark::State& state) {
  suite::testing::TempFolder dir("bench-tarvini-curves");
  suite::testing::writeBytes(dir / "kurven.kuv", bigCurveFile());
  std::vector<KurvenDaten> curves;
  timeAgainstPlainParse(state, dir / "kurven.kuv", [&] {
    if (tarvini::ReadCurveFile(dir / "kurven.kuv", curves) != 0 || curves.size() != kCurves ||
        curves.back().points.size() != kPoints || curves.back().points.back().x != kPoints * 10.0)
      state.SkipWithError("curves not read");
    benchmark::DoNotOptimize(curves);
  });
}
BENCHMARK(BM_ReadCurveFile)->Unit(benchmark::kMillisecond);

// Each iteration is a fresh simulator and a fresh copy of the sample project.
void BM_InitialisationRun(benchmark::State& state) {
  std::vector<double> handoffs;
  double beyond = 0;
  int runs = 0;
  for (auto _ : state) {
    tarvini::testing::InitRunRig rig;
    if (!rig.RunInitialisation() || !rig.Host().boxes.empty() || rig.Telegrams().empty() ||
        rig.Telegrams().back().substr(0, 2) != "ie") {
      state.SkipWithError("the run did not end with the initialisation mode ended");
      break;
    }
    const tarvini::testing::RunTimes& t = rig.Times();
    handoffs.insert(handoffs.end(), t.completionToRequestUs.begin(), t.completionToRequestUs.end());
    beyond += t.wallMs - t.quietMs;
    ++runs;
  }
  state.counters["handoff_median_us"] = median(handoffs);
  state.counters["beyond_waits_ms"] = runs > 0 ? beyond / runs : 0.0;
  state.counters["handoffs"] = static_cast<double>(handoffs.size());
}
BENCHMARK(BM_InitialisationRun)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
