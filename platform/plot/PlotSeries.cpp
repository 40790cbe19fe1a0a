#include "platform/plot/PlotSeries.h"

#include <cmath>

#include "platform/plot/PlotWidget.h"

namespace platform::plot {

PlotSeries::PlotSeries(int number) : number_(number) {}
PlotSeries::~PlotSeries() = default;

void PlotSeries::resetTime(double interval) {
  x_.clear();
  y_.clear();
  timeMode_ = true;
  interval_ = interval;
  extremes_ = {};
  changed(true);
}

void PlotSeries::resetXY() {
  resetTime(interval_);
  timeMode_ = false;
}

void PlotSeries::clear() {
  x_.clear();
  y_.clear();
  extremes_ = {};
  changed(true);
}

void PlotSeries::widen(double x, double y) {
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
  widen(static_cast<double>(y_.size()) * interval_, y);
  y_.push_back(y);
  changed(true);
}

void PlotSeries::append(double x, double y) {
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
  x_.clear();
  y_ = std::move(y);
  timeMode_ = true;
  interval_ = interval;
  extremes_ = {};
  for (std::size_t i = 0; i < y_.size(); ++i) {
    const double v = y_[i];
    if (!std::isfinite(v)) continue;
    if (!extremes_.valid) {
      extremes_ = {0, 0, v, v, true};
    } else {
      extremes_.yMin = v < extremes_.yMin ? v : extremes_.yMin;
      extremes_.yMax = v > extremes_.yMax ? v : extremes_.yMax;
    }
  }
  if (extremes_.valid) {
    const double a = 0.0;
    const double b = static_cast<double>(y_.size() - 1) * interval_;
    extremes_.xMin = std::min(a, b);
    extremes_.xMax = std::max(a, b);
  }
  changed(true);
}

double PlotSeries::xAt(int i) const {
  return timeMode_ ? static_cast<double>(i) * interval_ : x_[static_cast<std::size_t>(i)];
}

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
  if (hold_ == 0 || --hold_ > 0) return;
  if (!changedWhileHeld_) return;
  changedWhileHeld_ = false;
  if (owner_) owner_->seriesChanged();
}

void PlotSeries::changed(bool data) {
  if (data) decimationDirty_ = true;
  if (hold_ > 0) {
    changedWhileHeld_ = true;
    return;
  }
  if (owner_) owner_->seriesChanged();
}

const Decimation& PlotSeries::decimation() const {
  if (!decimationDirty_) return decimation_;
  if (timeMode_) {
    decimation_.setTimeSeries(y_, interval_);
  } else {
    decimation_.setXYSeries(x_, y_);
  }
  decimationDirty_ = false;
  return decimation_;
}

}  // namespace platform::plot
