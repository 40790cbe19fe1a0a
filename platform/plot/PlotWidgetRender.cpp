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
  for (const auto& [number, s] : series_) {
    if (!s->active() || s->count() == 0) continue;
    QPen pen = seriesPen(*s, mode);
    // Widths are device pixels; a cosmetic pen also spares the stroker the
    // joins of thousands of min/max reversals.
    pen.setCosmetic(true);
    p.setPen(pen);
    drawRuns(p, s->decimation().polyline(map));
    drawSeriesDecoration(p, *s, map, mode);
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
