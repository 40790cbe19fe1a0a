/*
 * Owns the series of a plot with its axes and marks, and shows them through a cached pixmap.
 * Changes made here or in a series reach plotChanged(), which marks the cache stale and asks for a
 * repaint. paintEvent renders a stale cache anew, copies it and draws the rubber band and cursor
 * lines on top. effectiveRange settles the limits of an axis, and mapping() makes them the pixel
 * conversion used for hit testing and zooming. A zoom saves the axes and replaces their limits
 * until it is left.
 */
#include "platform/plot/PlotWidget.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/plot/PlotConstants.h"

namespace platform::plot {

PlotWidget::PlotWidget(QWidget* parent)
    : QWidget(parent),
      margins_(kDefaultMarginLeftPx, kDefaultMarginTopPx, kDefaultMarginRightPx, kDefaultMarginBottomPx) {
  axes_[static_cast<int>(AxisId::Y2)].visible = false;
  // The cache covers the whole widget, so Qt need not erase the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

PlotWidget::~PlotWidget() = default;

PlotAxis& PlotWidget::axis(AxisId id) { return axes_[static_cast<int>(id)]; }
const PlotAxis& PlotWidget::axis(AxisId id) const { return axes_[static_cast<int>(id)]; }

void PlotWidget::setMargins(QMargins margins) {
  margins_ = margins;
  plotChanged();
}

void PlotWidget::plotChanged() {
  // Marked stale even with plotting off, so that nothing is lost until it is turned on again.
  cacheValid_ = false;
  if (plotting_) update();
}

void PlotWidget::seriesChanged() { plotChanged(); }

std::unique_ptr<PlotSeries> PlotWidget::createSeries(int number) {
  return std::make_unique<PlotSeries>(number);
}

PlotSeries& PlotWidget::series(int number) {
  auto it = series_.find(number);
  if (it != series_.end()) return *it->second;
  auto created = createSeries(number);
  // Without its owner, a series could not report changes to this widget.
  created->owner_ = this;
  PlotSeries& s = *created;
  series_.emplace(number, std::move(created));
  return s;
}

PlotSeries* PlotWidget::findSeries(int number) const {
  auto it = series_.find(number);
  return it == series_.end() ? nullptr : it->second.get();
}

void PlotWidget::deleteAllSeries() {
  // Pointers and references handed out by series(), findSeries() and allSeries() end here.
  series_.clear();
  plotChanged();
}

std::vector<PlotSeries*> PlotWidget::allSeries() const {
  std::vector<PlotSeries*> all;
  for (const auto& [number, s] : series_) all.push_back(s.get());
  return all;
}

void PlotWidget::setPlotting(bool on) {
  if (on == plotting_) return;
  plotting_ = on;
  // Shows in one repaint what changed while plotting was off.
  if (on) plotChanged();
}

void PlotWidget::addMark(PlotMark mark) {
  marks_.push_back(std::move(mark));
  plotChanged();
}

void PlotWidget::clearMarks() {
  marks_.clear();
  plotChanged();
}

AxisRange PlotWidget::effectiveRange(AxisId id) const {
  const PlotAxis& a = axis(id);
  // Fixed limits are returned as they stand, without rounding to steps.
  if (!a.autoSize) return {a.min, a.max};
  bool any = false;
  AxisRange r{a.min, a.max};
  for (const auto& [number, s] : series_) {
    const SeriesExtremes& e = s->extremes();
    if (!s->active() || !e.valid) continue;
    const double lo = id == AxisId::X ? e.xMin : e.yMin;
    const double hi = id == AxisId::X ? e.xMax : e.yMax;
    // The first series replaces the axis limits instead of widening them, so old limits do not
    // stretch the range.
    r = any ? AxisRange{std::min(r.min, lo), std::max(r.max, hi)} : AxisRange{lo, hi};
    any = true;
  }
  if (!any) return {a.min, a.max};
  const int ticks =
      id == AxisId::X ? std::max(width() / kTickSpacingXPx, 2) : std::max(height() / kTickSpacingYPx, 2);
  // With y from 3 to 47 and a height of 400, ten parts of at least 4.4 give step 5 and the range 0
  // to 50.
  const double step = NiceStep(r.max - r.min, ticks);
  // Equal extremes give step 0, replaced by 1: a single value of 7 is shown from 6 to 8.
  return RangeOnSteps(r.min, r.max, step > 0.0 ? step : 1.0);
}

QRect PlotWidget::plotArea() const { return rect().marginsRemoved(margins_); }

ValueToPixel PlotWidget::mapping() const { return mappingFor(rect()); }

ValueToPixel PlotWidget::mappingFor(const QRect& target) const {
  const QRect area = target.marginsRemoved(margins_);
  const AxisRange x = effectiveRange(AxisId::X);
  const AxisRange y = effectiveRange(AxisId::Y);
  // Margins can use up a small widget. At least one pixel each way keeps the conversions from
  // dividing by zero.
  return {x.min,
          x.max,
          y.min,
          y.max,
          static_cast<double>(area.left()),
          static_cast<double>(area.top()),
          static_cast<double>(std::max(area.width(), 1)),
          static_cast<double>(std::max(area.height(), 1))};
}

// Compares squared pixel distances, which order the points as the distances would. On a tie the
// earlier point stays. If nothing is found, seriesNumber and index are left as they were.
bool PlotWidget::nearestPoint(QPointF pixel, int& seriesNumber, int& index) const {
  const ValueToPixel map = mapping();
  double best = std::numeric_limits<double>::infinity();
  bool found = false;
  for (const auto& [number, s] : series_) {
    // Fetched once per series, since yAt() would ask a viewed series' source again for each point.
    const std::span<const double> ys = s->values();
    for (int i = 0; i < static_cast<int>(ys.size()); ++i) {
      const double dx = map.px(s->xAt(i)) - pixel.x();
      const double dy = map.py(s->scale_.shown(ys[static_cast<std::size_t>(i)])) - pixel.y();
      const double d = dx * dx + dy * dy;
      if (!(d < best)) continue;  // NaN points never win
      best = d;
      seriesNumber = number;
      index = i;
      found = true;
    }
  }
  return found;
}

void PlotWidget::enterZoom() {
  // A zoom inside a zoom keeps the first saved axes, so leaving returns to the unzoomed view in
  // one step.
  if (zoomed_) return;
  for (AxisId id : {AxisId::X, AxisId::Y, AxisId::Y2}) {
    PlotAxis& a = axis(id);
    // Read before autoSize is cleared; afterwards the old fixed limits would come back instead of
    // the range on screen.
    const AxisRange r = effectiveRange(id);
    saved_[static_cast<int>(id)] = {a.autoSize, a.min, a.max};
    a.autoSize = false;
    a.min = r.min;
    a.max = r.max;
  }
  zoomed_ = true;
  plotChanged();
}

void PlotWidget::leaveZoom() {
  if (!zoomed_) return;
  for (AxisId id : {AxisId::X, AxisId::Y, AxisId::Y2}) {
    PlotAxis& a = axis(id);
    const SavedAxis& s = saved_[static_cast<int>(id)];
    a.autoSize = s.autoSize;
    a.min = s.min;
    a.max = s.max;
  }
  zoomed_ = false;
  plotChanged();
}

void PlotWidget::startRubberBand(QPoint at) {
  band_ = true;
  bandStart_ = bandEnd_ = at;
}

void PlotWidget::finishRubberBand(QPoint at) {
  band_ = false;
  const QRect r = QRect(bandStart_, at).normalized();
  // One short side is enough: a drag of 200 by 3 pixels restores the axes.
  if (std::abs(at.x() - bandStart_.x()) < kZoomMinDragPx ||
      std::abs(at.y() - bandStart_.y()) < kZoomMinDragPx) {
    leaveZoom();
    // leaveZoom() does nothing when not zoomed, but the band still has to vanish from the screen.
    update();
    return;
  }
  // One mapping serves all four limits. Taking it again after x.min changed would convert the
  // right edge with a mixed range.
  const ValueToPixel map = mapping();
  enterZoom();
  PlotAxis& x = axis(AxisId::X);
  PlotAxis& y = axis(AxisId::Y);
  x.min = map.xAt(r.left());
  x.max = map.xAt(r.right());
  // The lower edge of the band has the larger pixel y and the smaller value.
  y.min = map.yAt(r.bottom());
  y.max = map.yAt(r.top());
  plotChanged();
}

void PlotWidget::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const QRect area = plotArea();
  // The border pixels do not count as inside, so a band starts within the frame.
  const bool inside =
      at.x() > area.left() && at.x() < area.right() && at.y() > area.top() && at.y() < area.bottom();
  if (event->button() == Qt::LeftButton && inside && !band_) startRubberBand(at);
}

void PlotWidget::mouseMoveEvent(QMouseEvent* event) {
  if (!band_) return;
  // The cache stays valid, so a drag repaints without rendering the plot again.
  bandEnd_ = event->position().toPoint();
  update();
}

void PlotWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (band_ && event->button() == Qt::LeftButton) finishRubberBand(event->position().toPoint());
}

QRegion PlotWidget::overlayRegion(const CursorOverlay& overlay) const {
  QRegion region;
  if (!overlay.shown || overlay.x < 0) return region;
  // The line is one pixel wide and gets one more on each side: x = 100 covers 99 to 101.
  region += QRect(overlay.x - 1, 0, 3, height());
  if (overlay.cross && overlay.y >= 0) region += QRect(0, overlay.y - 1, width(), 3);
  return region;
}

void PlotWidget::setCursorOverlay(const CursorOverlay& overlay, bool immediate) {
  // Covers the old lines and the new ones, so it must be built before overlay_ is overwritten.
  // Otherwise the old lines would stay on screen.
  const QRegion dirty = overlayRegion(overlay_) + overlayRegion(overlay);
  overlay_ = overlay;
  if (dirty.isEmpty()) return;
  // repaint() draws before it returns, while update() waits for the event loop, where several
  // requests can merge.
  if (immediate) {
    repaint(dirty);
  } else {
    update(dirty);
  }
}

void PlotWidget::resizeEvent(QResizeEvent* event) {
  cacheValid_ = false;
  QWidget::resizeEvent(event);
}

void PlotWidget::paintEvent(QPaintEvent*) {
  const qreal dpr = devicePixelRatioF();
  // Counted in device pixels: 400 by 300 at a ratio of 1.5 needs a cache of 600 by 450.
  const QSize pixels = size() * dpr;
  // With plotting off the old picture stays, unless there is none yet.
  if (cache_.size() != pixels || (!cacheValid_ && plotting_)) {
    cache_ = QPixmap(pixels);
    // Lets render() and drawPixmap work in widget coordinates while the cache keeps full
    // resolution.
    cache_.setDevicePixelRatio(dpr);
    QPainter cp(&cache_);
    render(cp, rect(), RenderMode::Screen);
    cacheValid_ = true;
  }
  QPainter p(this);
  p.drawPixmap(0, 0, cache_);
  // The band and the cursor lines are not in the cache, so moving them costs just a copy of it.
  if (band_) {
    p.setPen(QPen(appearance_.axes, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(bandStart_, bandEnd_).normalized());
  }
  if (overlay_.shown && overlay_.x >= 0) {
    p.setPen(QPen(overlay_.colour, 1));
    p.drawLine(overlay_.x, 0, overlay_.x, height());
    if (overlay_.cross && overlay_.y >= 0) p.drawLine(0, overlay_.y, width(), overlay_.y);
  }
}

}  // namespace platform::plot
