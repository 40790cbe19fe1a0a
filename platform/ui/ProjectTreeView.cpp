/*
 * Draws a column of boxes joined by a trunk line and keeps one of them selected. setBoxes fills
 * the list, and layOut then gives each box its rectangle in content coordinates, which do not
 * change with scrolling. Painting subtracts the scroll bar values and mouse handling adds them, so
 * both work on the same rectangles. Clicks and keys change the selection through select(), which
 * scrolls the box into view, repaints and emits the signal.
 */
#include "platform/ui/ProjectTreeView.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace platform::ui {
namespace {

constexpr int kMarginPx = 20;
constexpr int kTrunkXPx = 40;
constexpr int kScrollWidthPx = 600;
constexpr int kScrollTailPx = 80;
constexpr int kLineStepPx = 10;

}  // namespace

ProjectTreeView::ProjectTreeView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  // paintEvent does not clear the background; it relies on this automatic fill.
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
}

void ProjectTreeView::setBoxes(const QString& pcFirst, const QString& pcSecond,
                               const std::vector<Box>& controllers, int selected) {
  // Rectangles passed in with the controllers are overwritten by layOut. Unlike select(), this
  // does not emit selectionChanged.
  x_boxes.clear();
  x_boxes.push_back(Box{pcFirst, pcSecond, {}});
  x_boxes.insert(x_boxes.end(), controllers.begin(), controllers.end());
  // The PC box is already in the list, so the upper bound is at least 0. With two controllers a
  // selected value of 5 becomes 2.
  x_selected = std::clamp(selected, 0, boxCount() - 1);
  layOut();
  viewport()->update();
}

// The PC box is as wide as the widest controller name plus two text heights;
// controller boxes stand one step right and four text heights apart.
void ProjectTreeView::layOut() {
  // With a text height of 16 and a widest name of 100, the PC box runs from (20, 20) to (152, 52).
  // The first controller is 52 right and 80 down, from (72, 100) to (204, 132), and the next one
  // starts at y 164.
  const QFontMetrics metrics(font());
  int w = 0;
  for (std::size_t i = 1; i < x_boxes.size(); ++i)
    w = std::max(w, metrics.horizontalAdvance(x_boxes[i].first));
  const int h = metrics.height();
  x_textHeight = h;
  x_boxes[0].rect = QRect(QPoint(kMarginPx, kMarginPx), QPoint(kMarginPx + w + 2 * h, kMarginPx + 2 * h));
  QRect r = x_boxes[0].rect.translated(kMarginPx + 2 * h, 5 * h);
  for (std::size_t i = 1; i < x_boxes.size(); ++i) {
    x_boxes[i].rect = r;
    r.translate(0, 4 * h);
  }
  // Ends at the middle of the last controller box: with the numbers above and two controllers 20 +
  // 32 + 128 = 180, the centre of 164 to 196. Without controllers it is the bottom of the PC box.
  x_trunkBottom = kMarginPx + 2 * h + 4 * h * (boxCount() - 1);
  updateScrollRange();
}

void ProjectTreeView::updateScrollRange() {
  // With a last bottom of 196 the content is 276 high; a viewport of 200 then scrolls from 0 to
  // 76, and one of 300 not at all.
  const int height = x_boxes.empty() ? 0 : x_boxes.back().rect.bottom() + kScrollTailPx;
  horizontalScrollBar()->setRange(0, std::max(0, kScrollWidthPx - viewport()->width()));
  verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
  horizontalScrollBar()->setPageStep(viewport()->width());
  verticalScrollBar()->setPageStep(viewport()->height());
  horizontalScrollBar()->setSingleStep(kLineStepPx);
  verticalScrollBar()->setSingleStep(kLineStepPx);
}

void ProjectTreeView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // The ranges depend on the viewport size, so they are worked out again after each resize.
  updateScrollRange();
}

void ProjectTreeView::paintEvent(QPaintEvent*) {
  if (x_boxes.empty()) return;
  QPainter p(viewport());
  p.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
  const int h = x_textHeight;
  // An offset from a box's left edge, not a position. As all boxes are equally wide, the second
  // text keeps the same gap from each box.
  const int secondX = x_boxes[0].rect.right() + h;
  for (int i = 0; i < boxCount(); ++i) {
    const Box& b = box(i);
    const bool chosen = i == x_selected;
    p.setPen(palette().color(QPalette::Text));
    p.setBrush(chosen ? QBrush(QColor(0, 0, 255)) : Qt::NoBrush);
    p.drawRect(b.rect);
    // The box is two text heights high, so half a height above the text centres it.
    const int baseline = b.rect.top() + h / 2 + QFontMetrics(font()).ascent();
    p.setPen(chosen ? QColor(Qt::white) : palette().color(QPalette::Text));
    p.drawText(b.rect.left() + h, baseline, b.first);
    p.setPen(palette().color(QPalette::Text));
    p.drawText(b.rect.left() + secondX, baseline, b.second);
    if (i > 0) p.drawLine(kTrunkXPx, b.rect.center().y(), b.rect.left(), b.rect.center().y());
  }
  p.drawLine(kTrunkXPx, x_boxes[0].rect.bottom(), kTrunkXPx, x_trunkBottom);
}

void ProjectTreeView::select(int position) {
  if (position < 0 || position >= boxCount()) return;
  // Stored before the signal goes out, so a receiver that calls selected() gets the new position.
  // The signal also comes when the position was selected already.
  x_selected = position;
  ensureSelectedVisible();
  viewport()->update();
  Q_EMIT selectionChanged(position);
}

void ProjectTreeView::ensureSelectedVisible() {
  const QRect r = box(x_selected).rect;
  QScrollBar* v = verticalScrollBar();
  // Scrolls only when the box is partly or wholly out of view, and leaves a margin of 20 pixels.
  // The scroll bar limits the value to its range.
  if (r.top() < v->value()) v->setValue(r.top() - kMarginPx);
  if (r.bottom() > v->value() + viewport()->height())
    v->setValue(r.bottom() + kMarginPx - viewport()->height());
}

void ProjectTreeView::mousePressEvent(QMouseEvent* event) {
  const QPoint at =
      event->position().toPoint() + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
  // The right button reports the present selection and does not move it to the box under the
  // pointer.
  if (event->button() == Qt::RightButton) {
    Q_EMIT contextRequested(x_selected);
    return;
  }
  for (int i = 0; i < boxCount(); ++i)
    if (box(i).rect.contains(at)) select(i);
}

// Tab is a key of the view, not a move to the next widget.
bool ProjectTreeView::focusNextPrevChild(bool) { return false; }

void ProjectTreeView::keyPressEvent(QKeyEvent* event) {
  const int n = boxCount();
  if (n == 0) return;
  QScrollBar* v = verticalScrollBar();
  QScrollBar* hbar = horizontalScrollBar();
  switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Down:
      select((x_selected + 1) % n);
      break;
    case Qt::Key_Up:
      // Adding n keeps the value from going negative: from 0 of 3 boxes it gives 2, whereas -1 % 3
      // would be -1.
      select((x_selected + n - 1) % n);
      break;
    case Qt::Key_PageUp:
      v->triggerAction(QAbstractSlider::SliderPageStepSub);
      break;
    case Qt::Key_PageDown:
      v->triggerAction(QAbstractSlider::SliderPageStepAdd);
      break;
    case Qt::Key_Home:
      v->setValue(0), hbar->setValue(0);
      break;
    case Qt::Key_End:
      // End goes to the bottom but back to the left edge, where the boxes are.
      v->setValue(v->maximum()), hbar->setValue(0);
      break;
    case Qt::Key_Left:
      hbar->triggerAction(QAbstractSlider::SliderSingleStepSub);
      break;
    case Qt::Key_Right:
      hbar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
      break;
    default:
      // Other keys go to the base class, so they can still reach the parent widget.
      QAbstractScrollArea::keyPressEvent(event);
  }
}

}  // namespace platform::ui
