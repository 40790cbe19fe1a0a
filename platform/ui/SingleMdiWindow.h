#pragma once
// The one window of a kind in an MDI area: opening it again brings it to the
// front, and a window whose close was accepted waits for its deletion and
// counts as shut.

#include <QMdiArea>
#include <QPointer>

namespace platform::ui {

// Frame is an MdiChildFrame.
template <class Frame>
class SingleMdiWindow {
 public:
  Frame* frame() const { return x_open.data(); }
  bool isOpen() const { return !x_open.isNull() && !x_open->isClosed(); }
  bool isActive(const QMdiArea* area) const {
    return x_open && area && area->activeSubWindow() == x_open.data();
  }
  // Brings the open window to the front; false while none is open.
  bool activate(QMdiArea* area) {
    if (!isOpen()) return false;
    if (area) area->setActiveSubWindow(x_open);
    return true;
  }
  // Puts `frame` into the area's top left corner as the kind's window.
  void adopt(QMdiArea& area, Frame* frame) {
    area.addSubWindow(frame);
    x_open = frame;
    frame->move(0, 0);
  }
  // The window's close may refuse (its save question); true when none stays open.
  bool close() { return !x_open || x_open->close(); }

 private:
  QPointer<Frame> x_open;
};

}  // namespace platform::ui
