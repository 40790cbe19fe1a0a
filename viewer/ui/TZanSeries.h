#pragma once
// One curve's series on the chart (series number = curve index + 1). Points
// are always appended in the order given, never sorted or merged.

#include "platform/plot/PlotSeries.h"

namespace viewer::ui {

class TZanSeries : public platform::plot::PlotSeries {
 public:
  explicit TZanSeries(int number) : PlotSeries(number) {}

  int LineWidth() const { return width(); }
  // Repaints the series when the width changes.
  void SetLineWidth(int px) { setWidth(px); }
  bool AllwaysAppend() const { return true; }
};

}  // namespace viewer::ui
