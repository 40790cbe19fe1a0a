#pragma once
// The editor's modeless find dialog (5530) and find-and-replace dialog
// (5531). They search from the caret on; the editor does the work.

#include "platform/ui/ResourceDialog.h"

namespace nc::ui {

class CNCvw;

class CFindReplaceDlg : public platform::ui::ResourceDialog {
 public:
  CFindReplaceDlg(CNCvw& view, bool replace, QWidget* parent = nullptr);

  void SetFindWhat(const QString& text);
  void SetReplaceWith(const QString& text);

 protected:
  // "Find next" leaves the dialog open.
  void accept() override;

 private:
  void OnButton(int id);
  QString what() const;
  bool matchCase() const;
  bool wholeWord() const;

  CNCvw& x_view;
};

}  // namespace nc::ui
