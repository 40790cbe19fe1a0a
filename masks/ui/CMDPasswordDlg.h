#pragma once
// The access-code dialog (1025): the entry echoes nothing, a wrong code is
// said so and the dialog stays open; the master option (the first
// configuration's code) shows only when offered. Codes are never shown.

#include "masks/core/MDocUi.h"
#include "platform/ui/ResourceDialog.h"

namespace masks::ui {

class CMDPasswordDlg : public platform::ui::ResourceDialog {
  Q_OBJECT
 public:
  CMDPasswordDlg(const CodeRequest& request, QWidget* parent = nullptr);
  bool MasterEntered() const { return master_; }
  void accept() override;

 private:
  CodeRequest request_;
  bool master_ = false;
};

}  // namespace masks::ui
