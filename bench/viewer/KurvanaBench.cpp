// The viewer program: from OpenRecording of an 8 x 1,000,000 GRF to the
// first painted frame of its window (goal: under 300 ms), on the offscreen
// platform, with a temporary configuration folder. Beside it, measured in
// the same run: the floor of reading the file (RecordingBenchSupport.h) and
// the ratio to it; the memory the open window takes at its peak (each
// window is freed before the next opens, and the process's peak is never
// reset): goal at most 1.25 x the samples' own size (peak_per_samples), as
// the chart shows the recording's values in place.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "bench/viewer/RecordingBenchSupport.h"
#include "platform/settings/ConfigFolder.h"
#include "viewer/ui/TKurvanaForm.h"
#include "viewer/ui/TLegendGrid.h"
#include "viewer/ui/TXYForm.h"
#include "viewer/ui/TZanXYGraph.h"

namespace {

using namespace viewer::bench;

// Closed windows go at once, not when an event loop would next run.
void freeClosedWindows() {
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_OpenAndShowGrf8x1M(benchmark::State& state) {
  QTemporaryDir dir;
  platform::settings::setConfigFolder(dir.filePath(QStringLiteral("config")));
  const QString path = dir.filePath(QStringLiteral("big.GRF"));
  writeBigRecording(path.toStdString());
  ReadFloor floor(path.toStdString());
  viewer::ui::TKurvanaForm form(QStringLiteral("/opt/kurvana/Kurvana"));
  form.resize(1200, 900);
  form.show();
  freeClosedWindows();
  const long before = statusKb("VmRSS:");
  std::vector<double> opens, floors;
  long open = 0;
  for (auto _ : state) {
    floors.push_back(floor.runMs());
    const auto start = std::chrono::steady_clock::now();
    viewer::ui::TXYForm* window = form.OpenRecording(path);
    if (!window || window->Chart().Kurven().Anzahl() != kChannels) {
      state.SkipWithError("recording not opened");
      break;
    }
    window->Chart().repaint();
    const double ms = msSince(start);
    opens.push_back(ms);
    state.SetIterationTime(ms / 1000.0);
    open = std::max(open, statusKb("VmRSS:") - before);
    window->close();
    freeClosedWindows();
    if (!form.RecordingWindows().isEmpty()) state.SkipWithError("closed window not freed");
  }
  state.counters["open_ms"] = median(opens);
  state.counters["floor_ms"] = median(floors);
  state.counters["open_per_floor"] = median(opens) / median(floors);
  const double peakMb = (statusKb("VmHWM:") - before) / 1024.0;
  state.counters["peak_MB"] = peakMb;
  state.counters["peak_per_samples"] = peakMb / samplesMb();
  state.counters["window_MB"] = open / 1024.0;  // resident while a window is open
  state.counters["left_MB"] = (statusKb("VmRSS:") - before) / 1024.0;
  platform::settings::setConfigFolder(QString());
}
BENCHMARK(BM_OpenAndShowGrf8x1M)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
