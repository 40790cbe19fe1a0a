#pragma once
// The parameter list dialog (7019): the controls of ParaListeModel. The
// model holds the state and the rules; this class copies it into the
// controls and the edits back before each action.

#include "masks/core/ParaListeModel.h"
#include "platform/ui/ResourceDialog.h"

namespace masks::ui {

class CParaListeDialog : public platform::ui::ResourceDialog {
  Q_OBJECT
 public:
  CParaListeDialog(masks::diag::ParaListeModel& model, QWidget* parent = nullptr);
  // Runs the dialog: EditListResult::kConfirmed or kCancelled.
  int run();

  void accept() override;
  void reject() override;

 private:
  void fill();
  void showEntry();
  void showList();
  void readEdits();
  void onButton(int id);

  masks::diag::ParaListeModel& x_model;
  bool x_filling = false;
};

}  // namespace masks::ui
