// Norming of the chart: automatic factors, norming to the current curve,
// maximising a curve, vertical centring.

#include "viewer/ui/TZanXYGraph.h"

#include "viewer/core/Norming.h"
#include "viewer/ui/TLegendGrid.h"

namespace viewer::ui {

using platform::plot::AxisId;
using platform::plot::PlotAxis;

// Factors and y limits come from one result and belong together. Without a result the chart stays
// untouched. Centring comes last because its offsets depend on the new factors and limits.
void TZanXYGraph::AutoNorm() {
  PlottingPause pause(*this);
  const auto result = AutoNormFactors(*kurven_, !verticalCentering_, NormierungNachEinheiten);
  if (!result) return;
  for (int i = 0; i < kurven_->Anzahl(); ++i)
    kurven_->Kurve(i)->SetFaktor(result->faktoren[static_cast<std::size_t>(i)]);
  PlotAxis& y = axis(AxisId::Y);
  y.min = result->yAxis.min;
  y.max = result->yAxis.max;
  plotChanged();
  CenterVertically();
}

// Scales every factor and the y limits by the same a, so the current curve gets factor 1 and the
// axis reads in its values while the picture keeps its shape. With factors 0.5 (current) and 3 and
// an axis of 0 to 10, a is 2: the factors become 1 and 6, the axis 0 to 20.
void TZanXYGraph::NormToCurrentCurve() {
  TKurve* current = kurven_->Kurve(kurven_->AktuelleKurve());
  if (!current || current->Faktor() == 0.0) return;
  const double a = 1.0 / current->Faktor();
  if (a == 1.0) return;
  PlottingPause pause(*this);
  for (int i = 0; i < kurven_->Anzahl(); ++i) kurven_->Kurve(i)->SetFaktor(a * kurven_->Kurve(i)->Faktor());
  PlotAxis& y = axis(AxisId::Y);
  if (!zoomed()) {
    y.min *= a;
    y.max *= a;
  } else {
    // The unzoomed y limits scale as well; the zoomed x limits stay.
    const PlotAxis x = axis(AxisId::X);
    // Taken before leaveZoom, because y refers to the live axis and leaveZoom changes its limits.
    // The scaled full limits must be in place before enterZoom, and the zoomed ones are set after
    // it.
    const double zoomedMin = y.min * a;
    const double zoomedMax = y.max * a;
    leaveZoom();
    y.min *= a;
    y.max *= a;
    enterZoom();
    y.min = zoomedMin;
    y.max = zoomedMax;
    axis(AxisId::X).min = x.min;
    axis(AxisId::X).max = x.max;
  }
  plotChanged();
  CenterVertically();
}

// Mode 1 fits the curve to the existing y axis, first shifted to include zero unless curves are
// centred. Other modes fit the size only and then move the axis to the curve.
void TZanXYGraph::MaximizeCurrentCurve(int mode) {
  TKurve* current = kurven_->Kurve(kurven_->AktuelleKurve());
  if (!current) return;
  PlottingPause pause(*this);
  leaveZoom();
  PlotAxis& y = axis(AxisId::Y);
  if (mode == 1) {
    if (!verticalCentering_) {
      const MinMax shifted = ShiftToIncludeZero({y.min, y.max});
      y.min = shifted.min;
      y.max = shifted.max;
    }
    current->SetFaktor(FitFactor(*current, !verticalCentering_, y.min, y.max));
  } else {
    current->SetFaktor(FitFactor(*current, false, y.min, y.max));
    const MinMax range = SeriesRange(*current);
    // Brings the two middles together. A curve from 20 to 30 on an axis from 0 to 10 gives 25 - 5
    // = 20, and the axis becomes 20 to 30.
    const double shift = (range.min + range.max) / 2.0 - (y.min + y.max) / 2.0;
    y.min += shift;
    y.max += shift;
  }
  plotChanged();
}

void TZanXYGraph::MaximizeAllCurves() {
  leaveZoom();
  AutoNorm();
}

void TZanXYGraph::CenterVertically() {
  if (!verticalCentering_) return;
  const PlotAxis& y = axis(AxisId::Y);
  const PlotAxis& x = axis(AxisId::X);
  const double middle = (y.min + y.max) / 2.0;
  const int a = NearestSampleAt(x.min);
  const int c = NearestSampleAt(x.max);
  // Notifications are held back while each curve gets its offset; rows and series are then
  // refreshed once for all curves, before notifications resume.
  kurven_->SuspendNotifications();
  for (int i = 0; i < kurven_->Anzahl(); ++i) {
    TKurve& k = *kurven_->Kurve(i);
    const MinMax mm = CurveMinMax(k, a - 1, c - 1, false);
    k.SetOffset(CenteringOffset(mm, k.Faktor(), middle));
  }
  refreshRows(-1);
  RebuildSeries(-1);
  kurven_->ResumeNotifications();
}

// Switching off sets every offset to 0, including offsets that did not come from centring.
void TZanXYGraph::SetVerticalCentering(bool on) {
  if (on == verticalCentering_) return;
  verticalCentering_ = on;
  if (on) {
    CenterVertically();
    return;
  }
  PlottingPause pause(*this);
  for (int i = 0; i < kurven_->Anzahl(); ++i) kurven_->Kurve(i)->SetOffset(0.0);
}

}  // namespace viewer::ui
