#pragma once
// The synchronous-run dialog and its master selection: the widgets over the
// project model's group logic (project/model/GleichlaufDlg.h), which computes,
// checks and stores the group.

#include <string>
#include <vector>

#include "platform/ui/ResourceDialog.h"

class QPlainTextEdit;

namespace project::model {
class CGleichlaufDlg;
}

namespace tarvos32::ui {

class CGleichlaufDialog : public platform::ui::ResourceDialog {
  Q_OBJECT
 public:
  // group: prepared (CGleichlaufDlg::Prepare gave 1).
  CGleichlaufDialog(project::model::CGleichlaufDlg& group, QWidget* parent);
  void accept() override;

 private:
  void OnMasterSelection(int id);
  void showMode();

  project::model::CGleichlaufDlg& x_group;
  QPlainTextEdit* x_participants = nullptr;
};

class CMasterAuswahlDlg : public platform::ui::ResourceDialog {
  Q_OBJECT
 public:
  CMasterAuswahlDlg(const std::vector<std::string>& participants, int master, QWidget* parent);
  int SelectedIndex() const;
};

}  // namespace tarvos32::ui
