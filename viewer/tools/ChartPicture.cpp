#include "viewer/tools/ChartPicture.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <exception>

#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "viewer/core/CurvePalette.h"
#include "viewer/core/ViewerConstants.h"
#include "viewer/ui/TLegendGrid.h"
#include "viewer/ui/TZanXYGraph.h"

namespace viewer::tools {
namespace {

constexpr int kMinSidePx = 100;
constexpr int kMaxSidePx = 10000;
// The recording window's chart margins.
constexpr int kChartMarginRightPx = 25;
constexpr int kChartMarginTopPx = 10;

bool parseSize(const std::string& text, int& w, int& h) {
  long width = 0;
  long height = 0;
  std::size_t pos = 0;
  if (!platform::text::scanNextLong(text, pos, width) || pos >= text.size() ||
      (text[pos] != 'x' && text[pos] != 'X'))
    return false;
  ++pos;
  if (!platform::text::scanNextLong(text, pos, height) || pos != text.size()) return false;
  if (width < kMinSidePx || height < kMinSidePx || width > kMaxSidePx || height > kMaxSidePx) return false;
  w = static_cast<int>(width);
  h = static_cast<int>(height);
  return true;
}

void colourCurves(TKurven& set) {
  for (int i = 0; i < set.Anzahl(); ++i) {
    set.Kurve(i)->SetDruckfarbe(DefaultCurveColour(i, true));
    set.Kurve(i)->SetFarbe(DefaultCurveColour(i, true));
  }
}

// The widget as it shows, written atomically.
bool savePng(QWidget& widget, const std::string& path) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!widget.grab().toImage().save(&buffer, "PNG")) return false;
  return platform::fs::writeAtomic(
             path, std::string_view(png.constData(), static_cast<std::size_t>(png.size()))) == 0;
}

}  // namespace

std::optional<PictureRequest> parsePictureArgs(const std::vector<std::string>& args) {
  if (args.size() < 2 || args.size() > 4) return std::nullopt;
  PictureRequest r;
  r.recording = args[0];
  r.picture = args[1];
  for (std::size_t i = 2; i < args.size(); ++i) {
    if (args[i] == "--sw") {
      r.blackWhite = true;
    } else if (!parseSize(args[i], r.widthPx, r.heightPx)) {
      return std::nullopt;
    }
  }
  return r;
}

int drawChartPicture(int argc, char** argv, const PictureRequest& request) {
  // Without a display the picture is drawn offscreen all the same.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* legend = new viewer::ui::TLegendGrid(&window);
  auto* chart = new viewer::ui::TZanXYGraph(&window);
  legend->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  layout->addWidget(legend);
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
    std::fprintf(stderr, "kurvconv: %s\n", platform::text::cp1252ToUtf8(e.what()).c_str());
    return 1;
  }
  colourCurves(chart->Kurven());
  chart->Change(0, kReasonGeladen, 0);
  window.show();
  QApplication::processEvents();
  chart->DrawCursor(chart->CursorCurve(), chart->Kurven().Werteanzahl() / 3, false);
  QApplication::processEvents();
  if (!savePng(window, request.picture)) {
    std::fprintf(stderr, "kurvconv: %s kann nicht geschrieben werden.\n", request.picture.c_str());
    return 1;
  }
  return 0;
}

}  // namespace viewer::tools
