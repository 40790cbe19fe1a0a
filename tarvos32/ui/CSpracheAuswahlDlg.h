#pragma once
// The language dialog: the catalogue's languages, the first one selected.

#include "platform/ui/ResourceDialog.h"

namespace project::model {
class CSteuerungsDefinition;
}

namespace tarvos32::ui {

class CSpracheAuswahlDlg : public platform::ui::ResourceDialog {
  Q_OBJECT
 public:
  CSpracheAuswahlDlg(project::model::CSteuerungsDefinition& catalogue, QWidget* parent);
  int selectedIndex() const;
};

}  // namespace tarvos32::ui
