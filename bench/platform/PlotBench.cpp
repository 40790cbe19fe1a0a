// The plot with millions of points: min/max decimation of one series of
// 10,000,000 points into 1600 pixel columns, and a full drawing of that
// series at 1600 x 900 (grid, ticks, line). Goal: both under 16 ms, one
// frame at 60 Hz; the block summaries are built once per data change
// (reported apart). The drawn line is checked in every round. The floors,
// measured in the same run: for building the summaries and for decimating,
// one plain pass over the 10,000,000 values keeping each pixel column's
// minimum and maximum (decimating reads the summaries and so comes in under
// it); for drawing, the same frame with nothing drawn (the image filled with
// the background through a painter). Each is printed with the ratio to it.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "platform/plot/Decimation.h"
#include "platform/plot/PlotWidget.h"
#include "platform/testing/Floors.h"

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

double msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// One plain pass over the values into each pixel column's minimum and
// maximum (four running pairs, so that the comparisons need not wait on one
// another). Milliseconds.
double columnPassMs() {
  const std::vector<double>& y = signal();
  std::vector<double> low(kWidthPx), high(kWidthPx);
  const auto start = std::chrono::steady_clock::now();
  const std::size_t perColumn = (y.size() + kWidthPx - 1) / kWidthPx;
  for (std::size_t c = 0, at = 0; at < y.size(); ++c, at += perColumn) {
    const std::size_t end = std::min(y.size(), at + perColumn);
    double lo[4] = {HUGE_VAL, HUGE_VAL, HUGE_VAL, HUGE_VAL};
    double hi[4] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    std::size_t i = at;
    for (; i + 4 <= end; i += 4) {
      for (std::size_t k = 0; k < 4; ++k) {
        lo[k] = y[i + k] < lo[k] ? y[i + k] : lo[k];
        hi[k] = y[i + k] > hi[k] ? y[i + k] : hi[k];
      }
    }
    for (; i < end; ++i) {
      lo[0] = y[i] < lo[0] ? y[i] : lo[0];
      hi[0] = y[i] > hi[0] ? y[i] : hi[0];
    }
    low[c] = std::min(std::min(lo[0], lo[1]), std::min(lo[2], lo[3]));
    high[c] = std::max(std::max(hi[0], hi[1]), std::max(hi[2], hi[3]));
  }
  benchmark::DoNotOptimize(low.data());
  benchmark::DoNotOptimize(high.data());
  return msSince(start);
}

// The floor of drawing: the same frame filled with the background through a
// painter, nothing drawn. Milliseconds.
double emptyFrameMs(QImage& image, const QColor& background) {
  const auto start = std::chrono::steady_clock::now();
  QPainter p(&image);
  p.fillRect(image.rect(), background);
  p.end();
  return msSince(start);
}

void setFloorCounters(benchmark::State& state, const std::vector<double>& figures,
                      const std::vector<double>& floors) {
  state.counters["floor_ms"] = suite::testing::median(floors);
  state.counters["ratio"] = suite::testing::median(figures) / suite::testing::median(floors);
}

ValueToPixel area() { return {0.0, kPoints - 1.0, -110.0, 110.0, 0.0, 0.0, kWidthPx, kHeightPx}; }

void BM_DecimationBuild10M(benchmark::State& state) {
  signal();
  std::vector<double> builds, floors;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    Decimation d;
    d.setTimeSeries(signal(), 1.0);
    benchmark::DoNotOptimize(d);
    builds.push_back(msSince(start));
    state.PauseTiming();
    floors.push_back(columnPassMs());
    state.ResumeTiming();
  }
  setFloorCounters(state, builds, floors);
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_DecimationBuild10M)->Unit(benchmark::kMillisecond);

void BM_Decimate10M(benchmark::State& state) {
  Decimation d;
  d.setTimeSeries(signal(), 1.0);
  std::vector<double> lines, floors;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const auto line = d.polyline(area());
    if (line.size() > 4u * kWidthPx + 8 || line.size() < kWidthPx) {
      state.SkipWithError("decimated line has the wrong size");
      return;
    }
    lines.push_back(msSince(start));
    state.PauseTiming();
    floors.push_back(columnPassMs());
    state.ResumeTiming();
  }
  setFloorCounters(state, lines, floors);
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
  QImage empty(kWidthPx, kHeightPx, QImage::Format_RGB32);
  const QColor background = plot.palette().color(plot.backgroundRole());
  std::vector<double> frames, floors;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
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
    frames.push_back(msSince(start));
    state.PauseTiming();
    floors.push_back(emptyFrameMs(empty, background));
    state.ResumeTiming();
  }
  setFloorCounters(state, frames, floors);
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
