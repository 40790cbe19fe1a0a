// The curve-table window:
//   BM_CurveWindowOpen: ku.def, a curve file of 10 curves x 40 points and the
//     first curve shown in the chart, drawn once. Goal: under 50 ms.
//   BM_PointDrag: one mouse step of a dragged point and the chart's repaint.
//     Goal: under 16 ms.
// Each round checks what it loaded or where the point went.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPainter>

#include <cstdlib>
#include <memory>
#include <string>

#include "curves/core/CKUDoc.h"
#include "curves/ui/CMDIKuHelpWnd.h"
#include "curves/ui/CKUvw.h"
#include "curves/ui/CurvePlot.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "platform/text/Text.h"

namespace {

// The file's Kurvenanz is a literal 10 and has to change together with this count.
constexpr int kCurves = 10;
// BM_PointDrag grabs index 19, so at least 20 points are needed; with x = j * 10, 40 points end
// exactly at xMax=400.
constexpr int kPoints = 40;

// The sample ku.def and a curve file of 10 x 40 points.
void writeFolder(const suite::testing::TempFolder& folder) {
  const std::string sample = std::string(SUITE_SOURCE_DIR) + "/progdata/Beispiele/Demo/Presse/ku.def";
  folder.put("ku.def", suite::testing::readBytes(sample));
  std::string f = "[Allg]\r\nKurvenanz=10\r\n";
  for (int k = 1; k <= kCurves; ++k) {
    f += "[Kurve" + std::to_string(k) + "]\r\nyTyp=gesteuert\r\nyUmrech=1.000000\r\nyMin=0.000000\r\n";
    f += "yMax=25.000000\r\nxTyp=ms\r\nxUmrech=1.000000\r\nxMin=0.000000\r\nxMax=400.000000\r\n";
    f += "EEPROM=0\r\nPunktanz=" + std::to_string(kPoints) + "\r\n";
    // Each line holds y first, then x. The remainder keeps y between 0 and 9, inside yMin and
    // yMax: j = 20 gives y = 6 * 1.5 = 9 and x = 200.
    for (int j = 1; j <= kPoints; ++j)
      f += std::to_string(j) + "=" + platform::text::format("%10.3lf   %10.3lf", (j % 7) * 1.5, j * 10.0) +
           "\r\n";
  }
  folder.put("kurven.kuv", f);
}

void BM_CurveWindowOpen(benchmark::State& state) {
  suite::testing::TempFolder folder("bench-curves");
  writeFolder(folder);
  QMdiArea area;
  area.resize(800, 600);
  QImage image(600, 380, QImage::Format_RGB32);
  for (auto _ : state) {
    auto* frame =
        new curves::ui::CMDIKuHelpWnd(std::make_unique<curves::CKUDoc>(folder.path()), nullptr, nullptr);
    area.addSubWindow(frame);
    frame->view().LoadCurveFile(0);
    curves::ui::CurvePlot* plot = frame->view().plot();
    if (!plot || frame->document().GetTotalPoints() != kCurves * kPoints) {
      state.SkipWithError("the curves were not loaded");
      break;
    }
    // The area is never shown in this benchmark, so the plot gets its size by hand and is drawn
    // straight into the image.
    plot->resize(600, 340);
    QPainter p(&image);
    plot->render(p, image.rect(), platform::plot::RenderMode::Screen);
    p.end();
    // Deleting the frame in each pass keeps windows from piling up in the area, and its cost is
    // part of the time. After a break the area, as owner, frees it.
    delete frame;
  }
}
BENCHMARK(BM_CurveWindowOpen)->Unit(benchmark::kMillisecond);

void BM_PointDrag(benchmark::State& state) {
  suite::testing::TempFolder folder("bench-curves");
  writeFolder(folder);
  QMdiArea area;
  auto* frame =
      new curves::ui::CMDIKuHelpWnd(std::make_unique<curves::CKUDoc>(folder.path()), nullptr, nullptr);
  area.addSubWindow(frame);
  frame->view().LoadCurveFile(0);
  area.resize(800, 600);
  area.show();
  frame->showMaximized();
  // The layout has to be settled before pixel positions are taken, since they depend on the plot's
  // final size.
  QApplication::processEvents();
  curves::ui::CurvePlot* plot = frame->view().plot();
  // Index 19 is the file's point 20, at x = 200, so the press lands on that point.
  const QPointF start(plot->xToPixel(200.0), plot->yToPixel(plot->values().y[19]));
  QMouseEvent press(QEvent::MouseButtonPress, start, plot->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  // One press starts the drag for the whole run; no release follows, so every move in the loop
  // continues it.
  QApplication::sendEvent(plot, &press);
  int step = 0;
  for (auto _ : state) {
    // The steps alternate between (-2, +3) and (+2, -3) pixels around the start, so each move
    // shifts the point by 4 and 6 pixels without drifting away.
    const QPointF to(start.x() + (step % 2 ? 2 : -2), start.y() + (step % 2 ? -3 : 3));
    QMouseEvent move(QEvent::MouseMove, to, plot->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(plot, &move);
    // repaint() draws before it returns, whereas update() would leave the drawing to a later event
    // outside the step.
    plot->repaint();
    if (plot->draggedPoint() != 19) {
      state.SkipWithError("the point was not dragged");
      break;
    }
    ++step;
  }
  delete frame;
}
BENCHMARK(BM_PointDrag)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // With a DISPLAY set the windows open on the real screen; otherwise no display is needed.
  if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // exit() does not unwind main, so the destructor of app does not run.
  std::exit(0);
}
