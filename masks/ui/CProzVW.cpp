/*
 * Draws a diagnostics list and turns mouse and keys into focus changes, moves and writes. Mouse
 * points pass through Logical to become list coordinates before HitTest looks for an entry;
 * painting applies the same scroll offset the other way. A move, by drag or by key, changes the
 * description directly and ends in AfterMove, which marks the document, rebuilds the shared layout
 * and restores the focus. Values are not kept here: painting reads them from the list and the
 * monitor, and writes go to the monitor.
 */
#include "masks/ui/CProzVW.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include "masks/core/DiagConstants.h"
#include "masks/core/DiagFields.h"
#include "masks/ui/CProzDoc.h"
#include "masks/ui/DiagDialogs.h"
#include "platform/ui/UiText.h"

namespace masks::ui {

using namespace masks::diag;
using platform::ui::fromCp1252;

namespace {

enum KeyFlag { kShift = 1, kTKey = 2, kWKey = 4 };

// Index 0 and values above 3 fall to the default, green.
QColor flagColour(std::uint8_t index) {
  switch (index) {
    case 1:
      return QColor(255, 0, 0);
    case 2:
      return QColor(0, 0, 255);
    case 3:
      return QColor(255, 255, 0);
    default:
      return QColor(0, 255, 0);
  }
}

// Right and bottom of a Rect lie just outside it, while the corner constructor of QRect includes
// both corners. Left 10 and right 20 thus become the columns 10 to 19, a width of 10.
QRect toQRect(const Rect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }

}  // namespace

CProzVW::CProzVW(CProzDoc& doc, QWidget* parent) : QAbstractScrollArea(parent), x_doc(doc) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setMouseTracking(false);
}

// The metrics are captured by value, so the returned function stays usable after this call but
// keeps measuring with the font of this moment. After a font change a new one must be fetched.
MeasureText CProzVW::Measure() const {
  const QFontMetrics fm(font());
  return [fm](const std::string& text) {
    return TextSize{fm.horizontalAdvance(fromCp1252(text)), fm.height()};
  };
}

void CProzVW::UpdateScrollSizes() {
  const Extent e = x_doc.State().extent;
  const int line = QFontMetrics(font()).height() + 2;
  // The range ends where the last part of the list is in view: an extent of 1000 in a viewport of
  // 300 scrolls from 0 to 700. A list smaller than the viewport gets the range 0 to 0 instead of a
  // negative end.
  horizontalScrollBar()->setRange(0, std::max(0, e.width - viewport()->width()));
  verticalScrollBar()->setRange(0, std::max(0, e.height - viewport()->height()));
  horizontalScrollBar()->setSingleStep(line);
  verticalScrollBar()->setSingleStep(line);
  horizontalScrollBar()->setPageStep(viewport()->width());
  verticalScrollBar()->setPageStep(viewport()->height());
  viewport()->update();
}

QPoint CProzVW::ScrollPosition() const {
  return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void CProzVW::ScrollTo(QPoint p) {
  horizontalScrollBar()->setValue(p.x());
  verticalScrollBar()->setValue(p.y());
}

QPoint CProzVW::Logical(QPoint viewportPoint) const { return viewportPoint + ScrollPosition(); }

void CProzVW::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollSizes();
}

void CProzVW::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  const QColor background = x_doc.Positioning() ? QColor(0, 0, 255) : palette().color(QPalette::Base);
  p.fillRect(viewport()->rect(), background);
  // The background is filled before this shift because it covers the viewport; from here on,
  // drawing uses list coordinates.
  p.translate(-ScrollPosition());
  p.setFont(font());
  if (x_doc.Kind() == kKindParams)
    PaintParams(p);
  else
    PaintFlags(p);
}

void CProzVW::PaintParams(QPainter& p) {
  const ParamListe& list = x_doc.List();
  const DiagMonitor* monitor = x_doc.Monitor();
  // Until the monitor reports valid values, or when there is no monitor, the placeholder is drawn
  // instead of a number.
  const bool valid = monitor && monitor->ValuesValid();
  const QColor text = x_doc.Positioning() ? QColor(255, 255, 255) : palette().color(QPalette::Text);
  const int focus = x_doc.Shared().FocusEntry(x_doc.Kind());
  const int ascent = QFontMetrics(font()).ascent();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const ParaBeschreibung& d = list.descs[i];
    p.setPen(static_cast<int>(i) == focus ? (x_doc.Positioning() ? Qt::white : QColor(0, 0, 255)) : text);
    if (x_doc.Positioning()) p.fillRect(toQRect(ValueRect(d)), QColor(0, 0, 255));
    p.drawText(d.at(kNameX), d.at(kNameY) + ascent, fromCp1252(d.name.value_or("")));
    const QString value = valid
                              ? QString::fromStdString(formatValue(list.refs[i].value, d.digits, d.decimals))
                              : QStringLiteral("*.*");
    const QRect valueRect = toQRect(ValueRect(d));
    // The box is widened to the left only, so a number too long for its place grows leftwards and
    // keeps its right edge. A value place from 500 to 560 gives a text box from 100 to 560.
    p.drawText(
        QRect(valueRect.left() - 400, valueRect.top(), valueRect.width() + 400, valueRect.height() + 1),
        Qt::AlignRight | Qt::AlignTop, value);
    p.drawText(d.at(kUnitX), d.at(kUnitY) + ascent, fromCp1252(d.unit.value_or("")));
  }
}

void CProzVW::PaintFlags(QPainter& p) {
  const ParamListe& list = x_doc.List();
  const DiagMonitor* monitor = x_doc.Monitor();
  const bool valid = monitor && monitor->ValuesValid();
  const QColor text = x_doc.Positioning() ? QColor(255, 255, 255) : palette().color(QPalette::Text);
  const int focus = x_doc.Shared().FocusEntry(x_doc.Kind());
  const int ascent = QFontMetrics(font()).ascent();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const ParaBeschreibung& d = list.descs[i];
    const QRect square = toQRect(SquareRect(d));
    // This case must come first: it also covers a null monitor, which the next branch
    // dereferences.
    if (!valid) {
      p.setPen(QPen(Qt::black, 1, Qt::DotLine));
      p.setBrush(Qt::NoBrush);
    } else if (monitor->FlagSet(i)) {
      p.setPen(flagColour(d.colour));
      p.setBrush(flagColour(d.colour));
    } else {
      p.setPen(flagColour(d.colour));
      p.setBrush(palette().color(QPalette::Base));
    }
    // A one pixel outline drawn by drawRect reaches one pixel beyond the rectangle's width and
    // height. Taking one off keeps a square of 12 at 12 pixels.
    p.drawRect(square.adjusted(0, 0, -1, -1));
    p.setPen(static_cast<int>(i) == focus ? (x_doc.Positioning() ? Qt::white : QColor(0, 0, 255)) : text);
    p.drawText(d.at(kNameX) + d.at(kNameH) + kSquareGap, d.at(kNameY) + ascent,
               fromCp1252(d.name.value_or("")));
  }
}

void CProzVW::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = Logical(event->pos());
  const Hit hit = HitTest(x_doc.List(), x_doc.Kind(), at.x(), at.y());
  // A click beside the entries keeps the focus where it was.
  if (hit.index < 0) return;
  x_doc.Shared().SetFocusEntry(x_doc.Kind(), static_cast<std::size_t>(hit.index));
  viewport()->update();
  if (!x_doc.Positioning()) return;
  x_dragEntry = hit.index;
  x_dragPart = hit.part;
  x_lastPoint = at;
  viewport()->setCursor(Qt::SizeAllCursor);
}

void CProzVW::mouseMoveEvent(QMouseEvent* event) {
  if (x_dragEntry < 0) return;
  const QPoint at = Logical(event->pos());
  ParaBeschreibung& d = x_doc.List().descs[static_cast<std::size_t>(x_dragEntry)];
  // Each step is the distance from the previous mouse point, not from the start of the drag, so
  // x_lastPoint has to follow every event. When MoveEntry reports a clamped move the drag ends at
  // once, before pointer and entry can drift apart.
  const bool clamped =
      MoveEntry(d, x_doc.Kind(), x_dragPart, at.x() - x_lastPoint.x(), at.y() - x_lastPoint.y());
  x_lastPoint = at;
  viewport()->update();
  if (clamped) EndDrag();
}

void CProzVW::mouseReleaseEvent(QMouseEvent*) { EndDrag(); }

void CProzVW::EndDrag() {
  // A drag may already have ended by clamping; the button release that follows then finds no entry
  // and does nothing.
  if (x_dragEntry < 0) return;
  const int entry = x_dragEntry;
  x_dragEntry = -1;
  x_dragPart = DragPart::None;
  viewport()->unsetCursor();
  AfterMove(entry);
}

void CProzVW::AfterMove(int listPosition) {
  x_doc.MarkModified();
  // The stored focus is a position in the tab order, which Rebuild may change, so it is set again
  // from the list position afterwards. The false is passed where the document passes
  // AutoArrange(), as the entry has just been placed by hand.
  x_doc.Shared().Rebuild(x_doc.Kind(), false);
  x_doc.Shared().SetFocusEntry(x_doc.Kind(), static_cast<std::size_t>(listPosition));
  UpdateScrollSizes();
}

void CProzVW::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint at = Logical(event->pos());
  const Hit hit = HitTest(x_doc.List(), x_doc.Kind(), at.x(), at.y());
  if (hit.index >= 0) ActOn(hit.index);
}

void CProzVW::ActOn(int i) {
  DiagMonitor* monitor = x_doc.Monitor();
  // The index may be -1, as Enter passes the focus entry on unchecked.
  if (!monitor || i < 0 || static_cast<std::size_t>(i) >= x_doc.List().size()) return;
  const ParaBeschreibung& d = x_doc.List().descs[static_cast<std::size_t>(i)];
  if (!d.writable) return;
  if (x_doc.Kind() == kKindFlags) {
    // A toggle depends on the present state of the flag, so it waits for valid values; a parameter
    // gets a complete new value and needs only running monitoring.
    if (monitor->ValuesValid()) monitor->ToggleFlag(static_cast<std::size_t>(i));
    return;
  }
  if (!monitor->Monitoring()) return;
  // The unit's top left corner is a list position: taking off the scroll position gives viewport
  // coordinates, then screen coordinates. The entry box ends where the unit begins and so covers
  // the value.
  const QPoint right = viewport()->mapToGlobal(QPoint(d.at(kUnitX), d.at(kUnitY)) - ScrollPosition());
  CWertEingabeDlg entry(right, d.at(kUnitH), this);
  if (entry.exec() == QDialog::Accepted) monitor->WriteParam(static_cast<std::size_t>(i), entry.value());
}

void CProzVW::MoveFocus(int step) {
  DiagWindowState& w = x_doc.State();
  const int n = static_cast<int>(w.tabOrder.size());
  if (n <= 1) return;
  // Adding n keeps the remainder from going negative: with 5 entries, stepping back from 0 gives
  // 4. A missing focus counts as 0, so the first step forward goes to position 1.
  w.focus = ((w.focus < 0 ? 0 : w.focus) + step + n) % n;
  viewport()->update();
}

void CProzVW::StepFocusEntry(int dx, int dy) {
  const int focus = x_doc.Shared().FocusEntry(x_doc.Kind());
  if (!x_doc.Positioning() || focus < 0) return;
  // With W held, a parameter's value and unit move together; otherwise the name moves. W wins when
  // T is held too. An I/O flag has no value part to move, so W is ignored there.
  const DragPart part =
      (x_keyFlags & kWKey) && x_doc.Kind() == kKindParams ? DragPart::ValueUnit : DragPart::Name;
  if ((x_keyFlags & kWKey) && x_doc.Kind() == kKindFlags) return;
  if (!StepEntry(x_doc.List().descs[static_cast<std::size_t>(focus)], x_doc.Kind(), part, dx, dy)) return;
  AfterMove(focus);
}

void CProzVW::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Shift) x_keyFlags |= kShift;
  if (key == Qt::Key_T) x_keyFlags |= kTKey;
  if (key == Qt::Key_W) x_keyFlags |= kWKey;
  const bool moving = x_keyFlags & (kTKey | kWKey);
  const int dx = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
  const int dy = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;
  // While T or W is held the arrows do not scroll, even outside positioning mode, where
  // StepFocusEntry returns without a move.
  if ((dx || dy) && moving) return StepFocusEntry(dx, dy);
  if (dx)
    return horizontalScrollBar()->triggerAction(dx < 0 ? QAbstractSlider::SliderSingleStepSub
                                                       : QAbstractSlider::SliderSingleStepAdd);
  if (dy)
    return verticalScrollBar()->triggerAction(dy < 0 ? QAbstractSlider::SliderSingleStepSub
                                                     : QAbstractSlider::SliderSingleStepAdd);
  if (key == Qt::Key_PageUp || key == Qt::Key_PageDown)
    return verticalScrollBar()->triggerAction(key == Qt::Key_PageUp ? QAbstractSlider::SliderPageStepSub
                                                                    : QAbstractSlider::SliderPageStepAdd);
  // Tab arrives here only because focusNextPrevChild returns false; otherwise Qt would use it to
  // change the focus widget.
  if (key == Qt::Key_Tab) return MoveFocus(1);
  if (key == Qt::Key_Backtab) return MoveFocus(-1);
  if (key == Qt::Key_Return || key == Qt::Key_Enter) return ActOn(x_doc.Shared().FocusEntry(x_doc.Kind()));
  QAbstractScrollArea::keyPressEvent(event);
}

void CProzVW::keyReleaseEvent(QKeyEvent* event) {
  // A held key can send release events as it repeats. Counting them would drop T or W while the
  // key is still down.
  if (event->isAutoRepeat()) return;
  if (event->key() == Qt::Key_Shift) x_keyFlags &= ~kShift;
  if (event->key() == Qt::Key_T) x_keyFlags &= ~kTKey;
  if (event->key() == Qt::Key_W) x_keyFlags &= ~kWKey;
}

void CProzVW::RunWait(int textId) {
  CWarteDlg wait(textId, this);
  // The box lives on the stack, so the pointer is set only while exec runs its own event loop.
  // CloseWait is reached from within that loop and ends it; at other times it finds null.
  x_wait = &wait;
  wait.exec();
  x_wait = nullptr;
}

void CProzVW::CloseWait() {
  if (x_wait) x_wait->finish();
}

}  // namespace masks::ui
