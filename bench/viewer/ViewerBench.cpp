// Benchmarks of the recording viewer's logic, each against a floor measured
// in the same run. The recordings are written once into a temporary folder
// by our own writer and removed at the end.
//   BM_ReadGrf8x1M: the 8 x 1 M GRF loaded into a fresh recording. Goals:
//     under twice the floor (the file read from the page cache and decoded
//     into arrays already in memory), processor time under 1.5 x wall time,
//     peak memory under twice the samples' own size.
//   BM_WriteGra8x1M: the recording written as GRA. Goals: under 2 s and
//     under 1.5 x the floor (the same text formatted into a reused buffer,
//     written to a file of its own and synced), peak memory under twice the
//     samples' own size.
//   BM_ConvertGraToGrf8x1M: the GRA read and written as GRF, as kurvconv
//     does. Goal: peak memory under twice the samples' own size.
//   BM_EvaluateFormula1M: a formula over 1,000,000 samples. Goal: under 0.2 s.
// Peak memory is measured in a child process per job, so this process's
// own figures are never reset.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <string>

#include "bench/viewer/RecordingBenchSupport.h"
#include "platform/testing/TempFolder.h"

namespace {

using namespace viewer::bench;

// Removed with everything in it when the program ends.
const suite::testing::TempFolder& benchFolder() {
  static const suite::testing::TempFolder dir("viewer_bench");
  return dir;
}

const std::string& bigRecording() {
  static const std::string path = [] {
    const std::string p = benchFolder() / "big.GRF";
    writeBigRecording(p);
    return p;
  }();
  return path;
}

const std::string& bigText() {
  static const std::string path = [] {
    const std::string p = benchFolder() / "big_text.GRA";
    viewer::TKurven set;
    viewer::LoadRecording(set, bigRecording());
    viewer::SaveRecording(set, p);
    return p;
  }();
  return path;
}

void loadInto(viewer::TKurven& set, const std::string& path, benchmark::State& state) {
  viewer::LoadRecording(set, path);
  if (set.Anzahl() != kChannels || set.Werteanzahl() != kSamples) state.SkipWithError("recording not read");
}

void BM_ReadGrf8x1M(benchmark::State& state) {
  const std::string& path = bigRecording();
  ReadFloor floor(path);
  std::vector<double> loads, floors;
  double cpuMs = 0.0, wallMs = 0.0;
  long faults = 0;
  for (auto _ : state) {
    floors.push_back(floor.runMs());
    auto set = std::make_unique<viewer::TKurven>();
    const double cpu0 = processCpuMs();
    const long faults0 = minorFaults();
    const auto start = std::chrono::steady_clock::now();
    loadInto(*set, path, state);
    const double ms = msSince(start);
    cpuMs += processCpuMs() - cpu0;
    faults += minorFaults() - faults0;
    wallMs += ms;
    loads.push_back(ms);
    state.SetIterationTime(ms / 1000.0);
    if (set->Kurve(kChannels - 1)->Rohwert(kSamples - 1) != floor.last())
      state.SkipWithError("values differ");
  }
  const double peakMb = peakMbOf([&] {
    viewer::TKurven set;
    viewer::LoadRecording(set, path);
  });
  state.counters["load_ms"] = median(loads);
  state.counters["floor_ms"] = median(floors);
  state.counters["load_per_floor"] = median(loads) / median(floors);
  state.counters["cpu_per_wall"] = cpuMs / wallMs;
  state.counters["faults_per_load"] = static_cast<double>(faults) / static_cast<double>(loads.size());
  state.counters["peak_MB"] = peakMb;
  state.counters["peak_per_samples"] = peakMb / samplesMb();
}
BENCHMARK(BM_ReadGrf8x1M)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

// The GRA's value rows formatted as the writer formats them, into a buffer
// that is reused, written in pieces to a file and synced: the same bytes on
// disk, without anything that makes the writer's file safe to replace.
double writeFloorMs(viewer::TKurven& set, const std::string& path) {
  // A new file, as the writer's is: truncating the old one would cost more.
  ::unlink(path.c_str());
  const auto start = std::chrono::steady_clock::now();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return -1.0;
  bool written = true;
  const auto flush = [&](std::string& piece) {
    written = written && ::write(fd, piece.data(), piece.size()) == static_cast<ssize_t>(piece.size());
    piece.clear();
  };
  std::string chunk;
  chunk.reserve(1 << 17);
  char buf[64];
  for (int i = 0; i < kSamples; ++i) {
    auto r = std::to_chars(buf, buf + sizeof buf, i * set.Zeitabstand(), std::chars_format::fixed, 1);
    chunk.append(buf, r.ptr);
    for (int c = 0; c < kChannels; ++c) {
      r = std::to_chars(buf, buf + sizeof buf, set.Kurve(c)->Rohwert(i), std::chars_format::fixed, 6);
      chunk.append(static_cast<std::size_t>(std::max<std::ptrdiff_t>(31 - (r.ptr - buf), 0)), ' ');
      chunk.append(buf, r.ptr);
    }
    chunk += "\r\n";
    if (chunk.size() >= (1 << 16)) flush(chunk);
  }
  flush(chunk);
  written = ::fsync(fd) == 0 && written;
  ::close(fd);
  return written ? msSince(start) : -1.0;
}

void BM_WriteGra8x1M(benchmark::State& state) {
  viewer::TKurven set;
  viewer::LoadRecording(set, bigRecording());
  const std::string target = benchFolder() / "big.GRA";
  std::vector<double> writes, floors;
  for (auto _ : state) {
    floors.push_back(writeFloorMs(set, benchFolder() / "floor.GRA"));
    const auto start = std::chrono::steady_clock::now();
    viewer::SaveRecording(set, target);
    const double ms = msSince(start);
    writes.push_back(ms);
    state.SetIterationTime(ms / 1000.0);
    // 8 columns of 31 characters, the time and CR LF per row at least.
    if (std::filesystem::file_size(target) < std::uintmax_t{kSamples} * (8 * 31 + 8))
      state.SkipWithError("GRA file too short");
  }
  const double peakMb = peakMbOf([&] { viewer::SaveRecording(set, target); });
  state.counters["write_ms"] = median(writes);
  state.counters["floor_ms"] = median(floors);
  state.counters["write_per_floor"] = median(writes) / median(floors);
  state.counters["peak_MB"] = peakMb;
  state.counters["peak_per_samples"] = peakMb / samplesMb();
}
BENCHMARK(BM_WriteGra8x1M)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ConvertGraToGrf8x1M(benchmark::State& state) {
  const std::string& source = bigText();
  const std::string target = benchFolder() / "converted.GRF";
  const auto convert = [&] {
    viewer::TKurven set;
    viewer::LoadRecording(set, source);
    viewer::SaveRecording(set, target);
  };
  for (auto _ : state) convert();
  const double peakMb = peakMbOf(convert);
  state.counters["peak_MB"] = peakMb;
  state.counters["peak_per_samples"] = peakMb / samplesMb();
  viewer::TKurven back;
  viewer::LoadRecording(back, target);
  if (back.Anzahl() != kChannels || back.Werteanzahl() != kSamples)
    state.SkipWithError("conversion lost data");
}
BENCHMARK(BM_ConvertGraToGrf8x1M)->Unit(benchmark::kMillisecond)->Iterations(1);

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
