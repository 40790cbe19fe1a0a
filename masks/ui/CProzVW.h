#pragma once
// The view of a diagnostics window: draws the list at the places stored in
// its descriptions (logical units = pixels of the view's font), keeps a
// focus entry, moves entries with the mouse or the arrow keys in
// positioning mode, and writes values and flags by double-click or Enter.

#include <QAbstractScrollArea>

#include "masks/core/DiagGeometry.h"
#include "masks/core/DiagMonitor.h"

namespace masks::ui {

class CProzDoc;
class CWarteDlg;

class CProzVW : public QAbstractScrollArea, public masks::diag::DiagMonitorHost {
  Q_OBJECT
 public:
  CProzVW(CProzDoc& doc, QWidget* parent = nullptr);

  masks::diag::MeasureText Measure() const;
  void UpdateScrollSizes();
  // Scroll position in logical units.
  QPoint ScrollPosition() const;
  void ScrollTo(QPoint p);

  // DiagMonitorHost.
  void ValuesChanged() override { viewport()->update(); }
  void StateChanged() override { viewport()->update(); }
  void RunWait(int textId) override;
  void CloseWait() override;

  // Acts on the focus entry as a double-click does.
  void ActOn(int listPosition);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool) override { return false; }  // Tab moves the focus entry

 private:
  void PaintParams(QPainter& p);
  void PaintFlags(QPainter& p);
  QPoint Logical(QPoint viewportPoint) const;
  void EndDrag();
  void AfterMove(int listPosition);
  void MoveFocus(int step);
  void StepFocusEntry(int dx, int dy);

  CProzDoc& x_doc;
  masks::diag::DragPart x_dragPart = masks::diag::DragPart::None;
  int x_dragEntry = -1;
  QPoint x_lastPoint;
  int x_keyFlags = 0;  // bit 0 Shift, bit 1 'T', bit 2 'W'
  CWarteDlg* x_wait = nullptr;
};

}  // namespace masks::ui
