/*
 * Draws a recording's chart below its legend in a window of the requested size and saves the
 * window as a PNG. The widgets are built and linked first, then the recording is loaded, coloured
 * and announced to the chart, and only then is the window shown and the cursor drawn. No event
 * loop runs, so pending events are processed by hand between these steps. The function is reached
 * through the export table at the end, not by linking to it.
 */
#include "viewer/tools/ChartPicture.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <exception>
#include <iterator>

#include "platform/dynlib/ExportTable.h"
#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "viewer/core/CurvePalette.h"
#include "viewer/core/ViewerConstants.h"
#include "viewer/ui/TLegendGrid.h"
#include "viewer/ui/TZanXYGraph.h"

namespace viewer::tools {
namespace {

// The recording window's chart margins.
constexpr int kChartMarginRightPx = 25;
constexpr int kChartMarginTopPx = 10;

// Colours go by the curve's position, and the screen and print colours are set alike.
void colourCurves(TKurven& set) {
  for (int i = 0; i < set.Anzahl(); ++i) {
    set.Kurve(i)->SetDruckfarbe(DefaultCurveColour(i, true));
    set.Kurve(i)->SetFarbe(DefaultCurveColour(i, true));
  }
}

// The widget as it shows, written atomically.
bool savePng(QWidget& widget, const std::string& path) {
  // The PNG is built in memory first, so a failed encoding leaves the target file untouched.
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!widget.grab().toImage().save(&buffer, "PNG")) return false;
  return platform::fs::writeAtomic(
             path, std::string_view(png.constData(), static_cast<std::size_t>(png.size()))) == 0;
}

}  // namespace

int drawChartPicture(int argc, char** argv, const PictureRequest& request) {
  // Without a display the picture is drawn offscreen all the same.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt reads the platform variable while the application object is built, so it has to be set
  // before this line. No widget may exist earlier either.
  QApplication app(argc, argv);
  // The window owns the layout, legend and chart created below, so they need no delete. Declared
  // after the application, it is also destroyed before it.
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* legend = new viewer::ui::TLegendGrid(&window);
  auto* chart = new viewer::ui::TZanXYGraph(&window);
  legend->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  layout->addWidget(legend);
  // The stretch of 1 gives the chart all the height that the legend, fixed to its own, leaves
  // over.
  layout->addWidget(chart, 1);
  chart->setMargins(
      QMargins(chart->margins().left(), kChartMarginTopPx, kChartMarginRightPx, chart->margins().bottom()));
  chart->AutoNorming = true;
  chart->CursorLine = true;
  chart->SetLegendGrid(legend);
  chart->Loaded();
  chart->SetDisplaySeriesBlackWhite(request.blackWhite);
  window.resize(request.widthPx, request.heightPx);
  try {
    chart->LoadFromFile(request.recording);
  } catch (const std::exception& e) {
    // The exception text is in code page 1252 and is converted for the terminal.
    std::fprintf(stderr, "kurvconv: %s\n", platform::text::cp1252ToUtf8(e.what()).c_str());
    return 1;
  }
  colourCurves(chart->Kurven());
  chart->Change(0, kReasonGeladen, 0);
  window.show();
  // Handles the show and resize events first, so that the cursor is drawn on a chart that already
  // has its final size. The second call below lets the cursor's repaint finish before the picture
  // is taken.
  QApplication::processEvents();
  // Puts the cursor a third of the way in: with 300 samples, at sample 100.
  chart->DrawCursor(chart->CursorCurve(), chart->Kurven().Werteanzahl() / 3, false);
  QApplication::processEvents();
  if (!savePng(window, request.picture)) {
    std::fprintf(stderr, "kurvconv: %s kann nicht geschrieben werden.\n", request.picture.c_str());
    return 1;
  }
  return 0;
}

}  // namespace viewer::tools

namespace {

const platform::dynlib::ExportEntry kExports[] = {
    SUITE_EXPORT(viewer::tools::kDrawChartPictureExport, &viewer::tools::drawChartPicture),
};

}  // namespace

// C linkage and default visibility let the loader find this function by its plain name. The table
// is static, so the pointer holds for as long as the library is loaded.
extern "C" __attribute__((visibility("default"))) const platform::dynlib::ExportEntry* suite_export_table(
    std::size_t* count) {
  *count = std::size(kExports);
  return kExports;
}
