#pragma once
// The compile result window: one modeless window per project that lists the
// result lines of one editor's last compile (or program check). Choosing an
// error line (OK or a double click) puts that editor's caret on the error.

#include <QPointer>

#include <string>
#include <vector>

#include "platform/ui/ResourceDialog.h"

class QListWidget;

namespace nc::ui {

class CNCvw;

class CNcCompileResultDlg : public platform::ui::ResourceDialog {
  Q_OBJECT
 public:
  explicit CNcCompileResultDlg(QWidget* parent = nullptr);

  // Points the window at a view's result lines (selection reset) and names
  // the program in the caption.
  void SetResult(const std::vector<std::string>* lines, CNCvw* view, const std::string& programName);
  void FillList();
  // The view it served is closing: the list empties, the caption goes back
  // to its base and the program name is cleared.
  void Detach();

  CNCvw* view() const { return x_view.data(); }
  const std::string& programName() const { return x_name; }
  const QString& baseCaption() const { return x_baseCaption; }
  QListWidget* list() const;
  // OK and the double click: the chosen line's error, then the jump.
  void Choose();
  long selectedLine() const { return x_line; }
  long selectedColumn() const { return x_column; }

  void accept() override { Choose(); }
  // Escape and the close button hide the window. (Closing from here would
  // run into the dialog's own close, which asks reject() and then refuses.)
  void reject() override { hide(); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void OnSelectionChanged(int row);
  void LayoutList();

  const std::vector<std::string>* x_lines = nullptr;
  QPointer<CNCvw> x_view;
  std::string x_name;
  QString x_baseCaption;
  long x_line = -1;
  long x_column = 0;
  int x_index = -1;
};

}  // namespace nc::ui
