#pragma once
// The chart of the curve window: one curve on the shared plot widget, its
// points marked, and a point-drag mode in which the user moves a point with
// the mouse; the view reads the dragged values back (x and y per point, as
// the chart holds them).

#include <functional>

#include "curves/core/ChartOrder.h"
#include "platform/plot/PlotWidget.h"

namespace curves::ui {

class CurvePlot : public platform::plot::PlotWidget {
 public:
  explicit CurvePlot(QWidget* parent = nullptr);

  // Shows the points with fixed axis limits and titles.
  void setCurve(const ChartValues& values, double xMin, double xMax, double yMin, double yMax,
                const QString& title, const QString& xTitle, const QString& yTitle);
  ChartValues& values() { return x_values; }
  const ChartValues& values() const { return x_values; }
  // Moves point i (from 0) and repaints.
  void movePoint(int i, double x, double y);
  // Called after a drag has moved a point.
  void setOnDragged(std::function<void(int)> f) { x_onDragged = std::move(f); }
  int draggedPoint() const { return x_dragging; }

 protected:
  void drawSeriesDecoration(QPainter& painter, const platform::plot::PlotSeries& series,
                            const platform::plot::ValueToPixel& map,
                            platform::plot::RenderMode mode) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void refillSeries();

  ChartValues x_values;
  int x_dragging = -1;
  std::function<void(int)> x_onDragged;
};

}  // namespace curves::ui
