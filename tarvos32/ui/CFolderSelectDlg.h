#pragma once
// The folder selection dialog: a folder tree opened at the initial folder;
// the folder selected in it is shown and, after OK, read by the caller.

#include <QString>

#include <string>

#include "platform/ui/ResourceDialog.h"

namespace tarvos32::ui {

class COrdnerBaum;

class CFolderSelectDlg : public platform::ui::ResourceDialog {
  Q_OBJECT
 public:
  CFolderSelectDlg(QWidget* parent, const std::string& initialFolder, int showFiles, const QString& caption);
  std::string ChosenFolder() const { return x_chosen; }
  COrdnerBaum* Tree() const { return x_tree; }
  // The folder field as it stands (selected in the tree or typed) is the choice.
  void accept() override;

 private:
  void OnSelectionChanged();

  COrdnerBaum* x_tree = nullptr;
  std::string x_chosen;
};

}  // namespace tarvos32::ui
