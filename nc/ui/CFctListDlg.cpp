/*
 * Pops up a frameless list of functions beside an editor's caret and puts the chosen name into
 * that editor. Fill supplies the entries and the target view, SetPosition records the caret, and
 * ShowList sizes and places the window from both, so it comes last. A double click and accept both
 * end in Pick, which uses the list row as an index into x_entries.
 */
#include "nc/ui/CFctListDlg.h"

#include <QEvent>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>

#include "nc/ui/CNCvw.h"
#include "nc/ui/NcUiConstants.h"
#include "platform/ui/UiText.h"

namespace nc::ui {

CFctListDlg::CFctListDlg(QWidget* parent)
    : ResourceDialog(NcEditorId::kFunctionList, parent), x_maxLines(kFunctionListLinesInitial) {
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  setModal(false);
  if (QListWidget* l = list()) {
    l->setGeometry(rect());
    l->installEventFilter(this);
    connect(l, &QListWidget::itemDoubleClicked, this, [this] { Pick(); });
  }
}

QListWidget* CFctListDlg::list() const { return controlAs<QListWidget>(NcEditorId::kFunctionListBox); }

void CFctListDlg::Fill(CNCvw* view, const std::vector<std::string>& descriptions) {
  x_view = view;
  // The view is stored before this test, so the target changes even when the list is kept.
  if (descriptions == x_descriptions) return;
  x_descriptions = descriptions;
  x_entries = functionListEntries(descriptions);
  QListWidget* l = list();
  if (!l) return;
  l->clear();
  // Rows must stay in the order of x_entries, because Pick finds the name by row number.
  for (const FunctionEntry& e : x_entries)
    l->addItem(platform::ui::fromCp1252(e.name) + u'\t' + platform::ui::fromCp1252(e.description));
  // With no current row, ShowList selects the first one; an unchanged list keeps its earlier
  // choice.
  l->setCurrentRow(-1);
}

int CFctListDlg::visibleLines() const { return std::min(static_cast<int>(x_entries.size()), x_maxLines); }

void CFctListDlg::SetPosition(QPoint caret, int lineHeight) {
  x_caret = caret;
  x_lineHeight = lineHeight;
}

void CFctListDlg::ShowList() {
  QListWidget* l = list();
  if (!l || l->count() == 0) return;
  const int rowHeight = l->sizeHintForRow(0);
  const int height =
      rowHeight * visibleLines() + l->horizontalScrollBar()->sizeHint().height() + 2 * l->frameWidth() + 3;
  const int width = std::max(this->width(), l->sizeHintForColumn(0) + 2 * x_lineHeight);
  const QScreen* screen = QGuiApplication::screenAt(x_caret);
  if (!screen) screen = QGuiApplication::primaryScreen();
  const QRect r = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  // QRect::right() is the last pixel inside, so 1 is added to get the outer edge: left 0 and width
  // 1024 give 1023, passed as 1024.
  const ScreenPoint at = placeUnderCaret({x_caret.x(), x_caret.y()}, x_lineHeight, width, height,
                                         {r.left(), r.top(), r.right() + 1, r.bottom() + 1});
  setGeometry(at.x, at.y, width, height);
  l->setGeometry(0, 0, width, height);
  l->horizontalScrollBar()->setValue(0);
  show();
  if (l->currentRow() < 0) l->setCurrentRow(0);
  l->setFocus();
}

void CFctListDlg::Pick() {
  QListWidget* l = list();
  const int row = l ? l->currentRow() : -1;
  // The list closes even when the checks below stop the insertion.
  hide();
  if (row < 0 || row >= static_cast<int>(x_entries.size()) || !x_view) return;
  if (x_view->isReadOnly()) return;
  x_view->textCursor().insertText(platform::ui::fromCp1252(x_entries[static_cast<std::size_t>(row)].name));
  x_view->setFocus();
}

bool CFctListDlg::eventFilter(QObject* watched, QEvent* event) {
  // Only losing the whole window's activation hides the list; focus moving within the dialog does
  // not.
  if (event->type() == QEvent::FocusOut && isVisible() && !isActiveWindow()) hide();
  return ResourceDialog::eventFilter(watched, event);
}

}  // namespace nc::ui
