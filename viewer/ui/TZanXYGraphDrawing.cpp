// How the chart draws: pens in colour or black and white, the curve symbols,
// the background, rendering to pictures, and the display switches.

#include <QLabel>
#include <QPainter>

#include <cmath>

#include "viewer/core/SymbolShape.h"
#include "viewer/core/ViewerConstants.h"
#include "viewer/ui/Colours.h"
#include "viewer/ui/TLegendGrid.h"
#include "viewer/ui/TZanXYGraph.h"

namespace viewer::ui {

using platform::plot::AxisId;
using platform::plot::PlotAxis;
using platform::plot::RenderMode;

// Screen and print have separate switches, so a chart shown in colour can still print in black and
// white. Both the pens and the symbols ask here, which keeps them in agreement within one
// rendering.
bool TZanXYGraph::blackWhite(RenderMode mode) const {
  return mode == RenderMode::Print ? PrintSeriesBlackWhite : displayBlackWhite_;
}

// Series numbers count from 1 and curves from 0, hence the minus one. In colour, print mode takes
// the curve's Druckfarbe and screen mode its Farbe. The null check covers a series whose curve is
// not there.
QPen TZanXYGraph::seriesPen(const platform::plot::PlotSeries& series, RenderMode mode) const {
  QColor colour;
  TKurve* k = kurven_->Kurve(series.number() - 1);
  if (blackWhite(mode)) {
    colour = mode == RenderMode::Screen && blackBackground_ ? Qt::white : Qt::black;
  } else if (k) {
    colour = toQColor(mode == RenderMode::Print ? k->Druckfarbe() : k->Farbe());
  }
  return QPen(colour, series.width(), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

// In black and white about six symbols per curve across the visible range,
// interleaved with the other curves' symbols.
void TZanXYGraph::drawSeriesDecoration(QPainter& painter, const platform::plot::PlotSeries& series,
                                       const platform::plot::ValueToPixel& map, RenderMode mode) {
  const int curves = kurven_->Anzahl();
  if (!blackWhite(mode) || curves == 0) return;
  const double visible = NearestSampleAt(axis(AxisId::X).max) - NearestSampleAt(axis(AxisId::X).min);
  // With 1200 visible samples, 4 curves and 6 symbols per curve, d is 1200 / 6 / 4 = 50. The lower
  // bound of 1 matters at close zoom: a step of 0 would keep k * d at 0 and the loop below would
  // never end.
  const long d = std::max(std::lround(visible / kSymbolsPerCurve / curves), 1L);
  // Steps count from sample 0 and not from the left edge, so scrolling at an unchanged width
  // leaves the symbols on the same samples.
  for (long k = 0; k * d < series.count(); ++k) {
    // Slots go round the curves in turn. With 4 curves and d = 50, series 1 gets samples 0, 200,
    // 400 and series 2 gets 50, 250, 450, so symbols of different curves do not share a sample.
    if (k % curves + 1 != series.number()) continue;
    const int j = static_cast<int>(k * d);
    const double px = map.px(series.xAt(j));
    const double py = map.py(series.yAt(j));
    // Values without a finite pixel position get no symbol, since lround has no defined result for
    // them.
    if (!std::isfinite(px) || !std::isfinite(py)) continue;
    DrawSymbol(painter, series.number() - 1, kSymbolSizePx, static_cast<int>(std::lround(py)),
               static_cast<int>(std::lround(px)));
  }
}

// SymbolShape works out the geometry and this method only paints it, with the pen the painter
// already has. Note that y comes before x, as in SymbolShape. The empty brush leaves symbols as
// outlines, and save and restore keep that brush from leaking into later drawing.
void TZanXYGraph::DrawSymbol(QPainter& painter, int shape, int size, int y, int x) {
  const SymbolFigure f = SymbolShape(shape, size, y, x);
  painter.save();
  painter.setBrush(Qt::NoBrush);
  // Width and height are plain differences, because a stroked QRect reaches one pixel beyond its
  // size. The outline therefore runs exactly through f.left and f.right.
  const QRect box(f.left, f.top, f.right - f.left, f.bottom - f.top);
  switch (f.kind) {
    case SymbolFigure::Kind::Square:
      painter.drawRect(box);
      break;
    case SymbolFigure::Kind::Circle:
      painter.drawEllipse(box);
      break;
    case SymbolFigure::Kind::QuarterPie:
      // Qt measures angles in sixteenths of a degree, counter-clockwise: a start of 90 degrees is
      // passed as 1440, and the quarter's span is 1440 as well.
      painter.drawPie(box, f.startDeg * 16, 90 * 16);
      break;
    case SymbolFigure::Kind::Polyline: {
      std::vector<QPoint> points;
      for (const SymbolPoint& p : f.points) points.emplace_back(p.x, p.y);
      painter.drawPolyline(points.data(), static_cast<int>(points.size()));
      break;
    }
    case SymbolFigure::Kind::None:
      break;
  }
  painter.restore();
}

// Recolours plot, labels and legend but leaves blackBackground_ alone. DrawToPainter relies on
// this to switch to white for a while without losing the user's choice.
void TZanXYGraph::ApplyBackground(bool black) {
  const QColor back = black ? Qt::black : Qt::white;
  const QColor fore = black ? Qt::white : Qt::black;
  platform::plot::PlotAppearance& a = appearance();
  a.background = back;
  a.margin = back;
  a.axes = fore;
  a.text = fore;
  a.grid = toQColor(black ? kGridOnBlack : kGridOnWhite);
  for (QLabel* label : {valueLabel_, timeLabel_}) {
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, back);
    label->setPalette(pal);
  }
  // Only the time label follows the foreground colour; the value label keeps its own text colour.
  QPalette timePal = timeLabel_->palette();
  timePal.setColor(QPalette::WindowText, fore);
  timeLabel_->setPalette(timePal);
  if (legend_) {
    legend_->SetBackgroundColour(back);
    legend_->SetForegroundColour(fore);
  }
  plotChanged();
}

QImage TZanXYGraph::DrawToBitmap(QSize size, bool printMode) {
  QImage image(size, QImage::Format_RGB32);
  DrawToMetafile(image, size, printMode);
  // Thresholding makes each pixel pure black or white, including coloured grid lines and text.
  // Converting back gives callers an RGB32 image in either case.
  if (printMode && PrintSeriesBlackWhite)
    image =
        image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither).convertToFormat(QImage::Format_RGB32);
  return image;
}

// The painter ends with this method, so the target is finished on return and DrawToBitmap can
// convert its image.
void TZanXYGraph::DrawToMetafile(QPaintDevice& target, QSize size, bool printMode) {
  QPainter p(&target);
  DrawToPainter(p, QRect(QPoint(0, 0), size), printMode);
}

// Pictures get the white background even if the screen is black. The colours are swapped around
// render and put back afterwards, without the Change call that SetBlackBackground makes, because
// the setting itself stays the same.
void TZanXYGraph::DrawToPainter(QPainter& painter, const QRect& target, bool printMode) {
  printing_ = true;
  const bool black = blackBackground_;
  if (black) ApplyBackground(false);
  render(painter, target, printMode ? RenderMode::Print : RenderMode::Screen);
  if (black) ApplyBackground(true);
  printing_ = false;
  update();
}

void TZanXYGraph::paintEvent(QPaintEvent* event) {
  // The overlay is placed before the base class paints, so this paint already shows the cursor at
  // its present position.
  placeCursorOverlay(cursorOverlayNow());
  PlotWidget::paintEvent(event);
}

// Switching on norms at once; switching off keeps the factors as they are.
void TZanXYGraph::SetNormierungAufAktuelleKurve(bool on) {
  if (on == normToCurrent_) return;
  normToCurrent_ = on;
  if (on) NormToCurrentCurve();
}

void TZanXYGraph::SetShowValuesOnCursor(bool on) {
  if (on == showValues_) return;
  showValues_ = on;
  // The label also needs a visible cursor, so switching on without one shows nothing yet.
  valueLabel_->setVisible(on && cursorOverlay().shown);
}

void TZanXYGraph::SetNurAktuelleKurveSichtbar(bool on) {
  if (on == onlyCurrent_) return;
  onlyCurrent_ = on;
  // Switching it off does not show the others again; the main window does.
  ShowOnlyCurrentCurve();
}

void TZanXYGraph::SetDisplaySeriesBlackWhite(bool on) {
  if (on == displayBlackWhite_) return;
  displayBlackWhite_ = on;
  if (legend_) legend_->SetColourDisplay(!on);
  plotChanged();
}

void TZanXYGraph::SetBlackBackground(bool on) {
  if (on == blackBackground_) return;
  // The flag must be set before ApplyBackground, whose plotChanged leads to drawing with
  // seriesPen, which reads it.
  blackBackground_ = on;
  ApplyBackground(on);
  Change(-1, kReasonHintergrund, 0);
}

}  // namespace viewer::ui
