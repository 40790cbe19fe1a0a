#pragma once
// The configuration dialog (1022): the descriptions of the configurations,
// the remembered one preselected when it is usable.

#include <string>
#include <vector>

#include "platform/ui/ResourceDialog.h"

namespace masks::ui {

class CMDKonfigListDlg : public platform::ui::ResourceDialog {
  Q_OBJECT
 public:
  CMDKonfigListDlg(const std::vector<std::string>& descriptions, int preselected, QWidget* parent = nullptr);
  int SelectedRow() const;  // -1: none
};

}  // namespace masks::ui
