#pragma once
// A chart drawn with QPainter: an x axis, a y axis and a second y axis
// (hidden unless shown) with ranges, 1-2-5 steps, titles, dashed grid and
// clock-time ticks; series by number in number order; vertical marks with
// upward captions; rubber-band zoom; value/pixel conversion; nearest point;
// rendering onto any paint device. The plot is cached as a picture, so a
// cursor drawn over it never redraws the series. Decimation keeps series of
// millions of points fluid.

#include <QDateTime>
#include <QMargins>
#include <QPen>
#include <QPixmap>
#include <QRegion>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

#include "platform/plot/AxisTicks.h"
#include "platform/plot/Decimation.h"
#include "platform/plot/PlotSeries.h"

namespace platform::plot {

enum class AxisId { X, Y, Y2 };
enum class RenderMode { Screen, Print };

struct PlotAxis {
  double min = 0.0;
  double max = 1.0;
  double step = 0.2;
  bool autoSize = true;  // range from the active series' extremes
  bool autoStep = true;  // 1-2-5 step from the range and the pixels
  bool visible = true;
  bool grid = true;
  QString title;
  // Clock-time ticks: a tick at value v shows dateTimeOrigin + v ms.
  bool dateTime = false;
  QString dateTimeFormat = QStringLiteral("hh:mm:ss");
  QDateTime dateTimeOrigin;
};

struct PlotAppearance {
  QColor background = Qt::white;  // plot area
  QColor margin = Qt::white;      // around it
  QColor axes = Qt::black;
  QColor grid = QColor(0xC0, 0xC0, 0xC0);
  QColor text = Qt::black;
  bool dashedGrid = true;
  bool marksShown = true;
  QString title;
};

struct PlotMark {
  double x = 0.0;
  QString caption;
  QColor colour = Qt::red;
};

// Lines over the cached plot: a vertical line and optionally a horizontal one.
struct CursorOverlay {
  bool shown = false;
  int x = -1;
  int y = -1;
  bool cross = false;
  QColor colour = Qt::red;
};

class PlotWidget : public QWidget {
 public:
  explicit PlotWidget(QWidget* parent = nullptr);
  ~PlotWidget() override;

  PlotAxis& axis(AxisId id);
  const PlotAxis& axis(AxisId id) const;
  PlotAppearance& appearance() { return appearance_; }
  QMargins margins() const { return margins_; }
  void setMargins(QMargins margins);
  // After changing axes or appearance directly.
  void plotChanged();

  // The series with that number, created through createSeries on first use.
  PlotSeries& series(int number);
  PlotSeries* findSeries(int number) const;
  void deleteAllSeries();
  std::vector<PlotSeries*> allSeries() const;

  // Off: the chart keeps its picture; on again: one repaint.
  void setPlotting(bool on);
  bool plotting() const { return plotting_; }

  void addMark(PlotMark mark);
  void clearMarks();
  const std::vector<PlotMark>& marks() const { return marks_; }

  bool zooming() const { return band_; }
  bool zoomed() const { return zoomed_; }
  // Saves automatic sizing and the limits of all three axes and fixes the
  // current ranges; leaving restores them.
  void enterZoom();
  void leaveZoom();

  QRect plotArea() const;
  // The conversion of the current ranges onto this widget's plot area.
  ValueToPixel mapping() const;
  ValueToPixel mappingFor(const QRect& target) const;
  double xToPixel(double x) const { return mapping().px(x); }
  double yToPixel(double y) const { return mapping().py(y); }
  double pixelToX(double px) const { return mapping().xAt(px); }
  double pixelToY(double py) const { return mapping().yAt(py); }
  // The point nearest to a pixel position over all series (squared pixel
  // distance, the first found wins a tie); false when no series has a point.
  bool nearestPoint(QPointF pixel, int& seriesNumber, int& index) const;

  void render(QPainter& painter, const QRect& target, RenderMode mode);
  // Repaints only the strips that the old and the new lines cover; with
  // immediate the repaint happens before returning.
  void setCursorOverlay(const CursorOverlay& overlay, bool immediate = false);
  const CursorOverlay& cursorOverlay() const { return overlay_; }

  // Called by series when they change.
  void seriesChanged();

 protected:
  virtual std::unique_ptr<PlotSeries> createSeries(int number);
  virtual QPen seriesPen(const PlotSeries& series, RenderMode mode) const;
  // Drawn after a series' line (symbols and the like).
  virtual void drawSeriesDecoration(QPainter&, const PlotSeries&, const ValueToPixel&, RenderMode) {}

  void startRubberBand(QPoint at);
  // Sets the overlay without asking for a repaint (from within a paint).
  void placeCursorOverlay(const CursorOverlay& overlay) { overlay_ = overlay; }
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  struct SavedAxis {
    bool autoSize;
    double min;
    double max;
  };
  AxisRange effectiveRange(AxisId id) const;
  void finishRubberBand(QPoint at);
  void drawGridAndTicks(QPainter& p, const QRect& area, const ValueToPixel& map) const;
  void drawXTicks(QPainter& p, const QRect& area, const ValueToPixel& map) const;
  void drawYTicks(QPainter& p, const QRect& area, const ValueToPixel& map) const;
  void drawTitles(QPainter& p, const QRect& target, const QRect& area) const;
  void drawSeries(QPainter& p, const QRect& area, const ValueToPixel& map, RenderMode mode);
  void drawMarks(QPainter& p, const QRect& area, const ValueToPixel& map) const;
  QString tickText(const PlotAxis& axis, double value, double step) const;
  QRegion overlayRegion(const CursorOverlay& overlay) const;

  PlotAxis axes_[3];
  PlotAppearance appearance_;
  QMargins margins_;
  std::map<int, std::unique_ptr<PlotSeries>> series_;
  std::vector<PlotMark> marks_;
  bool plotting_ = true;
  bool cacheValid_ = false;
  QPixmap cache_;
  bool band_ = false;
  QPoint bandStart_;
  QPoint bandEnd_;
  bool zoomed_ = false;
  SavedAxis saved_[3] = {};
  CursorOverlay overlay_;
};

}  // namespace platform::plot
