// Benchmarks of the recording viewer's logic. The GRF is written once into a
// temporary folder by our own writer and removed at the end.
// Goals: reading the 8 x 1 M GRF under 0.5 s, writing it as GRA under 2 s,
// both with peak memory under twice the samples' own size.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/testing/TempFolder.h"

#include "viewer/core/Grafikfilter.h"
#include "viewer/core/Kurven.h"

namespace {

constexpr int kChannels = 8;
constexpr int kSamples = 1'000'000;

// Removed with everything in it when the program ends.
const suite::testing::TempFolder& benchFolder() {
  static const suite::testing::TempFolder dir("viewer_bench");
  return dir;
}

std::string bigRecording() {
  static const std::string path = [] {
    const std::string p = benchFolder() / "big.GRF";
    viewer::TKurven set;
    set.WerteanzahlAendern(true, kSamples);
    set.SetZeitabstand(1.0);
    for (int c = 0; c < kChannels; ++c) {
      viewer::TKurve* k = set.Hinzufuegen();
      k->SetName("Kanal " + std::to_string(c));
      double* v = k->WerteDaten();
      for (int i = 0; i < kSamples; ++i) v[i] = std::sin(i * 0.001 * (c + 1)) * 100.0;
    }
    viewer::SaveRecording(set, p);
    return p;
  }();
  return path;
}

// Resident and peak resident memory in kB (Linux /proc).
long statusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::string(key).size()));
  }
  return -1;
}

void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BM_ReadGrf8x1M(benchmark::State& state) {
  const std::string path = bigRecording();
  double peakMb = 0.0;
  for (auto _ : state) {
    resetPeak();
    const long before = statusKb("VmRSS:");
    {
      viewer::TKurven set;
      viewer::LoadRecording(set, path);
      benchmark::DoNotOptimize(set.Kurve(7)->Rohwert(kSamples - 1));
      peakMb = std::max(peakMb, (statusKb("VmHWM:") - before) / 1024.0);
    }
  }
  const double samplesMb = kChannels * double{kSamples} * sizeof(double) / (1024.0 * 1024.0);
  state.counters["peak_MB"] = peakMb;
  state.counters["samples_MB"] = samplesMb;
  state.counters["peak_per_samples"] = peakMb / samplesMb;
}
BENCHMARK(BM_ReadGrf8x1M)->Unit(benchmark::kMillisecond)->Iterations(5);

// Writing the big recording as GRA (goal: under 2 s, peak memory under
// twice the samples' own size: the rows are streamed, never held whole).
void BM_WriteGra8x1M(benchmark::State& state) {
  viewer::TKurven set;
  viewer::LoadRecording(set, bigRecording());
  const std::string target = benchFolder() / "big.GRA";
  double peakMb = 0.0;
  for (auto _ : state) {
    resetPeak();
    const long before = statusKb("VmRSS:");
    viewer::SaveRecording(set, target);
    peakMb = std::max(peakMb, (statusKb("VmHWM:") - before) / 1024.0);
    state.PauseTiming();
    const auto size = std::filesystem::file_size(target);
    // 8 columns of 31 characters, the time and CR LF per row at least.
    if (size < std::uintmax_t{kSamples} * (8 * 31 + 8)) state.SkipWithError("GRA file too short");
    state.ResumeTiming();
  }
  const double samplesMb = kChannels * double{kSamples} * sizeof(double) / (1024.0 * 1024.0);
  state.counters["peak_MB"] = peakMb;
  state.counters["peak_per_samples"] = peakMb / samplesMb;
}
BENCHMARK(BM_WriteGra8x1M)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EvaluateFormula1M(benchmark::State& state) {
  viewer::TKurven set;
  set.WerteanzahlAendern(true, kSamples);
  viewer::TKurve* stored = set.Hinzufuegen();
  double* v = stored->WerteDaten();
  for (int i = 0; i < kSamples; ++i) v[i] = i % 977;
  viewer::TKurve* computed = set.Hinzufuegen();
  computed->SetFormel("IF(N>10,SIN(N*0.001)*2+VALUE(0,N)/3,0)-NMOD7");
  for (auto _ : state) {
    double sum = 0.0;
    for (int i = 0; i < kSamples; ++i) sum += computed->Rohwert(i);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_EvaluateFormula1M)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
