// The plot with millions of points: min/max decimation of one series of
// 10,000,000 points into 1600 pixel columns, and a full drawing of that
// series at 1600 x 900 (grid, ticks, line). Goal: both under 16 ms, one
// frame at 60 Hz; the block summaries are built once per data change
// (reported apart). The drawn line is checked in every round.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <vector>

#include "platform/plot/Decimation.h"
#include "platform/plot/PlotWidget.h"

namespace {

using namespace platform::plot;

constexpr int kPoints = 10'000'000;
constexpr int kWidthPx = 1600;
constexpr int kHeightPx = 900;

const std::vector<double>& signal() {
  static const std::vector<double> y = [] {
    std::vector<double> v(kPoints);
    for (int i = 0; i < kPoints; ++i)
      v[static_cast<std::size_t>(i)] = std::sin(i * 1e-5) * 100.0 + (i % 97) * 0.1;
    return v;
  }();
  return y;
}

ValueToPixel area() { return {0.0, kPoints - 1.0, -110.0, 110.0, 0.0, 0.0, kWidthPx, kHeightPx}; }

void BM_DecimationBuild10M(benchmark::State& state) {
  signal();
  for (auto _ : state) {
    Decimation d;
    d.setTimeSeries(signal(), 1.0);
    benchmark::DoNotOptimize(d);
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_DecimationBuild10M)->Unit(benchmark::kMillisecond);

void BM_Decimate10M(benchmark::State& state) {
  Decimation d;
  d.setTimeSeries(signal(), 1.0);
  for (auto _ : state) {
    const auto line = d.polyline(area());
    if (line.size() > 4u * kWidthPx + 8 || line.size() < kWidthPx) {
      state.SkipWithError("decimated line has the wrong size");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_Decimate10M)->Unit(benchmark::kMillisecond);

void BM_PlotRender10M(benchmark::State& state) {
  PlotWidget plot;
  plot.resize(kWidthPx, kHeightPx);
  PlotAxis& x = plot.axis(AxisId::X);
  x.autoSize = false;
  x.min = 0;
  x.max = kPoints;
  PlotSeries& s = plot.series(1);
  s.assignTime(PlotSeries::Values(signal().begin(), signal().end()), 1.0);
  s.setColour(QColor(0, 0, 255));
  s.decimation();  // block summaries: once per data change
  QImage image(kWidthPx, kHeightPx, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter p(&image);
    plot.render(p, image.rect(), RenderMode::Screen);
    p.end();
    const int column = kWidthPx / 2;
    bool drawn = false;
    for (int y = 0; y < kHeightPx && !drawn; ++y) drawn = image.pixelColor(column, y) == QColor(0, 0, 255);
    if (!drawn) {
      state.SkipWithError("series not drawn");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_PlotRender10M)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Offscreen unless a display is there (xvfb-run gives the real paint path).
  if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
