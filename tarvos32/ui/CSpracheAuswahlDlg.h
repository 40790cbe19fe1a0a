#pragma once
// The language dialog: the catalogue's languages, the first one selected.

#include "platform/ui/ResourceDialog.h"

namespace shell::model {
class CSteuerungsDefinition;
}

namespace shell::ui {

class CSpracheAuswahlDlg : public platform::ui::ResourceDialog {
  Q_OBJECT
 public:
  CSpracheAuswahlDlg(shell::model::CSteuerungsDefinition& catalogue, QWidget* parent);
  int selectedIndex() const;
};

}  // namespace shell::ui
