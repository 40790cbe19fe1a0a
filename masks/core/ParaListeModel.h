#pragma once
// The logic of the parameter list dialog (7019) without widgets: the
// selected catalogue entry, option and list line, the texts of the five
// edits, input checks, adding, updating and removing entries of the caller's
// list, and the questions at OK and Cancel. The dialog mirrors this state in
// its controls; messages go through the message sink.

#include <string>
#include <vector>

#include "masks/core/CParaListeDlg.h"
#include "masks/core/DiagRecords.h"

namespace masks::diag {

namespace ApplyResult {
inline constexpr int kOk = 0;
inline constexpr int kNoSelection = 1;
inline constexpr int kListFull = 7;  // 8224 shown
inline constexpr int kInvalid = 10;  // the check's message shown
}  // namespace ApplyResult

enum class CloseAnswer { Stay, Ok, Cancel };

class ParaListeModel {
 public:
  ParaListeModel(CParaListeDlg& owner, ParamListe& list);

  // False when the catalogue is empty or a list entry is not in it (8225 and
  // the caption shown): the dialog ends with Cancel.
  bool Start();

  const CatalogueLabels& Labels() const { return x_owner.Labels(); }
  const DiagContext& Context() const { return x_owner.Context(); }
  std::vector<std::string> CatalogueLines() const;
  std::vector<std::string> ListLines() const;
  std::vector<std::string> OptionLines() const;
  const BusObjektDef* SelectedEntry() const;

  // What the dialog shows of the selected catalogue entry.
  bool ShowsIndex() const;
  bool ShowsOption() const;
  bool ShowsUnit() const;
  bool ShowsDigits() const;
  bool ShowsDecimals() const;

  void SelectCatalogue(int index);            // shows the entry, sets modified
  void SelectOption(int index);               // shows the stored text, sets modified
  void IndexEdited(const std::string& text);  // shows the stored text
  void EditChanged() { x_modified = true; }
  void SelectListLine(int line);
  void RemoveEntry();
  // 0; or the failing control id with its message shown.
  int ValidateInput();
  int ApplyEntry();
  CloseAnswer OnOk();
  CloseAnswer OnCancel();

  int catalogueIndex() const { return x_catalogue; }
  int optionIndex() const { return x_option; }
  int listLine() const { return x_line; }
  bool canRemove() const { return x_line >= 0; }
  bool modified() const { return x_modified; }
  bool listChanged() const { return x_listChanged; }

  // The texts of the edits, set by the dialog before each action.
  std::string index, name, unit, digits, decimals;

 private:
  // The reference the controls describe; false without a valid selection.
  bool SelectionKey(AufzeichnungsKanalDef& key) const;
  void ShowStoredText();
  int CheckRange(const std::string& text, int labelIndex, long low, long high, int control, long& value);
  void FillDescription(const BusObjektDef& e, const AufzeichnungsKanalDef& key, ParaBeschreibung& d) const;

  CParaListeDlg& x_owner;
  ParamListe& x_list;
  int x_catalogue = -1;
  int x_option = -1;
  int x_line = -1;
  bool x_modified = false;
  bool x_listChanged = false;
};

}  // namespace masks::diag
