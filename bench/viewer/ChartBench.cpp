// The recording window's chart with millions of samples, at 1600 x 900:
//   BM_ChartRedraw10M/1/10000000 and /8/1000000: a full redraw (decimation
//     from the block summaries, grid, ticks, lines, trigger mark) of one
//     curve of 10,000,000 samples and of 8 curves of 1,000,000. Goal: under
//     16 ms.
//   BM_ChartRedrawShapes/0..3: the full redraw of 8 x 1,000,000 samples
//     that are smooth, dense (a sine of a few pixels' period, as the
//     viewer's own benchmark recording), noisy (white noise) and a square
//     wave. Goal: each under 16 ms (frame_ms; frame_cpu_ms is its processor
//     time, which a loaded machine hardly changes). Its floor, measured in
//     the same run, is the same frame with the curves hidden: the rest of a
//     redraw, which no drawing of the curves can spare (frame_ms less
//     floor_ms is what the curves cost).
//   BM_ChartZoomPan: 100 zoom and pan steps on 8 x 1,000,000, each drawn in
//     full. Goal: no frame over 16 ms (max_frame_ms).
//   BM_CursorStep: one arrow-key step of the cursor with 8 x 1,000,000 and
//     the legend: cursor values, labels, repaint over the cached plot.
//     Goal: under 1 ms.
// Each round checks what it drew or where the cursor went.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>
#include <memory>
#include <utility>

#include "viewer/core/ChangeReason.h"
#include "viewer/core/CurvePalette.h"
#include "viewer/ui/TLegendGrid.h"
#include "viewer/ui/TZanXYGraph.h"

namespace {

using platform::plot::AxisId;
using viewer::ui::TZanXYGraph;

constexpr int kWidthPx = 1600;
constexpr int kHeightPx = 900;

enum class Shape { Smooth, Dense, Noisy, Square };
constexpr const char* kShapeNames[] = {"smooth", "dense", "noisy", "square"};

double sample(Shape shape, int c, int i) {
  switch (shape) {
    case Shape::Smooth:
      return std::sin(i * 2e-5 * (c + 1)) * (c + 1) * 10.0 + (i % 89) * 0.05;
    case Shape::Dense:
      return std::sin(i * 0.001 * (c + 1)) * 100.0;
    case Shape::Noisy: {
      // A fixed sequence of its own per curve (xorshift), values in -1..1.
      std::uint64_t x =
          (std::uint64_t{static_cast<unsigned>(i)} << 3 | static_cast<unsigned>(c)) * 0x9E3779B97F4A7C15ull;
      x ^= x >> 29;
      x *= 0xBF58476D1CE4E5B9ull;
      x ^= x >> 32;
      return static_cast<double>(x % 2001) / 1000.0 - 1.0;
    }
    case Shape::Square:
      return (i / (250 * (c + 1))) % 2 ? 1.0 : -1.0;
  }
  return 0.0;
}

struct Window {
  QWidget frame;
  viewer::ui::TLegendGrid* legend = new viewer::ui::TLegendGrid(&frame);
  TZanXYGraph* chart = new TZanXYGraph(&frame);

  Window(int curves, int samples, Shape shape) {
    auto* layout = new QVBoxLayout(&frame);
    layout->addWidget(legend);
    layout->addWidget(chart, 1);
    chart->AutoNorming = true;
    chart->CursorLine = true;
    chart->SetLegendGrid(legend);
    chart->Loaded();
    viewer::TKurven& set = chart->Kurven();
    set.WerteanzahlAendern(true, samples);
    set.SetZeitabstand(0.5);
    for (int c = 0; c < curves; ++c) {
      viewer::TKurve* k = set.Hinzufuegen();
      k->SetFarbe(viewer::DefaultCurveColour(c, true));
      double* v = k->WerteDaten();
      for (int i = 0; i < samples; ++i) v[i] = sample(shape, c, i);
    }
    chart->Change(0, viewer::kReasonGeladen, 0);
    frame.resize(kWidthPx, kHeightPx + legend->PreferredHeight());
    chart->resize(kWidthPx, kHeightPx);
  }
};

bool drawnAnywhere(const QImage& image, QColor colour) {
  for (int x = image.width() / 4; x < image.width(); x += image.width() / 4) {
    for (int y = 0; y < image.height(); ++y) {
      if (image.pixelColor(x, y) == colour) return true;
    }
  }
  return false;
}

// Processor time of this thread in ms: on a loaded machine the wall time
// waits for a processor, this hardly does.
double threadCpuMs() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

double frameMs(TZanXYGraph& chart, QImage& image, double* cpuMs = nullptr) {
  const double cpu = threadCpuMs();
  const auto start = std::chrono::steady_clock::now();
  QPainter p(&image);
  chart.render(p, image.rect(), platform::plot::RenderMode::Screen);
  p.end();
  if (cpuMs) *cpuMs = threadCpuMs() - cpu;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Windows are built once per shape, not for every run of a benchmark. They
// belong to main and go before the application object: widgets destroyed
// by the exit handlers would meet the toolkit's fonts already gone.
std::map<std::tuple<int, int, Shape>, std::unique_ptr<Window>>* windows = nullptr;

Window& window(int curves, int samples, Shape shape = Shape::Smooth) {
  auto& w = (*windows)[{curves, samples, shape}];
  if (!w) w = std::make_unique<Window>(curves, samples, shape);
  return *w;
}

void BM_ChartRedraw10M(benchmark::State& state) {
  Window& w = window(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  QImage image(kWidthPx, kHeightPx, QImage::Format_RGB32);
  const QColor first = QColor::fromRgb(0xFF, 0, 0);  // palette entry 0
  for (auto _ : state) {
    frameMs(*w.chart, image);
    if (!drawnAnywhere(image, first)) {
      state.SkipWithError("first curve not drawn");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}
BENCHMARK(BM_ChartRedraw10M)->Args({1, 10'000'000})->Args({8, 1'000'000})->Unit(benchmark::kMillisecond);

// The frame without its curves: every series hidden for one redraw.
double floorMs(TZanXYGraph& chart, QImage& image) {
  for (platform::plot::PlotSeries* s : chart.allSeries()) s->setActive(false);
  const double ms = frameMs(chart, image);
  for (platform::plot::PlotSeries* s : chart.allSeries()) s->setActive(true);
  return ms;
}

void BM_ChartRedrawShapes(benchmark::State& state) {
  const auto shape = static_cast<Shape>(state.range(0));
  state.SetLabel(kShapeNames[state.range(0)]);
  Window& w = window(8, 1'000'000, shape);
  QImage image(kWidthPx, kHeightPx, QImage::Format_RGB32);
  // The last curve drawn, which no other covers.
  const QColor last = w.chart->allSeries().back()->colour();
  std::vector<double> frames, floors, cpus;
  for (auto _ : state) {
    floors.push_back(floorMs(*w.chart, image));
    double cpu = 0.0;
    const double ms = frameMs(*w.chart, image, &cpu);
    frames.push_back(ms);
    cpus.push_back(cpu);
    state.SetIterationTime(ms / 1000.0);
    if (!drawnAnywhere(image, last)) {
      state.SkipWithError("last curve not drawn");
      return;
    }
  }
  std::sort(frames.begin(), frames.end());
  std::sort(floors.begin(), floors.end());
  std::sort(cpus.begin(), cpus.end());
  state.counters["frame_cpu_ms"] = cpus[cpus.size() / 2];
  state.counters["frame_ms"] = frames[frames.size() / 2];
  state.counters["max_frame_ms"] = frames.back();
  state.counters["floor_ms"] = floors[floors.size() / 2];
}
BENCHMARK(BM_ChartRedrawShapes)
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void BM_ChartZoomPan(benchmark::State& state) {
  Window& w = window(8, 1'000'000);
  QImage image(kWidthPx, kHeightPx, QImage::Format_RGB32);
  const double full = w.chart->axis(AxisId::X).max;
  double worst = 0.0;
  for (auto _ : state) {
    w.chart->enterZoom();
    for (int step = 0; step < 100; ++step) {
      // Zoom in by halves down to 1/1000 of the range, panning as it goes.
      const double span = full / std::pow(2.0, step % 10 + 1);
      const double left = std::fmod(step * full / 37.0, full - span);
      w.chart->axis(AxisId::X).min = left;
      w.chart->axis(AxisId::X).max = left + span;
      worst = std::max(worst, frameMs(*w.chart, image));
      if (!drawnAnywhere(image, QColor::fromRgb(0xFF, 0, 0))) {
        state.SkipWithError("zoomed curve not drawn");
        return;
      }
    }
    w.chart->leaveZoom();
  }
  state.counters["max_frame_ms"] = worst;
}
BENCHMARK(BM_ChartZoomPan)->Unit(benchmark::kMillisecond);

void BM_CursorStep(benchmark::State& state) {
  Window& w = window(8, 1'000'000);
  w.frame.show();
  QApplication::processEvents();
  w.chart->DrawCursor(0, 0, false);
  const int last = w.chart->Kurven().Werteanzahl() - 1;
  QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
  for (auto _ : state) {
    const int before = w.chart->CursorIndex();
    w.chart->HandleCursorKey(right);
    if (w.chart->CursorIndex() != std::min(before + 1, last)) {
      state.SkipWithError("cursor did not step");
      return;
    }
  }
}
BENCHMARK(BM_CursorStep)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Offscreen unless a display is there (xvfb-run gives the real paint path).
  if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::map<std::tuple<int, int, Shape>, std::unique_ptr<Window>> built;
  windows = &built;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  built.clear();
  return 0;
}
