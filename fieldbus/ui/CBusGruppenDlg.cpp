/*
 * Edits the byte groups of one direction for Profibus and Interbus, with the layout and group
 * rules taken from a GroupDialogIds entry. A ByteGroupModel decides which groups are shown, which
 * pickers are enabled and what the total is; the dialog passes picks to it and displays its state.
 * On OK the model checks the groups and writes the table.
 */
#include "fieldbus/ui/CBusGruppenDlg.h"

#include <QListWidget>

#include "fieldbus/core/BusEntryEditor.h"
#include "fieldbus/ui/CBusObjektDlg.h"
#include "fieldbus/ui/FieldbusUiConstants.h"
#include "platform/ui/UiText.h"

namespace fieldbus::ui {

namespace {
const GroupDialogIds kProfiTxIds{
    BmDlg::kProfiTx, 19082,          {19084, 19085, 19098, 19089}, {19083, 19086, 19087, 19088}, kProfiTx,
    kTransmit,       kProfibusGroups};
const GroupDialogIds kProfiRxIds{
    BmDlg::kProfiRx, 19090,          {19091, 19092, 19081, 19093}, {19094, 19095, 19096, 19097}, kProfiRx,
    kReceive,        kProfibusGroups};
// Interbus fills three of the four slots; the zero in the last is not reached as long as the rules
// give three groups.
const GroupDialogIds kInterTxIds{BmDlg::kInterTx,          19106,    {19107, 19108, 19109, 0},
                                 {19110, 19111, 19112, 0}, kInterTx, kTransmit,
                                 kInterbusGroups};
const GroupDialogIds kInterRxIds{BmDlg::kInterRx,          19099,    {19100, 19101, 19102, 0},
                                 {19105, 19104, 19103, 0}, kInterRx, kReceive,
                                 kInterbusGroups};
}  // namespace

// Any bus type other than Interbus gets the Profibus ids, so callers must sort out further types
// beforehand.
const GroupDialogIds& GroupDialogOf(std::uint8_t busType, Direction direction) {
  if (busType == kBusInterbus) return direction == kReceive ? kInterRxIds : kInterTxIds;
  return direction == kReceive ? kProfiRxIds : kProfiTxIds;
}

CBusGruppenDlg::CBusGruppenDlg(const GroupDialogIds& ids, std::vector<BlockLists>& lists, BusTabelle& table,
                               std::string definitionPath, QWidget* parent)
    : ResourceDialog(ids.dialog, parent),
      x_ids(ids),
      x_lists(lists),
      x_table(table),
      x_definitionPath(std::move(definitionPath)),
      x_model(ids.rules, lists, ids.direction == kReceive ? table.rxDataLength : table.txDataLength) {
  // Groups the model does not show keep an empty list box.
  for (int g = 0; g < ids.rules.groups; ++g)
    if (x_model.Shown(g))
      FillObjectListBox(controlAs<QListWidget>(ids.lists[g]), x_lists[static_cast<std::size_t>(g)].descs);
  connect(this, &ResourceDialog::buttonClicked, this, [this](int id) {
    for (int g = 0; g < x_ids.rules.groups; ++g)
      if (static_cast<std::uint32_t>(id) == x_ids.pickers[g]) OnPick(g);
  });
  ShowState();
  centreOnScreen();
}

void CBusGruppenDlg::ShowState() {
  for (int g = 0; g < x_ids.rules.groups; ++g)
    if (QWidget* picker = control(x_ids.pickers[g])) picker->setEnabled(x_model.PickerEnabled(g));
  setControlText(x_ids.total, QString::number(x_model.Total()));
}

void CBusGruppenDlg::OnPick(int group) {
  auto* list = controlAs<QListWidget>(x_ids.lists[group]);
  PickGroupObjects(this, list, x_lists[static_cast<std::size_t>(group)], x_definitionPath, x_ids.section);
  // The model must recount the changed group first, since ShowState() takes both the pickers and
  // the total from it.
  x_model.Recount(group);
  FillObjectListBox(list, x_lists[static_cast<std::size_t>(group)].descs);
  ShowState();
}

void CBusGruppenDlg::accept() {
  // The field's text replaces the model's total here, and TotalBytes() afterwards returns the
  // model's value to the caller.
  const std::string total = platform::ui::toCp1252(controlText(x_ids.total)).c_str();
  // A total that is no number fails the range check like one out of range.
  x_model.SetTotal(IsDecimalNumber(total) == 0 ? std::atoi(total.c_str()) : -1);
  // When the model refuses, the dialog stays open.
  if (!x_model.Write(x_table, x_ids.direction)) return;
  ResourceDialog::accept();
}

}  // namespace fieldbus::ui
