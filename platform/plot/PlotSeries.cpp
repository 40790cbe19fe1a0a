/*
 * Holds the values of one series, or views those of a source, and reports changes to the owning
 * widget. Readers go through values(), which asks the source if there is one; a source exists only
 * in time mode. Extremes widen with each appended point, or come from the block summaries when a
 * whole series is set. Data changes mark the decimation dirty, and it is built again when next
 * asked for. Between hold() and release() the report to the widget waits.
 */
#include "platform/plot/PlotSeries.h"

#include <cmath>

#include "platform/plot/PlotWidget.h"

namespace platform::plot {

PlotSeries::PlotSeries(int number) : number_(number) {}
PlotSeries::~PlotSeries() = default;

void PlotSeries::dropView() {
  source_ = nullptr;
  scale_ = {};
}

// A viewed series takes the values it shows as its own before it changes them.
void PlotSeries::takeOver() {
  if (!source_) return;
  const std::span<const double> shown = values();
  Values copy(shown.size());
  for (std::size_t i = 0; i < shown.size(); ++i) copy[i] = scale_.shown(shown[i]);
  // The source and the scale are needed up to the last value, so the view is dropped after the
  // loop. The copy holds scaled values, which is why the scale goes back to neutral.
  dropView();
  y_ = std::move(copy);
  decimationDirty_ = true;
}

void PlotSeries::resetTime(double interval) {
  dropView();
  x_.clear();
  y_.clear();
  timeMode_ = true;
  interval_ = interval;
  extremes_ = {};
  changed(true);
}

void PlotSeries::resetXY() {
  // resetTime leaves the decimation dirty, so the next one is built in XY mode.
  resetTime(interval_);
  timeMode_ = false;
}

void PlotSeries::clear() {
  dropView();
  x_.clear();
  y_.clear();
  extremes_ = {};
  changed(true);
}

void PlotSeries::widen(double x, double y) {
  // A point with one bad coordinate does not count for either axis.
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  if (!extremes_.valid) {
    extremes_ = {x, x, y, y, true};
    return;
  }
  extremes_.xMin = std::min(extremes_.xMin, x);
  extremes_.xMax = std::max(extremes_.xMax, x);
  extremes_.yMin = std::min(extremes_.yMin, y);
  extremes_.yMax = std::max(extremes_.yMax, y);
}

void PlotSeries::append(double y) {
  takeOver();
  // Before push_back the size is the index of the new point: the third one, at interval 0.5, gets
  // x = 1.0.
  widen(static_cast<double>(y_.size()) * interval_, y);
  y_.push_back(y);
  changed(true);
}

void PlotSeries::append(double x, double y) {
  takeOver();
  if (timeMode_) {
    // The points so far get their time as x.
    for (std::size_t i = 0; i < y_.size(); ++i) x_.push_back(static_cast<double>(i) * interval_);
    timeMode_ = false;
  }
  widen(x, y);
  x_.push_back(x);
  y_.push_back(y);
  changed(true);
}

void PlotSeries::assignTime(Values y, double interval) {
  dropView();
  x_.clear();
  y_ = std::move(y);
  timeMode_ = true;
  interval_ = interval;
  timeExtremes();
  // timeExtremes summed the new values up already: the decimation is current.
  changed(false);
}

void PlotSeries::viewTime(Source source, double interval, double offset, double factor) {
  x_.clear();
  y_ = Values();  // frees the values a copy held
  source_ = std::move(source);
  scale_ = {offset, factor};
  timeMode_ = true;
  interval_ = interval;
  timeExtremes();
  changed(false);
}

// The extremes of a time series from its decimation's block summaries.
void PlotSeries::timeExtremes() {
  extremes_ = {};
  // New values may lie at the same place with the same count, which covers() could not tell apart,
  // so the rebuild is forced.
  decimationDirty_ = true;
  double low = 0.0;
  double high = 0.0;
  // Without a finite value the extremes stay invalid. From here on count() is at least 1.
  if (!decimation().shownRange(low, high)) return;
  extremes_ = {0.0, 0.0, low, high, true};
  const double a = 0.0;
  const double b = static_cast<double>(count() - 1) * interval_;
  // A negative interval puts the last point left of the first.
  extremes_.xMin = std::min(a, b);
  extremes_.xMax = std::max(a, b);
}

double PlotSeries::xAt(int i) const {
  return timeMode_ ? static_cast<double>(i) * interval_ : x_[static_cast<std::size_t>(i)];
}

double PlotSeries::yAt(int i) const { return scale_.shown(values()[static_cast<std::size_t>(i)]); }

void PlotSeries::setColour(QColor colour) {
  if (colour == colour_) return;
  colour_ = colour;
  changed(false);
}

void PlotSeries::setWidth(int px) {
  if (px == width_) return;
  width_ = px;
  changed(false);
}

void PlotSeries::setActive(bool on) {
  if (on == active_) return;
  active_ = on;
  changed(false);
}

void PlotSeries::hold() { ++hold_; }

void PlotSeries::release() {
  // Holds nest: after two calls of hold(), the second release() reports. A release without a hold
  // does nothing.
  if (hold_ == 0 || --hold_ > 0) return;
  if (!changedWhileHeld_) return;
  changedWhileHeld_ = false;
  if (owner_) owner_->seriesChanged();
}

void PlotSeries::changed(bool data) {
  // The flag is set even while held, so decimation() is current during a hold as well.
  if (data) decimationDirty_ = true;
  if (hold_ > 0) {
    changedWhileHeld_ = true;
    return;
  }
  if (owner_) owner_->seriesChanged();
}

const Decimation& PlotSeries::decimation() const {
  const std::span<const double> y = values();
  // A viewed series follows its owner: values moved or resized are summed up again.
  if (!decimationDirty_ && timeMode_ && !decimation_.covers(y)) decimationDirty_ = true;
  if (!decimationDirty_) return decimation_;
  if (timeMode_) {
    decimation_.setTimeSeries(y, interval_, scale_);
  } else {
    // In XY mode there is no source, so the series' own vectors hold the points.
    decimation_.setXYSeries(x_, y_);
  }
  decimationDirty_ = false;
  return decimation_;
}

}  // namespace platform::plot
