#pragma once
// Dialog 5509: the R-parameter definitions of a program in file order, one
// line "number : identifier" each (list 6530); the chosen line's index after
// OK, -1 when none is chosen.

#include <string>
#include <vector>

#include "platform/ui/ResourceDialog.h"

namespace nc::ui {

class CRParamListDlg : public platform::ui::ResourceDialog {
 public:
  CRParamListDlg(const std::vector<std::string>& lines, int selected, QWidget* parent = nullptr);
  int selectedIndex() const;
};

}  // namespace nc::ui
