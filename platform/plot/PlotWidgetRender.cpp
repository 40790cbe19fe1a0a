// Drawing of the plot onto a painter: background, grid and ticks, titles,
// series through their decimation, marks, and the caption for ranges that
// cannot be drawn.

#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "platform/plot/PlotConstants.h"
#include "platform/plot/PlotWidget.h"

namespace platform::plot {
namespace {

QFont sizedFont(const QFont& base, int pt) {
  QFont f(base);
  f.setPointSize(pt);
  return f;
}

// Runs of a polyline split at its NaN separators.
void drawRuns(QPainter& p, const std::vector<PixelPoint>& points) {
  std::vector<QPointF> run;
  run.reserve(points.size());
  auto flush = [&] {
    if (run.size() == 1) p.drawPoint(run.front());
    if (run.size() > 1) p.drawPolyline(run.data(), static_cast<int>(run.size()));
    run.clear();
  };
  for (const PixelPoint& pt : points) {
    if (std::isnan(pt.x) || std::isnan(pt.y)) {
      flush();
      continue;
    }
    run.emplace_back(pt.x, pt.y);
  }
  flush();
}

// What one series draws: its decimated line, as column spans filled as
// whole-pixel rectangles and longer lines where it can be filled, else as
// the line itself.
struct SeriesDrawing {
  const PlotSeries* series = nullptr;
  QPen pen;
  std::vector<PixelPoint> points;
  bool filled = false;
  LineDrawing line;
  std::vector<QRect> fills;
};

// Spans are filled as rectangles of whole pixels, far cheaper for the
// raster than lines, where that is what a one-pixel solid pen would draw:
// a painter that neither scales nor turns (a printer's page draws the line
// itself).
bool fillable(const QPainter& p, const QPen& pen) {
  return pen.style() == Qt::SolidLine && pen.widthF() <= 1.0 &&
         p.deviceTransform().type() <= QTransform::TxTranslate;
}

QRect spanRect(const ColumnSpan& s) {
  const int top = static_cast<int>(std::floor(s.top));
  return {static_cast<int>(std::floor(s.x)), top, 1, static_cast<int>(std::floor(s.bottom)) - top + 1};
}

// The rows of each pixel column of the plot area that an opaque span of a
// later series paints over (one stretch per column). An earlier series
// leaves them out: with dense or noisy curves that fill every column, each
// pixel is then painted about once, not once per curve.
class Occlusion {
 public:
  Occlusion(int left, int width)
      : left_(left), top_(static_cast<std::size_t>(width), 1), bottom_(top_.size(), 0) {}

  // The parts of the rectangle (one column) that no later span covers.
  void visible(const QRect& r, std::vector<QRect>& out) const {
    const std::size_t c = column(r.x());
    if (c >= top_.size() || top_[c] > bottom_[c] || r.bottom() < top_[c] || r.top() > bottom_[c]) {
      out.push_back(r);
      return;
    }
    if (r.top() < top_[c]) out.emplace_back(r.x(), r.top(), 1, top_[c] - r.top());
    if (r.bottom() > bottom_[c]) out.emplace_back(r.x(), bottom_[c] + 1, 1, r.bottom() - bottom_[c]);
  }
  // Joins the stretch it touches, or replaces a shorter one it does not.
  void cover(const QRect& r) {
    const std::size_t c = column(r.x());
    if (c >= top_.size()) return;
    int& top = top_[c];
    int& bottom = bottom_[c];
    const bool empty = top > bottom;
    if (!empty && r.top() <= bottom + 1 && r.bottom() >= top - 1) {
      top = std::min(top, r.top());
      bottom = std::max(bottom, r.bottom());
    } else if (empty || r.height() > bottom - top + 1) {
      top = r.top();
      bottom = r.bottom();
    }
  }

 private:
  std::size_t column(int x) const { return static_cast<std::size_t>(static_cast<long>(x) - left_); }
  long left_;
  std::vector<int> top_;
  std::vector<int> bottom_;
};

// Decides which series fill their spans and what of them stays visible,
// from the last series drawn to the first.
void planFills(const QPainter& p, const QRect& area, std::vector<SeriesDrawing>& drawings) {
  Occlusion occlusion(area.left(), std::max(area.width(), 0));
  for (auto d = drawings.rbegin(); d != drawings.rend(); ++d) {
    d->filled = fillable(p, d->pen);
    if (!d->filled) continue;
    d->line = ColumnSpans(d->points);
    const bool opaque = d->pen.color().alpha() == 255;
    d->fills.reserve(d->line.spans.size());
    for (const ColumnSpan& s : d->line.spans) {
      const QRect r = spanRect(s);
      occlusion.visible(r, d->fills);
      if (opaque) occlusion.cover(r);
    }
  }
}

void drawPlanned(QPainter& p, const SeriesDrawing& d) {
  p.setPen(d.pen);
  if (!d.filled) {
    drawRuns(p, d.points);
    return;
  }
  std::vector<QLineF> lines;
  lines.reserve(d.line.lines.size() / 2);
  for (std::size_t i = 0; i + 1 < d.line.lines.size(); i += 2)
    lines.emplace_back(d.line.lines[i].x, d.line.lines[i].y, d.line.lines[i + 1].x, d.line.lines[i + 1].y);
  p.drawLines(lines.data(), static_cast<int>(lines.size()));
  for (const QRect& r : d.fills) p.fillRect(r, d.pen.color());
}

double stepFor(const PlotAxis& axis, double span, int pixels, int spacing) {
  if (!axis.autoStep) return axis.step;
  return NiceStep(span, std::max(pixels / spacing, 1));
}

}  // namespace

QPen PlotWidget::seriesPen(const PlotSeries& series, RenderMode) const {
  return QPen(series.colour(), series.width(), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

QString PlotWidget::tickText(const PlotAxis& axis, double value, double step) const {
  if (axis.dateTime) return axis.dateTimeOrigin.addMSecs(std::llround(value)).toString(axis.dateTimeFormat);
  // Enough decimals to tell neighbouring ticks apart.
  const int decimals = step >= 1.0 ? 0 : std::min(static_cast<int>(std::ceil(-std::log10(step) - 1e-9)), 12);
  return QString::number(value, 'f', decimals);
}

void PlotWidget::render(QPainter& p, const QRect& target, RenderMode mode) {
  p.save();
  p.setFont(sizedFont(font(), kLabelFontPt));
  p.fillRect(target, appearance_.margin);
  const QRect area = target.marginsRemoved(margins_);
  p.fillRect(area, appearance_.background);
  const ValueToPixel map = mappingFor(target);
  if (map.consistent()) {
    drawGridAndTicks(p, area, map);
    drawSeries(p, area, map, mode);
    if (appearance_.marksShown) drawMarks(p, area, map);
  } else {
    p.setPen(appearance_.text);
    p.drawText(area, Qt::AlignCenter, QString::fromLatin1(kInconsistentRangeCaption));
  }
  p.setPen(QPen(appearance_.axes, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(area.adjusted(0, 0, -1, -1));
  drawTitles(p, target, area);
  p.restore();
}

void PlotWidget::drawGridAndTicks(QPainter& p, const QRect& area, const ValueToPixel& map) const {
  if (axis(AxisId::X).visible) drawXTicks(p, area, map);
  if (axis(AxisId::Y).visible) drawYTicks(p, area, map);
}

void PlotWidget::drawXTicks(QPainter& p, const QRect& area, const ValueToPixel& map) const {
  const PlotAxis& a = axis(AxisId::X);
  const double step = stepFor(a, map.xMax - map.xMin, area.width(), kTickSpacingXPx);
  const QPen gridPen(appearance_.grid, 1, appearance_.dashedGrid ? Qt::DashLine : Qt::SolidLine);
  const int h = p.fontMetrics().height();
  for (double v : TickValues(map.xMin, map.xMax, step)) {
    const int x = static_cast<int>(std::lround(map.px(v)));
    if (a.grid) {
      p.setPen(gridPen);
      p.drawLine(x, area.top(), x, area.bottom());
    }
    p.setPen(QPen(appearance_.axes, 1));
    p.drawLine(x, area.bottom(), x, area.bottom() + kTickLengthPx);
    p.setPen(appearance_.text);
    const QRect box(x - 60, area.bottom() + kTickLengthPx + kLabelGapPx, 120, h);
    p.drawText(box, Qt::AlignHCenter | Qt::AlignTop, tickText(a, v, step));
  }
}

void PlotWidget::drawYTicks(QPainter& p, const QRect& area, const ValueToPixel& map) const {
  const PlotAxis& a = axis(AxisId::Y);
  const double step = stepFor(a, map.yMax - map.yMin, area.height(), kTickSpacingYPx);
  const QPen gridPen(appearance_.grid, 1, appearance_.dashedGrid ? Qt::DashLine : Qt::SolidLine);
  const int h = p.fontMetrics().height();
  for (double v : TickValues(map.yMin, map.yMax, step)) {
    const int y = static_cast<int>(std::lround(map.py(v)));
    if (a.grid) {
      p.setPen(gridPen);
      p.drawLine(area.left(), y, area.right(), y);
    }
    p.setPen(QPen(appearance_.axes, 1));
    p.drawLine(area.left() - kTickLengthPx, y, area.left(), y);
    p.setPen(appearance_.text);
    const QRect box(0, y - h / 2, area.left() - kTickLengthPx - kLabelGapPx, h);
    p.drawText(box, Qt::AlignRight | Qt::AlignVCenter, tickText(a, v, step));
  }
}

void PlotWidget::drawTitles(QPainter& p, const QRect& target, const QRect& area) const {
  p.setPen(appearance_.text);
  p.setFont(sizedFont(font(), kTitleFontPt));
  const int h = p.fontMetrics().height();
  const PlotAxis& x = axis(AxisId::X);
  if (x.visible && !x.title.isEmpty()) {
    const QRect box(area.left(), target.bottom() - h - 1, area.width(), h);
    p.drawText(box, Qt::AlignHCenter | Qt::AlignBottom, x.title);
  }
  const PlotAxis& y = axis(AxisId::Y);
  if (y.visible && !y.title.isEmpty()) {
    p.save();
    p.translate(target.left() + 1, area.center().y());
    p.rotate(-90);
    p.drawText(QRect(-area.height() / 2, 0, area.height(), h), Qt::AlignHCenter | Qt::AlignTop, y.title);
    p.restore();
  }
  if (!appearance_.title.isEmpty())
    p.drawText(QRect(area.left(), target.top(), area.width(), area.top() - target.top()), Qt::AlignCenter,
               appearance_.title);
}

void PlotWidget::drawSeries(QPainter& p, const QRect& area, const ValueToPixel& map, RenderMode mode) {
  p.save();
  p.setClipRect(area);
  p.setRenderHint(QPainter::Antialiasing, false);
  std::vector<SeriesDrawing> drawings;
  for (const auto& [number, s] : series_) {
    if (!s->active() || s->count() == 0) continue;
    QPen pen = seriesPen(*s, mode);
    // Widths are device pixels; a cosmetic pen also spares the stroker the
    // joins of thousands of min/max reversals.
    pen.setCosmetic(true);
    drawings.push_back({s.get(), pen, s->decimation().polyline(map), false, {}, {}});
  }
  planFills(p, area, drawings);
  for (const SeriesDrawing& d : drawings) {
    drawPlanned(p, d);
    drawSeriesDecoration(p, *d.series, map, mode);
  }
  p.restore();
}

void PlotWidget::drawMarks(QPainter& p, const QRect& area, const ValueToPixel& map) const {
  p.save();
  p.setClipRect(area);
  const int ascent = p.fontMetrics().ascent();
  for (const PlotMark& m : marks_) {
    const double x = map.px(m.x);
    p.setPen(QPen(m.colour, 1));
    p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    // The caption reads upwards along the line, starting near its foot.
    p.save();
    p.translate(x + kMarkCaptionGapPx + ascent, area.bottom() - kMarkCaptionGapPx);
    p.rotate(-90);
    p.drawText(0, 0, m.caption);
    p.restore();
  }
  p.restore();
}

}  // namespace platform::plot
