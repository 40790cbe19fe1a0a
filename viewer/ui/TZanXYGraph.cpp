// The chart's curve set, change table, series rebuilds, legend coupling,
// trigger mark and x curve.

#include "viewer/ui/TZanXYGraph.h"

#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <thread>
#include <atomic>

#include "platform/text/Text.h"
#include "viewer/core/CurveValueText.h"
#include "viewer/core/CursorMath.h"
#include "viewer/core/Grafikfilter.h"
#include "viewer/core/Norming.h"
#include "viewer/core/ViewerConstants.h"
#include "viewer/core/ParserErrors.h"
#include "viewer/ui/Colours.h"
#include "viewer/ui/TLegendGrid.h"
#include "viewer/ui/UiTexts.h"

namespace viewer::ui {

using platform::plot::AxisId;
using platform::plot::PlotAxis;
using platform::text::cp1252ToUtf8;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A new label stays hidden until placeLabels positions it and shows it.
QLabel* makeLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  QFont f = label->font();
  f.setPointSize(10);
  label->setFont(f);
  // Mouse events go through to the chart beneath, as if the label were not there.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  label->hide();
  return label;
}

// A displayed value; NaN when the curve's formula fails at that sample.
double displayed(TKurve& k, int j) {
  // The offset is added before the factor is applied: a value of 3 with offset -1 and factor 2
  // gives (3 - 1) * 2 = 4. fillDisplayed, fillSeries and cursorPoint must keep the same order, or
  // the cursor leaves the curve.
  try {
    return (k.Anzeigewert(j) + k.Offset()) * k.Faktor();
  } catch (const EvaluationError&) {
    return kNaN;
  }
}

// The caller sizes y, and that size decides how many samples are read. Stored values are fetched
// as one block and scaled in place. When the curve cannot supply them so, each sample goes through
// displayed(), where a failing formula turns only its own sample into NaN.
void fillDisplayed(TKurve& k, TZanSeries::Values& y) {
  const int count = static_cast<int>(y.size());
  if (!k.StoredAnzeigewerte(0, count, y.data())) {
    for (int j = 0; j < count; ++j) y[static_cast<std::size_t>(j)] = displayed(k, j);
    return;
  }
  const double offset = k.Offset();
  const double factor = k.Faktor();
  for (double& v : y) v = (v + offset) * factor;
}

// The displayed values of every stored curve of a large set that the chart
// cannot show in place (a display format changes them), computed side by
// side: reading stored values changes nothing, whereas a formula keeps its
// evaluation state and is left to the caller's thread.
std::vector<std::optional<TZanSeries::Values>> storedCurvesInParallel(TKurven& set) {
  const int count = set.Anzahl();
  const auto n = static_cast<std::size_t>(std::max(set.Werteanzahl(), 0));
  std::vector<std::optional<TZanSeries::Values>> out(static_cast<std::size_t>(count));
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  // With a single core or a small set all slots stay empty, and fillSeries then computes each
  // curve itself on the caller's thread.
  if (cores < 2 || n * static_cast<std::size_t>(count) < kParallelValues) return out;
  std::atomic<int> next{0};
  // The shared counter hands each curve index to exactly one thread, so each slot of out has a
  // single writer and needs no lock.
  auto work = [&] {
    for (int i = next++; i < count; i = next++) {
      TKurve& k = *set.Kurve(i);
      // Skipped curves keep an empty slot: formulas must not run here, and curves with directly
      // stored display values are usually viewed in place, without a copy.
      if (!k.Formel().empty() || !k.GespeicherteAnzeigewerte().empty()) continue;
      TZanSeries::Values y;
      y.resize(n);
      fillDisplayed(k, y);
      out[static_cast<std::size_t>(i)] = std::move(y);
    }
  };
  std::vector<std::thread> helpers;
  // The calling thread works too, so one helper fewer is started: 8 cores and 3 curves give 3
  // threads, 2 of them helpers.
  const unsigned threads = std::min<unsigned>(cores, static_cast<unsigned>(count));
  for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(work);
  work();
  // All helpers must end before the return, because work refers to local variables of this
  // function.
  for (std::thread& t : helpers) t.join();
  return out;
}

// The value without offset and factor. The XY mode uses it for x positions, so scaling the x curve
// does not move the points of the others.
double plain(TKurve& k, int j) {
  try {
    return k.Anzeigewert(j);
  } catch (const EvaluationError&) {
    return kNaN;
  }
}

}  // namespace

// was_ takes the plotting state before it is switched off. A nested pause therefore remembers
// "off" and leaves plotting off when it ends.
TZanXYGraph::PlottingPause::PlottingPause(TZanXYGraph& graph) : graph_(graph), was_(graph.plotting()) {
  graph_.setPlotting(false);
  ++graph_.pauseDepth_;
}

TZanXYGraph::PlottingPause::~PlottingPause() {
  // The collected rebuilds run while plotting is still off; restoring the state first would let
  // half-filled series be painted. An inner pause only lowers the depth, say from 2 to 1, and
  // leaves the requests to the outer one.
  if (--graph_.pauseDepth_ == 0) graph_.flushRebuilds();
  graph_.setPlotting(was_);
}

TZanXYGraph::TZanXYGraph(QWidget* parent) : PlotWidget(parent), kurven_(std::make_unique<TKurven>()) {
  // The handler holds a plain pointer to this chart, which is why the destructor takes it out
  // again.
  kurven_->SetOnChange([this](int index, int kind, int info) { CurvesChanged(index, kind, info); });
  valueLabel_ = makeLabel(this);
  valueLabel_->setAttribute(Qt::WA_TranslucentBackground);
  timeLabel_ = makeLabel(this);
  timeLabel_->setAutoFillBackground(true);
  setFocusPolicy(Qt::ClickFocus);
  setMouseTracking(true);
  PlotAxis& x = axis(AxisId::X);
  // Automatic ranges are off on both axes because this class sets and scrolls the ranges itself.
  x.autoSize = false;
  PlotAxis& y = axis(AxisId::Y);
  y.autoSize = false;
  y.min = -1.0;
  y.max = 1.0;
}

// The curve set is a member and outlives this body, so its callback is cleared first and cannot
// reach a chart that is being destroyed. The legend points into the same set and has to let go of
// it as well.
TZanXYGraph::~TZanXYGraph() {
  kurven_->SetOnChange({});
  if (legend_) legend_->SetKurven(nullptr);
}

void TZanXYGraph::Loaded() {
  axis(AxisId::X).title = QString::fromUtf8(cp1252ToUtf8(kZeitachseTitel));
  appearance().title.clear();
  ApplyBackground(blackBackground_);
}

void TZanXYGraph::LoadFromFile(const std::string& path) { LoadRecording(*kurven_, path); }
void TZanXYGraph::SaveToFile(const std::string& path) { SaveRecording(*kurven_, path); }

std::unique_ptr<platform::plot::PlotSeries> TZanXYGraph::createSeries(int number) {
  return std::make_unique<TZanSeries>(number);
}

// The cast relies on createSeries making every series a TZanSeries.
TZanSeries& TZanXYGraph::GetSeries(int number) { return static_cast<TZanSeries&>(series(number)); }

void TZanXYGraph::SetLegendGrid(TLegendGrid* grid) {
  legend_ = grid;
  if (legend_) RebuildLegend();
}

void TZanXYGraph::CurvesChanged(int index, int kind, int info) {
  // Change kinds without a matching reason end here and reach neither the chart nor OnChange.
  if (const auto reason = ReasonForKind(kind)) Change(index, *reason, info);
}

void TZanXYGraph::fire(int index, TReason reason, int info) {
  if (onChange_) onChange_(index, reason, info);
}

// Updates the chart for one reason and then reports it, so the OnChange handler finds the series
// already up to date. Reasons concerning the whole set return early because changeWholeSet fires
// by itself. An unlisted reason changes nothing here but is still reported.
void TZanXYGraph::Change(int index, int reason, int info) {
  switch (reason) {
    case kReasonGeladen:
    case kReasonAlles:
    case kReasonKurveNeu:
    case kReasonAnzeigeformat:
    case kReasonXKurve:
      changeWholeSet(index, reason, info);
      return;
    case kReasonOffset:
    case kReasonFormel:
      RebuildSeries(index);
      break;
    case kReasonFaktor:
      CenterVertically();
      RebuildSeries(index);
      break;
    case kReasonSichtbar:
      // Visibility and colour are set on the existing series; its points need no rebuild.
      if (TKurve* k = kurven_->Kurve(index)) GetSeries(index + 1).setActive(k->Sichtbar());
      invalidateLabels();
      break;
    case kReasonFarbe:
      if (TKurve* k = kurven_->Kurve(index)) GetSeries(index + 1).setColour(toQColor(k->Farbe()));
      invalidateLabels();
      break;
    case kReasonTriggerzeit:
      UpdateTriggerMark();
      break;
    case kReasonAktuelleKurve:
      // For this reason info carries the index of the previously current curve.
      changeCurrentCurve(index, info);
      break;
    default:
      break;
  }
  if (reason == kReasonOffset || reason == kReasonSichtbar || reason == kReasonFarbe ||
      reason == kReasonFaktor || reason == kReasonFormel)
    refreshRows(index);
  fire(index, static_cast<TReason>(reason), info);
}

// Reasons that redraw everything: a file loaded, curves added, a format or
// the x curve changed.
void TZanXYGraph::changeWholeSet(int index, int reason, int info) {
  {
    // The pause has its own block so that it ends, and the series are refilled, before placeCursor
    // converts the cursor position to pixels. The full rebuild asked for below also absorbs
    // requests for single curves made meanwhile.
    PlottingPause pause(*this);
    // Choosing an x curve turns the cross cursor on, and going back to time turns it off, whatever
    // was set before.
    if (reason == kReasonXKurve) CursorCross = xyMode_;
    if (AutoNorming) AutoNorm();
    if (reason != kReasonXKurve) CenterVertically();
    if (reason != kReasonKurveNeu && reason != kReasonAnzeigeformat) UpdateTriggerMark();
    RebuildSeries(-1);
    if (reason == kReasonKurveNeu) RebuildLegend();
    if (reason == kReasonAnzeigeformat) refreshRows(-1);
    if (reason == kReasonXKurve) leaveZoom();
    // Only these reasons reset the x range. Added curves and a new display format keep the section
    // the user is looking at.
    if (reason == kReasonGeladen || reason == kReasonAlles || reason == kReasonXKurve) {
      if (reason != kReasonXKurve) RebuildLegend();
      setXRangeFromCurves();
    }
  }
  placeCursor();
  // Loading is passed on as kReasonAlles, so handlers do not see kReasonGeladen from here.
  fire(index, reason == kReasonGeladen ? kReasonAlles : static_cast<TReason>(reason), info);
}

void TZanXYGraph::changeCurrentCurve(int index, int oldIndex) {
  cursorCurve_ = index;
  if (normToCurrent_) NormToCurrentCurve();
  invalidateLabels();
  // With only the current curve shown, the old one is hidden first; if both indices are equal, the
  // curve ends up visible again. While the legend's focus is on the new curve's visibility cell,
  // the curve is not switched on here.
  if (onlyCurrent_) {
    if (TKurve* old = kurven_->Kurve(oldIndex)) old->SetSichtbar(false);
    TKurve* now = kurven_->Kurve(index);
    if (now && !(legend_ && legend_->VisibilityCellFocused(index))) now->SetSichtbar(true);
  }
  refreshRows(oldIndex);
  refreshRows(index);
  placeCursor();
}

void TZanXYGraph::setXRangeFromCurves() {
  PlotAxis& x = axis(AxisId::X);
  if (xyMode_) {
    TKurve* xk = kurven_->Kurve(xCurve_);
    const MinMax mm = xk ? CurveMinMax(*xk, 0, 0, false) : MinMax{};
    x.min = mm.min;
    x.max = mm.max;
  } else {
    x.min = 0.0;
    // The range ends one interval after the last sample: 1000 samples at 2 ms give 0 to 2000, with
    // the last sample at 1998.
    x.max = kurven_->Werteanzahl() * kurven_->Zeitabstand();
  }
  plotChanged();
}

void TZanXYGraph::RebuildSeries(int index) {
  // Outside a pause the rebuild runs at once under a pause of its own. Inside one it is only
  // noted, each curve once, and any negative index stands for all curves.
  if (pauseDepth_ == 0) {
    PlottingPause pause(*this);
    rebuildNow(index);
    return;
  }
  if (index < 0) {
    rebuildAll_ = true;
  } else if (std::find(pendingRebuilds_.begin(), pendingRebuilds_.end(), index) == pendingRebuilds_.end()) {
    pendingRebuilds_.push_back(index);
  }
}

void TZanXYGraph::flushRebuilds() {
  // The requests are taken out and cleared before the work starts, so a pause ending during the
  // rebuild cannot run them a second time. A full rebuild replaces single ones: with curves 2 and
  // 5 pending as well, only rebuildNow(-1) runs.
  const bool all = rebuildAll_;
  const std::vector<int> some = std::move(pendingRebuilds_);
  rebuildAll_ = false;
  pendingRebuilds_.clear();
  if (all) {
    rebuildNow(-1);
    return;
  }
  for (int i : some) rebuildNow(i);
}

void TZanXYGraph::rebuildNow(int index) {
  if (index >= 0) {
    // A noted index may have become too large by the time the pause ends, and is then ignored.
    if (index < kurven_->Anzahl()) fillSeries(index);
    return;
  }
  deleteAllSeries();
  // In XY mode nothing is computed ahead, because the points are appended as x and y pairs.
  auto ready = xyMode_ ? std::vector<std::optional<TZanSeries::Values>>() : storedCurvesInParallel(*kurven_);
  for (int i = 0; i < kurven_->Anzahl(); ++i) {
    const auto slot = static_cast<std::size_t>(i);
    fillSeries(i, slot < ready.size() && ready[slot] ? &*ready[slot] : nullptr);
  }
}

// Fills one series in one of three ways: a view of the stored values, a moved or freshly computed
// array, or XY pairs. Offset and factor are read here, so changing either needs another rebuild.
void TZanXYGraph::fillSeries(int curve, TZanSeries::Values* values) {
  TKurve& k = *kurven_->Kurve(curve);
  TZanSeries& s = GetSeries(curve + 1);
  s.hold();
  s.SetLineWidth(1);
  s.setActive(k.Sichtbar());
  s.setColour(toQColor(k.Farbe()));
  const int n = kurven_->Werteanzahl();
  if (!xyMode_ && k.GespeicherteAnzeigewerte().size() == static_cast<std::size_t>(n)) {
    // Shown in place: offset and factor apply as the series is drawn, so the
    // samples are held once.
    s.viewTime(
        [this, curve] {
          // The curve is looked up by index on every call instead of being held by reference; if
          // it is gone, the series gets an empty range.
          const TKurve* shown = kurven_->Kurve(curve);
          return shown ? shown->GespeicherteAnzeigewerte() : std::span<const double>();
        },
        kurven_->Zeitabstand(), k.Offset(), k.Faktor());
  } else if (!xyMode_) {
    TZanSeries::Values y;
    if (values && values->size() == static_cast<std::size_t>(n)) {
      y = std::move(*values);
    } else {
      y.resize(static_cast<std::size_t>(n));
      fillDisplayed(k, y);
    }
    s.assignTime(std::move(y), kurven_->Zeitabstand());
  } else {
    s.resetXY();
    TKurve* xk = kurven_->Kurve(xCurve_);
    if (xk && curve != xCurve_) {
      // Each sample is appended even when its value is NaN, so that point j stays sample j; mouse
      // picking uses the point index as the sample index. The x curve's own series stays empty.
      for (int j = 0; j < n; ++j) s.append(plain(*xk, j), displayed(k, j));
    }
  }
  s.release();
}

void TZanXYGraph::RebuildLegend() {
  if (!legend_) return;
  if (legend_->Kurven() == kurven_.get()) {
    legend_->Rebuild();
  } else {
    legend_->SetKurven(kurven_.get());
  }
  for (int i = 0; i < kurven_->Anzahl(); ++i) {
    QImage symbol(kLegendSymbolPicturePx, kLegendSymbolPicturePx, QImage::Format_ARGB32);
    symbol.fill(Qt::transparent);
    QPainter p(&symbol);
    p.setPen(Qt::black);
    DrawSymbol(p, i, kSymbolSizePx, 5, 5);
    // The painter must be finished with the image before the legend receives it.
    p.end();
    legend_->SetSymbolBitmap(i, symbol);
  }
  legend_->SetColourDisplay(!displayBlackWhite_);
  legend_->InvalidateRows(-1);
  UpdateCursorValues();
}

void TZanXYGraph::refreshRows(int index) {
  if (legend_) legend_->InvalidateRows(index);
}

void TZanXYGraph::UpdateTriggerMark() {
  PlottingPause pause(*this);
  const QString caption = QString::fromStdString(TriggerCaption(kurven_->Triggerzeit()));
  double x = kurven_->Triggerzeit();
  if (xyMode_) {
    const double z = kurven_->Zeitabstand();
    // In XY mode the trigger time becomes a sample number, and the mark sits at the x curve's
    // value there: time 50 at interval 2 is sample 25. A zero interval or a negative time leads to
    // sample 0. Clamping comes before the cast because converting an out-of-range double to int is
    // undefined.
    const double sample = z != 0.0 ? std::round(kurven_->Triggerzeit() / z) : 0.0;
    const int index = static_cast<int>(std::clamp(sample, 0.0, static_cast<double>(INT32_MAX)));
    TKurve* xk = kurven_->Kurve(xCurve_);
    x = xk ? plain(*xk, index) : 0.0;
  }
  clearMarks();
  addMark({x, caption, toQColor(kRed)});
}

void TZanXYGraph::SetXCurve(int index) {
  // The mode, the x curve and the title must be set before Change, since the rebuild reads them.
  // Choosing the current x curve again does nothing.
  if (index == -1 && xyMode_) {
    xyMode_ = false;
    xCurve_ = -1;
    axis(AxisId::X).title = QString::fromUtf8(cp1252ToUtf8(kZeitachseTitel));
    Change(-1, kReasonXKurve, 0);
    return;
  }
  TKurve* k = kurven_->Kurve(index);
  if (!k || (xyMode_ && index == xCurve_)) return;
  xyMode_ = true;
  xCurve_ = index;
  axis(AxisId::X).title = QString::fromUtf8(cp1252ToUtf8(k->Name() + " [" + k->Einheit() + "]"));
  Change(-1, kReasonXKurve, 0);
}

void TZanXYGraph::ShowAllCurves() {
  // The pause turns the changes of all curves into one repaint.
  PlottingPause pause(*this);
  for (int i = 0; i < kurven_->Anzahl(); ++i) kurven_->Kurve(i)->SetSichtbar(true);
}

void TZanXYGraph::ShowOnlyCurrentCurve() {
  PlottingPause pause(*this);
  for (int i = 0; i < kurven_->Anzahl(); ++i) kurven_->Kurve(i)->SetSichtbar(i == kurven_->AktuelleKurve());
}

// Uses the same x as fillSeries, so the cursor lies on the drawn points.
double TZanXYGraph::xValueOf(int index) const {
  if (!xyMode_) return index * kurven_->Zeitabstand();
  TKurve* xk = kurven_->Kurve(xCurve_);
  return xk ? plain(*xk, index) : kNaN;
}

// Where the cursor sits for a sample of a curve; y is NaN when its formula fails there.
TZanXYGraph::CursorPoint TZanXYGraph::cursorPoint(int curve, int index) const {
  TKurve* k = kurven_->Kurve(curve);
  if (!k || kurven_->Werteanzahl() == 0) return {};
  double y = std::nan("");
  try {
    y = (k->Anzeigewert(index) + k->Offset()) * k->Faktor();
  } catch (const EvaluationError&) {
    // no y: the cursor shows its vertical line only
  }
  return {true, xValueOf(index), y};
}

int TZanXYGraph::NearestSampleAt(double x) const {
  const PlotAxis& a = axis(AxisId::X);
  if (kurven_->Anzahl() == 0) return 0;
  if (!xyMode_) return NearestSampleAtTime(kurven_->Werteanzahl(), kurven_->Zeitabstand(), x, a.min, a.max);
  // The first series; the x curve's own series has no points.
  if (xCurve_ == 0) return 0;
  // The x curve's values need not be evenly spaced or rising, so the position cannot be calculated
  // as in time mode; every sample's x is collected on each call.
  std::vector<double> xs(static_cast<std::size_t>(kurven_->Werteanzahl()));
  for (std::size_t j = 0; j < xs.size(); ++j) xs[j] = xValueOf(static_cast<int>(j));
  return viewer::NearestSampleAt(xs, x, a.min, a.max);
}

}  // namespace viewer::ui
