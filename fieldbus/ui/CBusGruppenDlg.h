#pragma once
// The byte-group mapping dialogs of Profibus-DP (19119 transmit, 19121
// receive; four groups) and Interbus-S (19124 transmit, 19123 receive;
// three groups): one picker and list box per group, the total byte count,
// and the table's blocks of the direction written on an OK that passed the
// group checks.

#include <string>
#include <vector>

#include "fieldbus/core/ByteGroupModel.h"
#include "platform/ui/ResourceDialog.h"

namespace fieldbus::ui {

struct GroupDialogIds {
  std::uint32_t dialog;
  std::uint32_t total;
  std::uint32_t pickers[4];
  std::uint32_t lists[4];
  const char* section;
  Direction direction;
  ByteGroupRules rules;
};
const GroupDialogIds& GroupDialogOf(std::uint8_t busType, Direction direction);

class CBusGruppenDlg : public platform::ui::ResourceDialog {
 public:
  // `lists`: the dialog's copies of the direction's block lists.
  CBusGruppenDlg(const GroupDialogIds& ids, std::vector<BlockLists>& lists, BusTabelle& table,
                 std::string definitionPath, QWidget* parent = nullptr);

  int TotalBytes() const { return x_model.Total(); }
  void OnPick(int group);
  void accept() override;

 private:
  void ShowState();

  const GroupDialogIds& x_ids;
  std::vector<BlockLists>& x_lists;
  BusTabelle& x_table;
  std::string x_definitionPath;
  ByteGroupModel x_model;
};

}  // namespace fieldbus::ui
