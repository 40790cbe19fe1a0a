/*
 * Keeps its own copy of the curve's points and mirrors it into one plot series, refilled after
 * each change. A left press near a point stores its index in x_dragging; until the release, mouse
 * moves write new axis values into that copy and notify the listener. While no point is held,
 * mouse events go to the base widget.
 */
#include "curves/ui/CurvePlot.h"

#include <QMouseEvent>
#include <QPainter>

#include "curves/ui/CurveUiConstants.h"

namespace curves::ui {

using platform::plot::AxisId;

CurvePlot::CurvePlot(QWidget* parent) : PlotWidget(parent) {
  for (AxisId id : {AxisId::X, AxisId::Y}) axis(id).autoSize = false;
  series(kCurveSeries).setColour(Qt::blue);
}

void CurvePlot::setCurve(const ChartValues& values, double xMin, double xMax, double yMin, double yMax,
                         const QString& title, const QString& xTitle, const QString& yTitle) {
  x_values = values;
  axis(AxisId::X).min = xMin;
  axis(AxisId::X).max = xMax;
  axis(AxisId::X).title = xTitle;
  axis(AxisId::Y).min = yMin;
  axis(AxisId::Y).max = yMax;
  axis(AxisId::Y).title = yTitle;
  appearance().title = title;
  refillSeries();
  plotChanged();
}

// An index outside the x values is ignored. Only x is checked, so y must be just as long.
void CurvePlot::movePoint(int i, double x, double y) {
  if (i < 0 || i >= static_cast<int>(x_values.x.size())) return;
  x_values.x[static_cast<std::size_t>(i)] = x;
  x_values.y[static_cast<std::size_t>(i)] = y;
  refillSeries();
}

void CurvePlot::refillSeries() {
  auto& s = series(kCurveSeries);
  s.hold();
  s.resetXY();
  for (std::size_t i = 0; i < x_values.x.size() && i < x_values.y.size(); ++i)
    s.append(x_values.x[i], x_values.y[i]);
  s.release();
}

void CurvePlot::drawSeriesDecoration(QPainter& painter, const platform::plot::PlotSeries& s,
                                     const platform::plot::ValueToPixel& map, platform::plot::RenderMode) {
  painter.setPen(s.colour());
  for (int i = 0; i < s.count(); ++i) {
    // Centres a square on the point: with a mark of 3, a point at pixel 100, 50 is framed from 97
    // to 103 and from 47 to 53.
    const QPointF p(map.px(s.xAt(i)), map.py(s.yAt(i)));
    painter.drawRect(QRectF(p.x() - kPointMarkPx, p.y() - kPointMarkPx, 2 * kPointMarkPx, 2 * kPointMarkPx));
  }
}

void CurvePlot::mousePressEvent(QMouseEvent* event) {
  int number = -1, index = -1;
  if (event->button() == Qt::LeftButton && nearestPoint(event->position(), number, index)) {
    const QPointF p(xToPixel(x_values.x[static_cast<std::size_t>(index)]),
                    yToPixel(x_values.y[static_cast<std::size_t>(index)]));
    const QPointF d = p - event->position();
    // Compares squared distances: 5 and 6 pixels off gives 61, within 64, and picks the point; 6
    // and 6 gives 72 and leaves the press to the base.
    if (d.x() * d.x() + d.y() * d.y() <= kPickRadiusPx * kPickRadiusPx) {
      x_dragging = index;
      return;
    }
  }
  PlotWidget::mousePressEvent(event);
}

void CurvePlot::mouseMoveEvent(QMouseEvent* event) {
  if (x_dragging < 0) {
    PlotWidget::mouseMoveEvent(event);
    return;
  }
  movePoint(x_dragging, pixelToX(event->position().x()), pixelToY(event->position().y()));
  if (x_onDragged) x_onDragged(x_dragging);
}

void CurvePlot::mouseReleaseEvent(QMouseEvent* event) {
  if (x_dragging < 0) {
    PlotWidget::mouseReleaseEvent(event);
    return;
  }
  x_dragging = -1;
}

}  // namespace curves::ui
