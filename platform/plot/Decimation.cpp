/*
 * Turns a series into a short polyline for a plot area, which ColumnSpans can then turn into
 * vertical strokes. The series is held as spans, so the caller's values must stay alive while they
 * are in use. For dense time data, timeColumns computes the index range of a pixel column and
 * takes its extremes from block summaries; otherwise walkPoints visits the points and groups
 * neighbours by column. NaN points stand for gaps in both steps. The summaries hold raw values,
 * and the scale is applied afterwards.
 */
#include "platform/plot/Decimation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/plot/PlotConstants.h"

namespace platform::plot {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::size_t kCacheLineDoubles = 64 / sizeof(double);
constexpr std::size_t kPrefetchColumns = 4;

double clampPx(double v) {
  // NaN passes through, because later steps read it as a gap.
  if (std::isnan(v)) return v;
  return std::clamp(v, -kPixelClampPx, kPixelClampPx);
}

void separate(std::vector<PixelPoint>& out) {
  // Several missing values in a row give one separator, and a line never starts with one.
  if (!out.empty() && !std::isnan(out.back().x)) out.push_back({kNaN, kNaN});
}

// Consecutive points that fall into one pixel column.
struct Run {
  // NaN equals no column, but add() looks at points first, so this value is never compared.
  double column = kNaN;
  PixelPoint entry, exit;
  double low = kInf, high = -kInf;
  int points = 0;

  // A single point goes out once, more points as four: the y values 5, 9, 1, 4 in one column
  // become 5, 1, 9, 4. Entry and exit keep the joins to the neighbouring columns right.
  void flush(std::vector<PixelPoint>& out) {
    if (points == 0) return;
    out.push_back(entry);
    if (points > 1) {
      out.push_back({entry.x, low});
      out.push_back({entry.x, high});
      out.push_back(exit);
    }
    points = 0;
  }
  void add(PixelPoint p, std::vector<PixelPoint>& out) {
    const double col = std::floor(p.x);
    // Only consecutive points are grouped. An XY line that comes back to an earlier column starts
    // a new run there, so the drawing order is kept.
    if (points > 0 && col != column) flush(out);
    if (points == 0) {
      column = col;
      entry = p;
      low = high = p.y;
    }
    low = std::min(low, p.y);
    high = std::max(high, p.y);
    exit = p;
    ++points;
  }
};

}  // namespace

// Four lanes apiece, so that the comparisons do not wait on each other.
void ScanMinMax(const double* y, std::size_t a, std::size_t b, double& mn, double& mx) {
  // Starting from the values passed in lets a caller carry extremes over several ranges, as
  // rangeMinMax does. An empty range leaves them unchanged.
  double lo[4] = {mn, mn, mn, mn};
  double hi[4] = {mx, mx, mx, mx};
  std::size_t i = a;
  for (; i + 4 <= b; i += 4) {
    for (std::size_t k = 0; k < 4; ++k) {
      const double v = y[i + k];
      // A comparison with NaN is false, so the lane keeps its value. Swapping the operands' roles
      // or using std::min carelessly could let NaN in.
      lo[k] = v < lo[k] ? v : lo[k];
      hi[k] = v > hi[k] ? v : hi[k];
    }
  }
  // The rest that does not fill four lanes: for ten values, the last two.
  for (; i < b; ++i) {
    lo[0] = y[i] < lo[0] ? y[i] : lo[0];
    hi[0] = y[i] > hi[0] ? y[i] : hi[0];
  }
  mn = std::min({lo[0], lo[1], lo[2], lo[3]});
  mx = std::max({hi[0], hi[1], hi[2], hi[3]});
}

bool ValueToPixel::consistent() const {
  // Comparisons with NaN are false, so NaN limits fail too. The differences are tested because two
  // finite limits can still be too far apart for a double.
  return xMax > xMin && yMax > yMin && std::isfinite(xMax - xMin) && std::isfinite(yMax - yMin) &&
         width > 0 && height > 0;
}

// With limits 0 to 10, left 64 and width 200, x = 5 lands on pixel 164.
double ValueToPixel::px(double x) const { return clampPx(left + (x - xMin) * width / (xMax - xMin)); }
// Pixels grow downwards, so yMax lies at the top edge.
double ValueToPixel::py(double y) const { return clampPx(top + (yMax - y) * height / (yMax - yMin)); }
// The inverse of px() for positions that were not clamped.
double ValueToPixel::xAt(double p) const { return xMin + (p - left) * (xMax - xMin) / width; }
double ValueToPixel::yAt(double p) const { return yMax - (p - top) * (yMax - yMin) / height; }

LineDrawing ColumnSpans(const std::vector<PixelPoint>& polyline) {
  LineDrawing out;
  bool open = false;
  double column = 0.0;
  double top = 0.0;
  double bottom = 0.0;
  auto flush = [&] {
    // Pixel column 7 is drawn at 7.5, its middle.
    if (open) out.spans.push_back({column + 0.5, top, bottom});
    open = false;
  };
  auto cover = [&](double c, double a, double b) {
    // One column is open at a time; covering another one closes it first.
    if (open && c != column) flush();
    if (!open) {
      open = true;
      column = c;
      top = bottom = a;
    }
    top = std::min({top, a, b});
    bottom = std::max({bottom, a, b});
  };
  // Points into polyline, which stays unchanged during the loop.
  const PixelPoint* previous = nullptr;
  for (const PixelPoint& p : polyline) {
    if (std::isnan(p.x) || std::isnan(p.y)) {
      flush();
      previous = nullptr;
      continue;
    }
    const double c = std::floor(p.x);
    const double pc = previous ? std::floor(previous->x) : c;
    if (!previous || c == pc) {
      // Starting at the previous y joins the two points even when they are far apart in height.
      cover(c, previous ? previous->y : p.y, p.y);
    } else if (std::fabs(c - pc) == 1.0) {
      // A step into the next column: each column takes its part of it.
      const double edge = std::max(c, pc);
      // From (3.5, 10) to (4.5, 20) the edge is 4 and the cut 15: column 3 covers 10 to 15 and
      // column 4 covers 15 to 20. The same formula serves a step to the left.
      const double cut = previous->y + (edge - previous->x) / (p.x - previous->x) * (p.y - previous->y);
      cover(pc, previous->y, cut);
      cover(c, cut, p.y);
    } else {
      // The column left behind is closed and the jump becomes a line of its own. The new column
      // then starts at p alone, ready for further points.
      flush();
      out.lines.push_back(*previous);
      out.lines.push_back(p);
      cover(c, p.y, p.y);
    }
    previous = &p;
  }
  flush();
  return out;
}

void Decimation::setTimeSeries(std::span<const double> y, double interval, Scale scale) {
  x_ = {};
  y_ = y;
  interval_ = interval;
  scale_ = scale;
  timeMode_ = true;
  buildBlocks();
}

void Decimation::setXYSeries(std::span<const double> x, std::span<const double> y) {
  // Both spans are cut to the shorter length, so an index valid for y_ is valid for x_.
  x_ = x.subspan(0, std::min(x.size(), y.size()));
  y_ = y.subspan(0, x_.size());
  timeMode_ = false;
  scale_ = {};
  blockMin_.clear();
  blockMax_.clear();
}

void Decimation::clear() {
  x_ = y_ = {};
  blockMin_.clear();
  blockMax_.clear();
}

void Decimation::buildBlocks() {
  // Rounds up, so a partly filled last block counts: 130 values give three blocks, the last with
  // two values.
  const std::size_t blocks = (y_.size() + kDecimationBlockPoints - 1) / kDecimationBlockPoints;
  // A block of nothing but NaN keeps +inf and -inf, which change no minimum or maximum later.
  blockMin_.assign(blocks, kInf);
  blockMax_.assign(blocks, -kInf);
  for (std::size_t b = 0; b < blocks; ++b) {
    const std::size_t end = std::min(y_.size(), (b + 1) * kDecimationBlockPoints);
    double mn = kInf;
    double mx = -kInf;
    ScanMinMax(y_.data(), b * kDecimationBlockPoints, end, mn, mx);
    blockMin_[b] = mn;
    blockMax_[b] = mx;
  }
}

bool Decimation::shownRange(double& low, double& high) const {
  double mn = kInf;
  double mx = -kInf;
  if (timeMode_) {
    for (std::size_t b = 0; b < blockMin_.size(); ++b) {
      mn = std::min(mn, blockMin_[b]);
      mx = std::max(mx, blockMax_[b]);
    }
  }
  const double a = scale_.shown(mn);
  const double b = scale_.shown(mx);
  // A negative factor swaps the two ends, so they are put in order again.
  low = std::min(a, b);
  high = std::max(a, b);
  if (mn <= mx && std::isfinite(low) && std::isfinite(high)) return true;
  // Infinite values (or no summaries): the finite ones, one by one.
  bool any = false;
  for (const double v : y_) {
    const double shown = scale_.shown(v);
    if (!std::isfinite(shown)) continue;
    low = any ? std::min(low, shown) : shown;
    high = any ? std::max(high, shown) : shown;
    any = true;
  }
  return any;
}

double Decimation::xOf(std::size_t i) const { return timeMode_ ? static_cast<double>(i) * interval_ : x_[i]; }

void Decimation::rangeMinMax(std::size_t from, std::size_t to, double& mn, double& mx) const {
  // Rounds up to the first block that starts inside the range. From 100 to 300, blocks 2 and 3 are
  // whole, and the values 100 to 127 and 256 to 299 are read singly.
  const std::size_t firstFull = (from + kDecimationBlockPoints - 1) / kDecimationBlockPoints;
  const std::size_t endFull = to / kDecimationBlockPoints;
  // No whole block lies inside, so the summaries cannot help.
  if (firstFull >= endFull) {
    ScanMinMax(y_.data(), from, to, mn, mx);
    return;
  }
  ScanMinMax(y_.data(), from, firstFull * kDecimationBlockPoints, mn, mx);
  for (std::size_t b = firstFull; b < endFull; ++b) {
    mn = std::min(mn, blockMin_[b]);
    mx = std::max(mx, blockMax_[b]);
  }
  ScanMinMax(y_.data(), endFull * kDecimationBlockPoints, to, mn, mx);
}

std::vector<PixelPoint> Decimation::polyline(const ValueToPixel& map) const {
  std::vector<PixelPoint> out;
  const std::size_t n = y_.size();
  if (n == 0 || !map.consistent()) return out;
  // Indexes can be computed from x only with a positive, finite interval; otherwise all points are
  // walked.
  if (!timeMode_ || !(interval_ > 0.0) || !std::isfinite(interval_)) {
    walkPoints(map, 0, n - 1, out);
    return out;
  }
  // Visible indexes plus one neighbour on each side, so that the line
  // reaches the plot's edges.
  const double lo = std::floor(map.xMin / interval_) - 1.0;
  const double hi = std::ceil(map.xMax / interval_) + 1.0;
  // Tested and clamped as doubles, because converting a negative or too large double to size_t is
  // undefined.
  if (hi < 0.0 || lo > static_cast<double>(n - 1)) return out;
  const auto first = static_cast<std::size_t>(std::max(lo, 0.0));
  const auto last = static_cast<std::size_t>(std::min(hi, static_cast<double>(n - 1)));
  // A plot 500 pixels wide walks up to 1000 points and summarises columns above that.
  if (static_cast<double>(last - first + 1) <= map.width * kDecimateAbovePointsPerColumn) {
    walkPoints(map, first, last, out);
  } else {
    timeColumns(map, first, last, out);
  }
  return out;
}

void Decimation::walkPoints(const ValueToPixel& map, std::size_t first, std::size_t last,
                            std::vector<PixelPoint>& out) const {
  Run run;
  // Here last is included, unlike the half-open ranges of ScanMinMax and rangeMinMax.
  for (std::size_t i = first; i <= last; ++i) {
    const PixelPoint p{map.px(xOf(i)), map.py(scale_.shown(y_[i]))};
    if (std::isnan(p.x) || std::isnan(p.y)) {
      // The run must go out before the separator, or its points would land behind the gap.
      run.flush(out);
      separate(out);
      continue;
    }
    run.add(p, out);
  }
  run.flush(out);
}

void Decimation::prefetchBlock(std::size_t index) const {
  // A boundary can be one past the last value, where there is nothing to fetch.
  if (index >= y_.size()) return;
  const double* block = y_.data() + index / kDecimationBlockPoints * kDecimationBlockPoints;
  const std::size_t count = std::min(kDecimationBlockPoints, y_.size() - (block - y_.data()));
  for (std::size_t i = 0; i < count; i += kCacheLineDoubles) __builtin_prefetch(block + i);
}

void Decimation::timeColumns(const ValueToPixel& map, std::size_t first, std::size_t last,
                             std::vector<PixelPoint>& out) const {
  const auto columns = static_cast<std::size_t>(std::ceil(map.width));
  out.reserve(columns * 2 + 4);
  // Index where column c begins: the first point at or after its left edge.
  auto boundary = [&](std::size_t c) {
    // The end of one column is the start of the next, so no index is drawn twice or lost. The
    // clamp keeps the index within the visible points.
    const double idx = std::ceil(map.xAt(map.left + static_cast<double>(c)) / interval_);
    return static_cast<std::size_t>(
        std::clamp(idx, static_cast<double>(first), static_cast<double>(last + 1)));
  };
  std::size_t a = boundary(0);
  // The neighbour left of the plot area belongs to no column, yet the line has to come from it.
  if (a > first) walkPoints(map, first, a - 1, out);
  for (std::size_t c = 0; c < columns; ++c) {
    const std::size_t b = boundary(c + 1);
    // The values a column reads one by one lie in the blocks at its edges,
    // kilobytes apart: asked for a few columns ahead, they are in the cache
    // when their column comes.
    prefetchBlock(boundary(c + 1 + kPrefetchColumns));
    if (b <= a) continue;
    double mn = kInf;
    double mx = -kInf;
    rangeMinMax(a, b, mn, mx);
    // The column holds only NaN, so the line breaks. NaN beside real values is skipped and leaves
    // no gap.
    if (mn > mx) {
      separate(out);
    } else {
      // Low and high of the column, in the order that continues the line
      // with the shorter jump: one vertical stroke per column.
      const double x = map.left + static_cast<double>(c) + 0.5;
      // A negative factor turns the column upside down.
      const double low = map.py(scale_.factor < 0.0 ? scale_.shown(mx) : scale_.shown(mn));
      const double high = map.py(scale_.factor < 0.0 ? scale_.shown(mn) : scale_.shown(mx));
      // After a y of 80, a column with low at 90 and high at 20 starts with low, a jump of 10
      // instead of 60. At the start or after a gap, low comes first.
      const double previous = out.empty() || std::isnan(out.back().y) ? low : out.back().y;
      const bool lowFirst = std::fabs(low - previous) <= std::fabs(high - previous);
      out.push_back({x, lowFirst ? low : high});
      if (low != high) out.push_back({x, lowFirst ? high : low});
    }
    a = b;
  }
  // Points right of the last column, which carry the line to the edge.
  if (a <= last) walkPoints(map, a, last, out);
}

}  // namespace platform::plot
