#pragma once
// Dialog 5507: the R-parameter definitions of one program, one at a time,
// edited in the document's working table (the rules are RParamDefEditor's).
// The kind (6503) rebuilds the definition from its template when the user
// leaves it with another kind chosen; number (6502) and the display-only
// switch (6507) are shown, not edited. Pending changes are asked for (6008)
// before moving on, OK and Cancel. Afterwards the caller reads what changed.

#include <memory>
#include <string>
#include <vector>

#include "nc/core/RParamDefEditor.h"
#include "platform/ui/ResourceDialog.h"

class CParamDefTabelle;
class QCheckBox;
class QComboBox;
class QLineEdit;

namespace nc {
class NcSyntaxDefinition;
}

namespace nc::ui {

class CRParamDefDlg : public platform::ui::ResourceDialog {
 public:
  explicit CRParamDefDlg(QWidget* parent = nullptr);
  ~CRParamDefDlg() override;

  // The table and syntax definition must outlive the dialog; templateNames
  // are the kinds offered, by kind number.
  void SetUp(int startNumber, CParamDefTabelle& table, const NcSyntaxDefinition& syntax,
             const std::vector<std::string>& templateNames);
  int Run();

  bool RegroupNeeded() const { return x_editor && x_editor->RegroupNeeded(); }
  bool ValuesChanged() const { return x_editor && x_editor->ValuesChanged(); }
  bool AnythingChanged() const { return x_editor && x_editor->AnythingChanged(); }
  RParamDefEditor* editor() { return x_editor.get(); }

  void accept() override;
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The kind entry lost the focus.
  void OnKindLeft();
  void OnButton(int id);
  void OnMove(int step);
  void OnApply();
  void OnChoose();
  void OnDelete();
  void OnNew();
  // Settles pending changes; false when the dialog must stay where it is.
  bool Settle();
  RParamDefFields Entered() const;
  void ShowFields();
  void UpdateStates();
  void FocusField(RParamField field);
  void WatchEdit(std::uint32_t id, int bit, int maxChars);

  std::unique_ptr<RParamDefEditor> x_editor;
  QComboBox* x_kind = nullptr;
  QCheckBox* x_first = nullptr;
  QCheckBox* x_second = nullptr;
  bool x_showing = false;  // fields are being filled, not edited
};

}  // namespace nc::ui
