// The viewer program: from OpenRecording of an 8 x 1,000,000 GRF to the
// first painted frame of its window (goal: under 300 ms), on the offscreen
// platform, with a temporary configuration folder.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cmath>
#include <string>

#include "platform/settings/ConfigFolder.h"
#include "viewer/core/Grafikfilter.h"
#include "viewer/core/Kurven.h"
#include "viewer/ui/TKurvanaForm.h"
#include "viewer/ui/TLegendGrid.h"
#include "viewer/ui/TXYForm.h"
#include "viewer/ui/TZanXYGraph.h"

namespace {

constexpr int kChannels = 8;
constexpr int kSamples = 1'000'000;

QString bigRecording(const QTemporaryDir& dir) {
  const QString path = dir.filePath(QStringLiteral("big.GRF"));
  viewer::TKurven set;
  set.WerteanzahlAendern(true, kSamples);
  set.SetZeitabstand(1.0);
  for (int c = 0; c < kChannels; ++c) {
    viewer::TKurve* k = set.Hinzufuegen();
    k->SetName("Kanal " + std::to_string(c));
    double* v = k->WerteDaten();
    for (int i = 0; i < kSamples; ++i) v[i] = std::sin(i * 0.001 * (c + 1)) * 100.0;
  }
  viewer::SaveRecording(set, path.toStdString());
  return path;
}

void BM_OpenAndShowGrf8x1M(benchmark::State& state) {
  QTemporaryDir dir;
  platform::settings::setConfigFolder(dir.filePath(QStringLiteral("config")));
  const QString path = bigRecording(dir);
  viewer::ui::TKurvanaForm form(QStringLiteral("/opt/kurvana/Kurvana"));
  form.resize(1200, 900);
  form.show();
  QApplication::processEvents();
  for (auto _ : state) {
    viewer::ui::TXYForm* window = form.OpenRecording(path);
    if (!window || window->Chart().Kurven().Anzahl() != kChannels) {
      state.SkipWithError("recording not opened");
      break;
    }
    window->Chart().repaint();
    state.PauseTiming();
    window->close();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  platform::settings::setConfigFolder(QString());
}
BENCHMARK(BM_OpenAndShowGrf8x1M)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
