// The initialisation program's readers. Goals: a project file of 128
// controllers with 8 axes each read and a controller selected in under
// 20 ms (BM_ReadInitProject); a curve file of 10 curves with 400 points each
// read in under 5 ms (BM_ReadCurveFile).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "platform/text/Text.h"
#include "tarvini/core/CInitProjekt.h"
#include "tarvini/core/KurvenDatei.h"

namespace {

using platform::text::format;

constexpr int kControllers = 128;
constexpr int kAxes = 8;
constexpr int kCurves = 10;
constexpr int kPoints = 400;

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
  for (auto _ : state) {
    tarvini::CInitProjekt p;
    if (p.Open(dir / "Gross._pr", kControllers - 1) != 0 || p.GetAchsanzahl() != kAxes ||
        p.HasNcProgram(kAxes) != 1)
      state.SkipWithError("project not read");
    benchmark::DoNotOptimize(p);
  }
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
  for (auto _ : state) {
    if (tarvini::ReadCurveFile(dir / "kurven.kuv", curves) != 0 || curves.size() != kCurves ||
        curves.back().points.size() != kPoints || curves.back().points.back().x != kPoints * 10.0)
      state.SkipWithError("curves not read");
    benchmark::DoNotOptimize(curves);
  }
}
BENCHMARK(BM_ReadCurveFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
