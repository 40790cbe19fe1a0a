// CProjVW: drawing, mouse and keys.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "platform/ui/UiText.h"
#include "tarvos32/ui/CMainApp.h"
#include "tarvos32/ui/CProjVW.h"
#include "tarvos32/ui/ShellIds.h"
#include "tarvos32/ui/WindowKinds.h"

namespace tarvos32::ui {

namespace {
const QColor kSelectionColour(0, 0, 255);
// Text ids of the captions, indexed by group kind as ProgramGroups counts them. A change in the
// order of the kinds has to be made here too, or groups get each other's names.
const int kCaptions[ProgramGroups::kCount] = {16000, 16001, 16090, 16002, 16033, 16004, 16003};
}  // namespace

void CProjVW::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  // From here on everything is drawn in content coordinates, with the scroll position taken off
  // once. The mouse handlers convert the other way with logical() before they compare with the
  // boxes.
  p.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
  const int h = m_h;
  if (m_app.IsProjectOpen() == 2) {
    bool first = true;
    for (int k = 0; k < ProgramGroups::kCount; ++k) {
      if (!m_groups.IsPresent(k)) continue;
      const GroupBox& b = m_groups.Box(k);
      // A QRect made from two points includes both corners: left 10 and right 109 give a width of
      // 100.
      QRect r(QPoint(b.left, b.top), QPoint(b.right, b.bottom));
      const bool selected = m_groups.Selected() == k;
      p.setPen(Qt::black);
      p.fillRect(r, selected ? kSelectionColour : Qt::white);
      p.drawRect(r);
      // Joins the box to the one above. The flag is needed because group 0 may be absent: the
      // first box drawn has nothing above it, whatever its kind. With top 100 and h 16 the line
      // ends at 83.
      if (!first) p.drawLine(40, b.top, 40, b.top - h - 1);
      first = false;
      p.setPen(selected ? Qt::white : Qt::black);
      // drawText expects the baseline, so the ascent is added to the top edge of the text.
      p.drawText(QPoint(b.textX, b.textY + p.fontMetrics().ascent()), platform::ui::resString(kCaptions[k]));
    }
    return;
  }
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    const ProjektEintrag& item = m_items[i];
    const bool selected = static_cast<int>(i) == m_selected;
    p.setPen(Qt::black);
    p.fillRect(item.box, selected ? kSelectionColour : Qt::white);
    p.drawRect(item.box);
    if (i > 0) p.drawLine(item.connector);
    const int y = item.box.top() + h / 2 + p.fontMetrics().ascent();
    p.setPen(selected ? Qt::white : Qt::black);
    p.drawText(QPoint(item.box.left() + h, y), item.first);
    // Back to black for the second text; only the first one turns white on the selection colour.
    p.setPen(Qt::black);
    p.drawText(QPoint(item.box.left() + h + m_rootRight, y), item.second);
  }
  // The trunk starts below the PC box and uses the same column, 40, as the lines between the
  // groups.
  if (!m_items.empty()) p.drawLine(40, m_items[0].box.bottom(), 40, m_trunkEnd);
}

// The right button opens the properties and does not move the selection; on the PC entry it does
// nothing. The left button selects by box, and a click beside the boxes keeps the selection.
void CProjVW::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    if (m_app.IsProjectOpen() == 2 || (m_app.IsProjectOpen() == 1 && m_selected > 0)) OnControllerProperties();
    return;
  }
  const QPoint pt = logical(event->pos());
  if (m_app.IsProjectOpen() == 2) {
    int hit = m_groups.HitTest(pt.x(), pt.y());
    if (hit >= 0) m_groups.Select(hit);
  } else {
    for (std::size_t i = 0; i < m_items.size(); ++i) {
      if (m_items[i].box.contains(pt)) {
        SelectItem(static_cast<int>(i));
        break;
      }
    }
  }
  viewport()->update();
}

void CProjVW::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint pt = logical(event->pos());
  if (m_app.IsProjectOpen() == 2) return OpenSelectedGroup();
  // Starts at 1, so a double click on the PC does not enter the controller level. The first click
  // of the pair has already made the selection through mousePressEvent.
  for (std::size_t i = 1; i < m_items.size(); ++i) {
    if (m_items[i].box.contains(pt) && m_selected > 0) return EnterControllerLevel();
  }
}

void CProjVW::OpenSelectedGroup() {
  // The selected group's number doubles as the key of its window kind. A group without an entry or
  // without an open function is passed over.
  const WindowKind* kind = m_app.windowKinds().find(m_groups.Selected());
  if (kind && kind->open) kind->open();
}

// Moves by one entry, taking only the sign of step, and wraps at both ends. With three controllers
// count is 3: down from 3 goes to 0, up from 0 goes to 3. The scroll bar follows by one row and
// clamps values outside its range, so no limits are checked here.
void CProjVW::moveSelection(int step) {
  const int count = static_cast<int>(m_items.size()) - 1;
  const int pitch = 4 * m_h;
  auto* bar = verticalScrollBar();
  if (step > 0) {
    if (m_selected >= count) {
      SelectItem(0);
      bar->setValue(0);
    } else {
      SelectItem(m_selected + 1);
      bar->setValue(bar->value() + pitch);
    }
  } else if (m_selected == 0) {
    SelectItem(count);
    bar->setValue(m_trunkEnd - 2 * pitch);
  } else {
    SelectItem(m_selected - 1);
    bar->setValue(bar->value() - pitch);
  }
}

void CProjVW::keyPressEvent(QKeyEvent* event) {
  const bool controllerLevel = m_app.IsProjectOpen() == 2;
  switch (event->key()) {
    // Tab arrives here only because focusNextPrevChild returns false; otherwise Qt would use it to
    // move the focus.
    case Qt::Key_Tab:
    case Qt::Key_Down:
      if (controllerLevel)
        m_groups.SelectNext();
      else
        moveSelection(1);
      break;
    case Qt::Key_Up:
      if (controllerLevel)
        m_groups.SelectPrevious();
      else
        moveSelection(-1);
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (controllerLevel)
        OpenSelectedGroup();
      else if (m_selected > 0)
        EnterControllerLevel();
      break;
    case Qt::Key_Insert:
      // The key calls the handler directly and not through the command map, so the level and the
      // menu block have to be tested here. Delete below does the same.
      if (!controllerLevel && !m_app.IsMenuCommandBlocked(ids::kInsertController)) OnInsertController();
      break;
    case Qt::Key_Delete:
      if (!controllerLevel && m_selected > 0 && !m_app.IsMenuCommandBlocked(ids::kRemoveController))
        OnDeleteController();
      break;
    case Qt::Key_Home:
      verticalScrollBar()->setValue(0);
      horizontalScrollBar()->setValue(0);
      break;
    case Qt::Key_End:
      verticalScrollBar()->setValue(verticalScrollBar()->maximum());
      horizontalScrollBar()->setValue(0);
      break;
    default:
      QAbstractScrollArea::keyPressEvent(event);
      break;
  }
  // Each level remembers its own scroll position: slot 0 for the tree, slot 1 for the program
  // groups.
  m_scroll[controllerLevel ? 1 : 0] = verticalScrollBar()->value();
  viewport()->update();
}

}  // namespace tarvos32::ui
