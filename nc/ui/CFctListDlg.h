#pragma once
// The function list (dialog 5518): the functions of the program's syntax
// definition with their descriptions, under the caret. Picking one puts its
// name in place of the editor's selection, unless the editor is read-only.

#include <QPointer>

#include <string>
#include <vector>

#include "nc/core/NcParamInfo.h"
#include "platform/ui/ResourceDialog.h"

class QListWidget;

namespace nc::ui {

class CNCvw;

class CFctListDlg : public platform::ui::ResourceDialog {
 public:
  explicit CFctListDlg(QWidget* parent = nullptr);

  // Serves view with the descriptions (refilled only when they changed).
  void Fill(CNCvw* view, const std::vector<std::string>& descriptions);
  void SetVisibleLines(int lines) { x_maxLines = lines; }
  int visibleLines() const;
  void SetPosition(QPoint caret, int lineHeight);
  // Shows the list under the caret, its first item selected, with the focus.
  void ShowList();
  QListWidget* list() const;
  // The chosen item's name goes into the editor.
  void Pick();

 protected:
  void accept() override { Pick(); }
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<CNCvw> x_view;
  std::vector<std::string> x_descriptions;
  std::vector<FunctionEntry> x_entries;
  int x_maxLines = 6;
  QPoint x_caret;
  int x_lineHeight = 0;
};

}  // namespace nc::ui
