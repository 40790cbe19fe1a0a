#pragma once
// Min/max decimation of one series for drawing: per pixel column only the
// entry, lowest, highest and exit value are drawn, so millions of points
// cost about four points per column. Qt-free; works on spans that the
// series owns and keeps its min/max summaries per block until the data
// changes.

#include <span>
#include <vector>

namespace platform::plot {

struct PixelPoint {
  double x = 0.0;
  double y = 0.0;
};

// How a series shows its values: (value + offset) x factor.
struct Scale {
  double offset = 0.0;
  double factor = 1.0;
  double shown(double v) const { return (v + offset) * factor; }
};

// Linear value-to-pixel conversion of a plot area; pixels are clamped to
// +-kPixelClampPx.
struct ValueToPixel {
  double xMin = 0.0;
  double xMax = 1.0;
  double yMin = 0.0;
  double yMax = 1.0;
  double left = 0.0;
  double top = 0.0;
  double width = 1.0;
  double height = 1.0;

  bool consistent() const;  // both ranges non-empty and finite
  double px(double x) const;
  double py(double y) const;
  double xAt(double px) const;
  double yAt(double py) const;
};

// The stretch of one pixel column that a line covers, as a vertical line
// from top to bottom at x (the column's middle).
struct ColumnSpan {
  double x = 0.0;
  double top = 0.0;
  double bottom = 0.0;
};

// A polyline as it is drawn: where it stays within a pixel column or steps
// to the next one, one vertical span per column it passes (its joins cut
// where they cross into the next column), however many points the column
// holds; longer steps stay lines (pairs of points). Dense and smooth data
// then cost about the same, a span per column.
struct LineDrawing {
  std::vector<ColumnSpan> spans;
  std::vector<PixelPoint> lines;
};
LineDrawing ColumnSpans(const std::vector<PixelPoint>& polyline);

// Lowers mn and raises mx to the lowest and highest of y[a, b); NaN values
// are skipped (and a NaN passed in stays). At the speed of reading memory.
void ScanMinMax(const double* y, std::size_t a, std::size_t b, double& mn, double& mx);

class Decimation {
 public:
  // Points at x = index x interval, shown through the scale.
  void setTimeSeries(std::span<const double> y, double interval, Scale scale = {});
  // Points in the order given; x need not rise.
  void setXYSeries(std::span<const double> x, std::span<const double> y);
  void clear();

  // The line to draw in pixels: per pixel column its lowest and highest value
  // (in the order that continues the line). A point with NaN coordinates separates runs:
  // values that are NaN are left out and break the line.
  std::vector<PixelPoint> polyline(const ValueToPixel& map) const;
  // Whether these are the values summed up (same place, same count).
  bool covers(std::span<const double> y) const { return y.data() == y_.data() && y.size() == y_.size(); }
  // Lowest and highest finite value as shown; false when there is none.
  bool shownRange(double& low, double& high) const;

 private:
  void buildBlocks();
  void timeColumns(const ValueToPixel& map, std::size_t first, std::size_t last,
                   std::vector<PixelPoint>& out) const;
  void walkPoints(const ValueToPixel& map, std::size_t first, std::size_t last,
                  std::vector<PixelPoint>& out) const;
  double xOf(std::size_t i) const;
  void prefetchBlock(std::size_t index) const;
  void rangeMinMax(std::size_t from, std::size_t to, double& mn, double& mx) const;

  std::span<const double> x_;
  std::span<const double> y_;
  double interval_ = 0.0;
  Scale scale_;
  bool timeMode_ = true;
  std::vector<double> blockMin_;
  std::vector<double> blockMax_;
};

}  // namespace platform::plot
