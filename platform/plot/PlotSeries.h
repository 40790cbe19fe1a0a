#pragma once
// One series of a plot, identified by its number. Points stay in the order
// they were added (never sorted, never merged). In time mode the series
// keeps no x values: point i lies at x = i x interval. A held series
// collects changes and repaints once when released. A viewed series shows
// values that its owner keeps, scaled as it is drawn, so millions of
// samples are never held twice.

#include <QColor>

#include <functional>
#include <span>
#include <vector>

#include "platform/fs/LargeArrayAllocator.h"
#include "platform/plot/Decimation.h"

namespace platform::plot {

class PlotWidget;

struct SeriesExtremes {
  double xMin = 0.0;
  double xMax = 0.0;
  double yMin = 0.0;
  double yMax = 0.0;
  bool valid = false;  // false until a point with finite values is added
};

class PlotSeries {
 public:
  // Values of a series; resize() leaves new values for the caller to fill.
  using Values = std::vector<double, platform::fs::LargeArrayAllocator<double, false>>;

  explicit PlotSeries(int number);
  virtual ~PlotSeries();
  PlotSeries(const PlotSeries&) = delete;
  PlotSeries& operator=(const PlotSeries&) = delete;

  int number() const { return number_; }

  // Empties the series and sets time mode with this interval.
  void resetTime(double interval);
  // Empties the series and sets XY mode.
  void resetXY();
  void clear();
  void append(double y);            // time mode
  void append(double x, double y);  // XY mode
  void assignTime(Values y, double interval);
  // The values the source gives, in time mode, shown as (value + offset) x
  // factor. The source is asked again at every use, so values that their
  // owner moved or freed are never read; it may give none.
  using Source = std::function<std::span<const double>()>;
  void viewTime(Source source, double interval, double offset, double factor);

  bool timeMode() const { return timeMode_; }
  double interval() const { return interval_; }
  int count() const { return static_cast<int>(values().size()); }
  double xAt(int i) const;  // 0-based
  double yAt(int i) const;  // as shown
  const SeriesExtremes& extremes() const { return extremes_; }

  QColor colour() const { return colour_; }
  void setColour(QColor colour);
  int width() const { return width_; }
  void setWidth(int px);
  bool active() const { return active_; }
  void setActive(bool on);

  void hold();
  void release();
  bool held() const { return hold_ > 0; }

  const Decimation& decimation() const;

 protected:
  void changed(bool data);

 private:
  friend class PlotWidget;
  void widen(double x, double y);
  void dropView();
  void takeOver();
  void timeExtremes();
  std::span<const double> values() const { return source_ ? source_() : std::span<const double>(y_); }

  PlotWidget* owner_ = nullptr;
  int number_;
  bool timeMode_ = true;
  double interval_ = 1.0;
  Values x_;
  Values y_;
  Source source_;
  Scale scale_;
  SeriesExtremes extremes_;
  QColor colour_ = Qt::black;
  int width_ = 1;
  bool active_ = true;
  int hold_ = 0;
  bool changedWhileHeld_ = false;
  mutable bool decimationDirty_ = true;
  mutable Decimation decimation_;
};

}  // namespace platform::plot
