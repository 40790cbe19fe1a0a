// The chart's cursor: keyboard and mouse movement, the values of all curves
// at the cursor, the value and time labels. The cursor is drawn over the
// cached plot picture, so moving it never redraws the curves.

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include <cmath>

#include "platform/text/Text.h"
#include "viewer/core/CursorMath.h"
#include "viewer/core/CurveValueText.h"
#include "viewer/core/ParserErrors.h"
#include "viewer/core/ViewerConstants.h"
#include "viewer/ui/Colours.h"
#include "viewer/ui/TLegendGrid.h"
#include "viewer/ui/TZanXYGraph.h"

namespace viewer::ui {

using platform::plot::AxisId;
using platform::plot::PlotAxis;
using platform::text::cp1252ToUtf8;

namespace {

// A text made of blanks alone becomes empty.
std::string withoutLeadingBlanks(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first);
}

}  // namespace

// Moves the cursor to a sample, or leaves everything as it is during zooming, without data or for
// a missing curve. The order matters: scrolling changes the axes that the overlay's pixels depend
// on, the value texts and the overlay read the new index and curve, and placeLabels reads the
// overlay just set.
void TZanXYGraph::DrawCursor(int curve, int index, bool scroll) {
  if (zooming() || kurven_->Anzahl() == 0 || kurven_->Werteanzahl() == 0) return;
  if (!cursorPoint(curve, index).valid) return;
  if (scroll) scrollTo(curve, index);
  cursorIndex_ = index;
  cursorCurve_ = curve;
  cursorDrawn_ = true;
  UpdateCursorValues();
  // Only the strips under the old and the new line are painted again.
  setCursorOverlay(cursorOverlayNow(), true);
  placeLabels();
}

// Shifts the axes by as much as the sample's point lies beyond them.
void TZanXYGraph::scrollTo(int curve, int index) {
  const CursorPoint point = cursorPoint(curve, index);
  const double x = point.x;
  const double y = point.y;
  PlotAxis& ax = axis(AxisId::X);
  // The span stays the same and the point lands on the edge: on an axis from 0 to 100, a sample at
  // 110 gives dx = 10 and a range of 10 to 110.
  const double dx = x < ax.min ? x - ax.min : x > ax.max ? x - ax.max : 0.0;
  PlotAxis& ay = axis(AxisId::Y);
  // A NaN or infinite y must not reach the axis limits, so it causes no vertical shift.
  const double dy = !std::isfinite(y) ? 0.0 : y < ay.min ? y - ay.min : y > ay.max ? y - ay.max : 0.0;
  if (dx == 0.0 && dy == 0.0) return;  // the plot's picture stays
  ax.min += dx;
  ax.max += dx;
  ay.min += dy;
  ay.max += dy;
  plotChanged();
}

// Needed whenever axes or data change under a resting cursor. The labels are not moved here; that
// takes a following placeLabels.
void TZanXYGraph::placeCursor() { setCursorOverlay(cursorOverlayNow()); }

// Where the cursor lies on the current axes.
platform::plot::CursorOverlay TZanXYGraph::cursorOverlayNow() const {
  platform::plot::CursorOverlay overlay = cursorOverlay();
  // The cursor appears only after a first DrawCursor, with a line or cross switched on, and never
  // in printed output.
  overlay.shown = cursorDrawn_ && (CursorLine || CursorCross) && !printing_ && kurven_->Werteanzahl() > 0;
  overlay.cross = CursorCross;
  overlay.colour = toQColor(kRed);
  const CursorPoint point = overlay.shown ? cursorPoint(cursorCurve_, cursorIndex_) : CursorPoint{};
  if (point.valid) {
    overlay.x = static_cast<int>(std::lround(xToPixel(point.x)));
    // -1 marks a sample without a finite y.
    overlay.y = std::isfinite(point.y) ? static_cast<int>(std::lround(yToPixel(point.y))) : -1;
  }
  return overlay;
}

// The texts show the value without offset and factor: a sample of 3 with factor 2 is drawn at 6
// but reads 3. Each curve has its own try block, so one failing formula leaves only its own text
// empty.
void TZanXYGraph::UpdateCursorValues() {
  valueTexts_.assign(static_cast<std::size_t>(kurven_->Anzahl()), std::string());
  for (int i = 0; i < kurven_->Anzahl(); ++i) {
    TKurve& k = *kurven_->Kurve(i);
    try {
      valueTexts_[static_cast<std::size_t>(i)] =
          FormatCurveValue(k.Anzeigeformat(), k.Anzeigewert(cursorIndex_));
    } catch (const EvaluationError&) {
      // A failing formula shows no value rather than a wrong one.
    }
    if (legend_) legend_->SetValueText(i, valueTexts_[static_cast<std::size_t>(i)]);
  }
}

// Places the labels from the overlay last set, so the overlay must be brought up to date first.
void TZanXYGraph::placeLabels() {
  TKurve* k = kurven_->Kurve(cursorCurve_);
  const platform::plot::CursorOverlay& overlay = cursorOverlay();
  if (!k || !overlay.shown) {
    valueLabel_->hide();
    timeLabel_->hide();
    return;
  }
  auto text = [this](int i) {
    return withoutLeadingBlanks(i < static_cast<int>(valueTexts_.size()) ? valueTexts_[i] : std::string()) +
           kurven_->Kurve(i)->Einheit();
  };
  std::string label = "y: " + text(cursorCurve_);
  // In XY mode the x curve's value comes first, on a line of its own; the '\r' between the two
  // becomes a line break below.
  if (xyMode_ && kurven_->Kurve(xCurve_)) label = "x: " + text(xCurve_) + "\ry: " + text(cursorCurve_);
  valueLabel_->setText(QString::fromUtf8(cp1252ToUtf8(label)).replace('\r', '\n'));
  QPalette pal = valueLabel_->palette();
  pal.setColor(QPalette::WindowText, toQColor(k->Farbe()));
  valueLabel_->setPalette(pal);
  valueLabel_->adjustSize();
  // A label that would stick out is pushed back inside: in a 600 pixel wide chart, a 50 pixel
  // label at 580 moves to 550. The lower bound of 0 for the top also covers the overlay's y of -1.
  const int left = overlay.x + valueLabel_->width() > width() ? width() - valueLabel_->width() : overlay.x;
  int top = overlay.y + valueLabel_->height() > height() ? height() - valueLabel_->height() : overlay.y;
  valueLabel_->move(left, std::max(top, 0));
  // The switch affects the value label only; the time label appears with the cursor in any case.
  valueLabel_->setVisible(showValues_);
  timeLabel_->setText(
      QString::fromStdString(platform::text::format("%.15g", cursorIndex_ * kurven_->Zeitabstand())) + "ms");
  timeLabel_->adjustSize();
  const int tleft = overlay.x + timeLabel_->width() > width() ? width() - timeLabel_->width() : overlay.x;
  timeLabel_->move(tleft, height() - margins().bottom() + 2);
  timeLabel_->show();
}

void TZanXYGraph::invalidateLabels() {
  valueLabel_->update();
  timeLabel_->update();
}

void TZanXYGraph::MoveCursor(int delta, int curveDelta) {
  if (!(CursorLine || CursorCross) || kurven_->Anzahl() == 0 || kurven_->Werteanzahl() == 0) return;
  const CursorPosition to = viewer::MoveCursor({cursorIndex_, cursorCurve_}, delta, curveDelta,
                                               kurven_->Werteanzahl(), kurven_->Anzahl(), GetXCurve());
  // Changing the current curve can set cursorCurve_ and curve visibility through the change event,
  // so it comes before the cursor is drawn. Unlike mouse movement, this path scrolls the axes to
  // keep the sample in view.
  kurven_->SetAktuelleKurve(to.curve);
  DrawCursor(to.curve, to.index, true);
  invalidateLabels();
}

bool TZanXYGraph::HandleCursorKey(const QKeyEvent& event) {
  // The keypad flag is dropped so that arrow keys on the numeric keypad work as well. Any other
  // modifier than Ctrl leaves the key to the caller.
  const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
  if (mods != Qt::NoModifier && mods != Qt::ControlModifier) return false;
  const int step = mods == Qt::ControlModifier ? kCursorBigStep : 1;
  switch (event.key()) {
    case Qt::Key_Left:
      // The key counts as handled even if the cursor is off and MoveCursor does nothing.
      MoveCursor(-step, 0);
      return true;
    case Qt::Key_Right:
      MoveCursor(step, 0);
      return true;
    case Qt::Key_Up:
      if (mods != Qt::NoModifier) return false;
      MoveCursor(0, -1);
      return true;
    case Qt::Key_Down:
      if (mods != Qt::NoModifier) return false;
      MoveCursor(0, 1);
      return true;
    default:
      return false;
  }
}

void TZanXYGraph::keyPressEvent(QKeyEvent* event) {
  if (HandleCursorKey(*event)) return;
  PlotWidget::keyPressEvent(event);
}

// The sample under a pixel column in time mode, as the mouse picks it.
int TZanXYGraph::indexAtPixel(int px) const {
  const PlotAxis& a = axis(AxisId::X);
  const double x = pixelToX(px);
  // The result is 0-based while NearestSampleAt counts from 1, so its "none" of 0 becomes -1 here.
  // Beyond the axis, a zoomed chart gives the sample at the visible edge and an unzoomed one the
  // first or last of the recording, such as 999 of 1000.
  if (x > a.max) return zoomed() ? NearestSampleAt(a.max) - 1 : kurven_->Werteanzahl() - 1;
  if (x < a.min) return zoomed() ? NearestSampleAt(a.min) - 1 : 0;
  return NearestSampleAt(x) - 1;
}

void TZanXYGraph::mousePressEvent(QMouseEvent* event) {
  // The legend takes the keyboard focus on every click, even during zooming.
  if (legend_) legend_->setFocus();
  if (zooming()) return;
  if (event->button() == Qt::LeftButton) {
    PlotWidget::mousePressEvent(event);
    return;
  }
  if (event->button() == Qt::RightButton) {
    int number = 0;
    int index = 0;
    // Series numbers start at 1, curve indices at 0.
    if (nearestPoint(event->position(), number, index)) kurven_->SetAktuelleKurve(number - 1);
  }
  PlotWidget::mousePressEvent(event);
}

void TZanXYGraph::mouseMoveEvent(QMouseEvent* event) {
  if (!zooming() && (CursorLine || CursorCross) && kurven_->Anzahl() > 0 && kurven_->Werteanzahl() > 0) {
    int curve = cursorCurve_;
    int index = cursorIndex_;
    // In XY mode the nearest point decides both curve and sample. In time mode the mouse picks
    // only the sample, and a result of -1 keeps the old one.
    if (xyMode_) {
      int number = 0;
      if (nearestPoint(event->position(), number, index)) curve = number - 1;
    } else {
      const int picked = indexAtPixel(static_cast<int>(event->position().x()));
      if (picked >= 0) index = picked;
    }
    // Without a change nothing is redrawn, except for the very first cursor.
    if (index != cursorIndex_ || curve != cursorCurve_ || !cursorDrawn_) DrawCursor(curve, index, false);
  }
  PlotWidget::mouseMoveEvent(event);
}

void TZanXYGraph::mouseReleaseEvent(QMouseEvent* event) {
  // The base class handles the release first, so zooming() is asked about the state after it.
  // Centring may change the picture, hence the cursor and then its labels are placed again.
  PlotWidget::mouseReleaseEvent(event);
  if (!zooming() && event->button() == Qt::LeftButton) CenterVertically();
  placeCursor();
  placeLabels();
  invalidateLabels();
}

}  // namespace viewer::ui
