/*
 * Connects the controls of the controller dialog to x_logic, which holds the state; the widgets
 * just show it. The constructor fills the controls first, then connects the signals and last
 * applies the view and hidden layouts. Later changes go to x_logic and the texts or lists are read
 * back from it. OK passes the combo box indexes to OnOK, which decides whether the dialog may
 * close.
 */
#include "tarvos32/ui/CSteuerungDlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

#include "platform/ui/UiText.h"
#include "tarvos32/ui/ShellIds.h"

namespace tarvos32::ui {

using project::model::SteuerungDlgMode;

CSteuerungDlg::CSteuerungDlg(project::model::CProjKonfig& konfig,
                             project::model::CSteuerungsDefinition* catalogue, int conversionKind,
                             SteuerungDlgMode mode, int typeIndex, const std::string& typeName,
                             project::model::SteuerungsDaten& record, QWidget* parent)
    : ResourceDialog(ids::kControllerDialog, parent),
      x_logic(konfig, catalogue, conversionKind, mode, typeIndex, record) {
  if (mode == SteuerungDlgMode::Add)
    setWindowTitle(windowTitle() + " " + platform::ui::fromCp1252(typeName));
  else
    setWindowTitle(platform::ui::resString(mode == SteuerungDlgMode::Edit ? 16151 : 16152));
  FillAxisLists();
  x_initResult = x_logic.FillControls();
  // A non-zero result leaves the combo boxes unfilled and the signals unconnected, so InitResult
  // has to be looked at before the dialog is run.
  if (x_initResult != 0) return;
  fillChoice(ids::kOrderNumbers, x_logic.OrderNumbers());
  fillChoice(ids::kFirmwareVersions, x_logic.Firmware());
  fillChoice(ids::kComPorts, x_logic.ComPorts());
  fillChoice(ids::kBusAddresses, x_logic.Addresses());
  fillChoice(ids::kCanRates, x_logic.CanRates());
  if (x_logic.CanRates().items.empty())
    for (std::uint32_t id :
         {ids::kSwitchGroup, ids::kSwitchS1, ids::kSwitchS2, ids::kSwitchOffset, ids::kCanRates})
      hideAll(id);
  setControlText(ids::kFolderName, platform::ui::fromCp1252(x_logic.FolderName()));
  // textEdited comes from the user's typing and not from setText, so the name that OnChangeName
  // puts back does not call it again.
  if (auto* name = controlAs<QLineEdit>(ids::kFolderName))
    connect(name, &QLineEdit::textEdited, this, &CSteuerungDlg::OnChangeName);
  if (auto* address = controlAs<QComboBox>(ids::kBusAddresses))
    connect(address, &QComboBox::currentIndexChanged, this, [this](int i) {
      // The logic takes the new index first, because the switch texts are then read from it.
      x_logic.SelectAddress(i);
      UpdateSwitchDisplay();
    });
  if (auto* can = controlAs<QComboBox>(ids::kCanRates))
    connect(can, &QComboBox::currentIndexChanged, this, [this](int i) {
      x_logic.SelectCanRate(i);
      UpdateSwitchDisplay();
    });
  connect(this, &ResourceDialog::buttonClicked, this, &CSteuerungDlg::OnButton);
  UpdateSwitchDisplay();
  // Comes after fillChoice, whose setEnabled would turn the boxes on again. Centring comes last
  // because applyAllHidden changes the height.
  if (mode == SteuerungDlgMode::View) applyViewMode();
  if (x_logic.AllHidden()) applyAllHidden();
  centreOnScreen();
}

void CSteuerungDlg::fillChoice(std::uint32_t id, const project::model::SteuerungDlgLogic::Choice& choice) {
  auto* box = controlAs<QComboBox>(id);
  if (!box) return;
  // Clearing and filling a box changes its current index. Without the blocker, refilling a
  // connected box would send those passing indexes to SelectAddress or SelectCanRate.
  const QSignalBlocker quiet(box);
  box->clear();
  for (const std::string& item : choice.items) box->addItem(platform::ui::fromCp1252(item));
  box->setCurrentIndex(choice.selected);
  box->setEnabled(choice.enabled);
}

void CSteuerungDlg::FillAxisLists() {
  const auto fill = [this](std::uint32_t id, const std::vector<int>& positions, bool select) {
    auto* list = controlAs<QListWidget>(id);
    if (!list) return;
    list->clear();
    for (int p : positions) {
      auto* item = new QListWidgetItem(platform::ui::fromCp1252(x_logic.Label(p)), list);
      // The row is not the axis position: with the positions 0 and 2 in a list, row 1 stands for
      // 2. The item therefore carries its position for OnButton.
      item->setData(Qt::UserRole, p);
    }
    if (select && list->count() > 0) list->setCurrentRow(0);
  };
  fill(ids::kInactiveAxes, x_logic.InactiveAxes(), true);
  // View mode starts without a selected row in the active list.
  fill(ids::kActiveAxes, x_logic.ActiveAxes(), x_logic.Mode() != SteuerungDlgMode::View);
}

void CSteuerungDlg::UpdateSwitchDisplay() {
  setControlText(ids::kSwitchS1, QString::fromStdString(x_logic.S1Text()));
  setControlText(ids::kSwitchS2, QString::fromStdString(x_logic.S2Text()));
  setControlText(ids::kSwitchOffset, QString::fromStdString(x_logic.OffsetText()));
}

void CSteuerungDlg::hideAll(std::uint32_t id) {
  // Labels may share a number: every control of that number goes.
  for (QWidget* w : findChildren<QWidget*>(platform::ui::controlName(id), Qt::FindDirectChildrenOnly))
    w->hide();
}

void CSteuerungDlg::applyViewMode() {
  for (std::uint32_t id :
       {ids::kComPorts, ids::kBusAddresses, ids::kFolderName, ids::kActiveAxes, ids::kCanRates})
    if (QWidget* w = control(id)) w->setEnabled(false);
  for (std::uint32_t id :
       {ids::kInactiveAxes, ids::kInactiveAxesLabel, ids::kActivateAxis, ids::kDeactivateAxis})
    hideAll(id);
  // The move is relative to the present place, so this may run just once per dialog; a second call
  // would shift the list and its label again.
  for (std::uint32_t id : {ids::kActiveAxes, ids::kActiveAxesLabel})
    if (QWidget* w = control(id)) w->move(w->x(), w->y() - ids::kViewModeMoveUpPx);
}

void CSteuerungDlg::applyAllHidden() {
  for (std::uint32_t id : {ids::kInactiveAxesLabel, ids::kActiveAxesLabel, ids::kInactiveAxes,
                           ids::kActivateAxis, ids::kDeactivateAxis, ids::kActiveAxes, ids::kHiddenAxesNote})
    hideAll(id);
  // Also relative: each call takes the same amount off the current height.
  setFixedSize(width(), height() - ids::kAllHiddenShrinkPx);
}

void CSteuerungDlg::OnChangeName(const QString& text) {
  // When the logic refuses the text, the field gets back the name that the logic still holds, so
  // the two stay equal.
  if (x_logic.ChangeName(platform::ui::toCp1252(text))) return;
  setControlText(ids::kFolderName, platform::ui::fromCp1252(x_logic.FolderName()));
}

void CSteuerungDlg::OnButton(int id) {
  const bool activate = id == static_cast<int>(ids::kActivateAxis);
  // Signals of other buttons arrive here too and are ignored.
  if (!activate && id != static_cast<int>(ids::kDeactivateAxis)) return;
  auto* list = controlAs<QListWidget>(activate ? ids::kInactiveAxes : ids::kActiveAxes);
  if (!list || !list->currentItem()) return;
  // Read before FillAxisLists, which clears the list and deletes this item.
  const int p = list->currentItem()->data(Qt::UserRole).toInt();
  if (activate)
    x_logic.ActivateAxis(p);
  else
    x_logic.DeactivateAxis(p);
  // The axis changes sides, so both lists are rebuilt; the selection goes back to the first row.
  FillAxisLists();
}

int CSteuerungDlg::selection(std::uint32_t id) const {
  auto* box = controlAs<QComboBox>(id);
  return box ? box->currentIndex() : -1;
}

void CSteuerungDlg::accept() {
  // A false result keeps the dialog open with the user's entries. A missing or empty combo box is
  // passed as -1.
  if (x_logic.OnOK(selection(ids::kComPorts), selection(ids::kOrderNumbers),
                   selection(ids::kFirmwareVersions), selection(ids::kCanRates)))
    QDialog::accept();
}

}  // namespace tarvos32::ui
