/*
 * Shows one view's result lines and sends the caret of that view to a chosen error. SetResult
 * stores the borrowed lines and the view, and FillList has to follow to put them into the list.
 * List rows and result lines share their index, so a row leads straight to its error in
 * OnSelectionChanged and Choose.
 */
#include "nc/ui/CNcCompileResultDlg.h"

#include <QListWidget>
#include <QPushButton>

#include "nc/core/NcCompileResult.h"
#include "nc/ui/CNCvw.h"
#include "nc/ui/NcUiConstants.h"
#include "platform/ui/UiText.h"

namespace nc::ui {

CNcCompileResultDlg::CNcCompileResultDlg(QWidget* parent)
    : ResourceDialog(NcResultId::kDialog, parent), x_baseCaption(windowTitle()) {
  setModal(false);
  setAttribute(Qt::WA_DeleteOnClose);
  if (QListWidget* l = list()) {
    // The list fills the window; OK stays the default button under it (Enter).
    l->raise();
    connect(l, &QListWidget::currentRowChanged, this, &CNcCompileResultDlg::OnSelectionChanged);
    connect(l, &QListWidget::itemDoubleClicked, this, [this] { Choose(); });
  }
}

QListWidget* CNcCompileResultDlg::list() const { return controlAs<QListWidget>(NcResultId::kList); }

void CNcCompileResultDlg::SetResult(const std::vector<std::string>* lines, CNCvw* view,
                                    const std::string& programName) {
  // The lines are not copied, so they must stay alive until the next SetResult or Detach.
  x_lines = lines;
  x_view = view;
  x_name = programName;
  x_line = -1;
  x_column = 0;
  x_index = -1;
  setWindowTitle(x_baseCaption + QStringLiteral(" - ") + platform::ui::fromCp1252(programName));
}

void CNcCompileResultDlg::FillList() {
  QListWidget* l = list();
  if (!l) return;
  // Clearing and filling would otherwise run OnSelectionChanged on the way. The OK button is
  // therefore set by hand at the end.
  const QSignalBlocker quiet(l);
  l->clear();
  int first = -1;
  if (x_lines) {
    for (const std::string& line : *x_lines) {
      if (first < 0 && IsErrorLine(line)) first = l->count();
      l->addItem(platform::ui::fromCp1252(ListText(line)));
    }
  }
  // The first error line is preselected. Without one the row is -1: nothing is selected and OK is
  // disabled.
  l->setCurrentRow(first);
  x_index = first;
  if (auto* ok = controlAs<QPushButton>(NcResultId::kOk)) ok->setEnabled(first >= 0);
}

void CNcCompileResultDlg::Detach() {
  if (QListWidget* l = list()) l->clear();
  // From here on OnSelectionChanged and Choose find no lines and do no lookup.
  x_lines = nullptr;
  x_view = nullptr;
  x_name.clear();
  setWindowTitle(x_baseCaption);
}

void CNcCompileResultDlg::OnSelectionChanged(int row) {
  const bool error = x_lines && ErrorAt(*x_lines, row).line >= 1;
  if (auto* ok = controlAs<QPushButton>(NcResultId::kOk)) ok->setEnabled(error);
}

void CNcCompileResultDlg::Choose() {
  QListWidget* l = list();
  if (!l || !x_lines) return;
  const int row = l->currentRow();
  const ChosenError chosen = ErrorAt(*x_lines, row);
  x_line = chosen.line;
  // A double click can also hit a row without an error; the caret then stays put and the column
  // and index keep their earlier values.
  if (x_line < 0) return;
  x_column = chosen.column;
  x_index = row;
  if (x_view) x_view->JumpToError(x_line, x_column);
}

void CNcCompileResultDlg::resizeEvent(QResizeEvent* event) {
  ResourceDialog::resizeEvent(event);
  LayoutList();
}

void CNcCompileResultDlg::LayoutList() {
  if (QListWidget* l = list())
    l->setGeometry(rect().adjusted(kResultListMarginPx, kResultListMarginPx, -kResultListMarginPx,
                                   -kResultListMarginPx));
}

}  // namespace nc::ui
