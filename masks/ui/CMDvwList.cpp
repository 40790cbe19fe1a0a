// The list windows 1000 (comparison list) and 1001 (axis comparison list):
// tables of the document's lines with a selectable line per parameter.
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include "masks/core/CMDDoc.h"
#include "masks/core/MDocConstants.h"
#include "masks/ui/CMDvw.h"
#include "masks/ui/MaskUiIds.h"
#include "platform/ui/UiText.h"
#include "platform/ui/StoredColour.h"

namespace masks::ui {

using namespace view;

namespace {

QStringList cellsOf(const std::string& line) {
  return platform::ui::fromCp1252(line).split('\t');  // two tabs in a row give an empty cell
}

}  // namespace

// Counts the selectable rows, not the lines of text drawn. Windows other than the two lists get 0,
// which turns off hit testing and the selection bar.
int CMDvw::ListCount() const {
  if (x_number == kCompareListWindow) return static_cast<int>(x_doc.Differences().size());
  if (x_number == kAxisCompareWindow) return static_cast<int>(x_doc.AxisDifferences().size());
  return 0;
}

// Covers the first column of the selected row. QRect takes both corners as inclusive, hence the -1
// on each: the height is exactly kListLineHeight. The result means something only for x_selected
// >= 0, which DrawTable checks first.
QRect CMDvw::SelectionRect() const {
  const auto& columns = x_number == kCompareListWindow ? x_doc.CompareColumns() : x_doc.AxisColumns();
  const int right = columns.empty() ? kTableRight : columns.front() + 1;
  const int top = kTableFirstRow + kListLineHeight * x_selected;
  return QRect(QPoint(kTableLeft, top), QPoint(right - 1, top + kListLineHeight - 1));
}

void CMDvw::PaintCanvas(QPainter& painter, const QRect& area) {
  painter.fillRect(area, platform::ui::storedColour(x_windowColour));
  if (x_number == kCompareListWindow) DrawTable(painter, x_doc.CompareLines(), x_doc.CompareColumns());
  if (x_number == kAxisCompareWindow) DrawTable(painter, x_doc.AxisLines(), x_doc.AxisColumns());
}

// The columns hold right edges, and a cell starts kTableLeft after the edge before it. With
// columns {100, 200}, cell 0 runs from kTableLeft to 101, cell 1 from 100 + kTableLeft to 201 and
// cell 2 from 200 + kTableLeft to kTableRight. A fourth cell would start and end at kTableRight,
// so the width test drops it.
void CMDvw::DrawTable(QPainter& painter, const std::vector<std::string>& lines,
                      const std::vector<int>& columns) {
  painter.setFont(ControlFont());
  painter.setPen(Qt::black);
  int bottom = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int y = kTableTop + kListLineHeight * static_cast<int>(i);
    const QStringList cells = cellsOf(lines[i]);
    for (int c = 0; c < cells.size(); ++c) {
      const int left =
          c == 0 ? kTableLeft
                 : (c - 1 < static_cast<int>(columns.size()) ? columns[c - 1] + kTableLeft : kTableRight);
      const int right = c < static_cast<int>(columns.size()) ? columns[c] + 1 : kTableRight;
      if (right <= left) continue;
      // The box is ten lines high so that a long cell can wrap, but the next row still starts one
      // line further down. The rectangle actually used is measured to find the lowest point of the
      // table.
      const QRect box(left, y, right - left, 10 * kListLineHeight);
      const QRect used = painter.boundingRect(box, Qt::TextWordWrap, cells[c]);
      painter.drawText(box, Qt::TextWordWrap, cells[c]);
      bottom = std::max(bottom, used.bottom());
    }
  }
  // Drawn after the table, since it paints over the first column's text and writes the stored
  // selection text in its place. A selection past the end of the list is not drawn.
  if (x_selected >= 0 && x_selected < ListCount()) {
    const QRect r = SelectionRect();
    painter.fillRect(r, palette().color(QPalette::Base));
    painter.setPen(platform::ui::storedColour(kSelectionColour));
    painter.drawText(r, Qt::TextWordWrap, platform::ui::fromCp1252(x_selectionText));
  }
  GrowScrollHeight(bottom);
}

void CMDvw::GrowScrollHeight(int bottom) {
  // This runs during painting, and the resize causes another paint. It ends because the height
  // only grows: a bottom of 507 on a canvas of 400 gives 500, and the next pass finds 500 > 500
  // false.
  if (bottom - 7 > x_canvas->height()) x_canvas->resize(x_canvas->width(), bottom - 7);
}

// A negative row clears the selection, while a row past the end leaves the old one in place, as
// SelectRow returns early.
void CMDvw::ListChanged(int selectedRow) {
  if (selectedRow >= 0)
    SelectRow(selectedRow);
  else {
    x_selected = -1;
    x_canvas->update();
  }
}

void CMDvw::SelectRow(int row) {
  const auto& refs = x_number == kCompareListWindow ? x_doc.Differences() : x_doc.AxisDifferences();
  if (row < 0 || row >= static_cast<int>(refs.size())) return;
  x_selected = row;
  const DifferenceEntry& e = refs[static_cast<std::size_t>(row)];
  const ParamDefEintrag* r = x_doc.FindParamDef(e.number, e.panel);
  // The text is looked up once here and kept for painting; an entry without a parameter definition
  // gets an empty one.
  x_selectionText = r ? std::string(r->text) : std::string();
  x_canvas->update();
}

// Selects the row it hits and returns it, or returns -1 and leaves the selection alone. The bounds
// are tested before the division because that rounds towards zero: a point just above the first
// row would otherwise count as row 0. With 3 rows, y = kTableFirstRow + 3 * kListLineHeight is
// already outside.
int CMDvw::HitTestList(QPoint p) {
  const int count = ListCount();
  const auto& columns = x_number == kCompareListWindow ? x_doc.CompareColumns() : x_doc.AxisColumns();
  const int right = columns.empty() ? kTableRight : columns.front() + kTableLeft;
  if (count <= 0 || p.x() < kTableLeft || p.x() > right || p.y() < kTableFirstRow ||
      p.y() >= kTableFirstRow + kListLineHeight * count)
    return -1;
  const int line = (p.y() - kTableFirstRow) / kListLineHeight;
  SelectRow(line);
  return line;
}

void CMDvw::OpenWindowsOfSelection() {
  const auto& refs = x_number == kCompareListWindow ? x_doc.Differences() : x_doc.AxisDifferences();
  CFensterliste* list = x_doc.GetFensterliste();
  if (!list || x_selected < 0 || x_selected >= static_cast<int>(refs.size())) return;
  const DifferenceEntry e = refs[static_cast<std::size_t>(x_selected)];
  // The numbers are gathered first and the windows opened afterwards, so that nothing is opened
  // while the window list is being walked.
  std::vector<int> numbers;
  for (const auto& w : list->windows()) {
    if (w->number >= kFirstListWindow) continue;
    for (const ControlEintrag& c : w->controls)
      if (c.param == e.number && c.panel == e.panel) {
        numbers.push_back(w->number);
        break;
      }
  }
  for (int n : numbers) x_doc.FensterOeffnen(this, n);
}

void CMDvw::OnListMouse(QPoint p, bool doubleClick) {
  if (x_number < kFirstListWindow) return;
  setFocus(Qt::MouseFocusReason);
  // The hit test comes first because it also moves the selection; a double click thus opens the
  // windows of the row under the mouse, and one beside the rows opens none.
  if (HitTestList(p) >= 0 && doubleClick) OpenWindowsOfSelection();
}

void CMDvw::keyPressEvent(QKeyEvent* e) {
  if (x_number < kFirstListWindow) return QScrollArea::keyPressEvent(e);
  // At row 0 the key falls through to the scroll area.
  if (e->key() == Qt::Key_Up && x_selected >= 1) return SelectRow(x_selected - 1);
  // With nothing selected, x_selected is -1 and Down picks row 0; in an empty list -1 < -1 fails
  // and the key goes on to the scroll area.
  if (e->key() == Qt::Key_Down && x_selected < ListCount() - 1) return SelectRow(x_selected + 1);
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return OpenWindowsOfSelection();
  QScrollArea::keyPressEvent(e);
}

}  // namespace masks::ui
