#pragma once
// The controller settings dialog in its three modes (add, edit, view): fills
// its controls from the dialog logic of the project model and hands it what
// the user chose. After OK the caller reads Result(); the active flags of the
// axes are already in the record.

#include <string>

#include "platform/ui/ResourceDialog.h"
#include "project/model/SteuerungDlgLogic.h"

class QComboBox;
class QListWidget;

namespace tarvos32::ui {

class CSteuerungDlg : public platform::ui::ResourceDialog {
  Q_OBJECT
 public:
  CSteuerungDlg(project::model::CProjKonfig& konfig, project::model::CSteuerungsDefinition* catalogue,
                int conversionKind, project::model::SteuerungDlgMode mode, int typeIndex,
                const std::string& typeName, project::model::SteuerungsDaten& record, QWidget* parent);

  // Non-zero when the dialog is to close with Cancel at once (nothing to offer).
  int InitResult() const { return x_initResult; }
  project::model::SteuerungDlgResult Result() const { return x_logic.Result(); }
  const project::model::SteuerungDlgLogic& Logic() const { return x_logic; }

  void accept() override;

 private:
  void fillChoice(std::uint32_t id, const project::model::SteuerungDlgLogic::Choice& choice);
  void FillAxisLists();
  void UpdateSwitchDisplay();
  void hideAll(std::uint32_t id);
  void applyViewMode();
  void applyAllHidden();
  void OnChangeName(const QString& text);
  void OnButton(int id);
  int selection(std::uint32_t id) const;

  project::model::SteuerungDlgLogic x_logic;
  int x_initResult = 0;
};

}  // namespace tarvos32::ui
