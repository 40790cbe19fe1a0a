/*
 * Edits the PDO mapping of one direction, with a static id table making one class serve both the
 * transmit and the receive dialog. The constructor fills the controls from the table's blocks and
 * the caller's lists, and Run() then shows the dialog only if the count list could be read. A
 * change of count enables or empties PDOs, a change of transmit type drives its SYNC field, and a
 * pick edits the lists directly. The table itself is touched only in accept(), which gathers one
 * PdoChoice per PDO and hands them to the write function of the direction.
 */
#include "fieldbus/ui/CBusCanDlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include "fieldbus/core/BusDefinition.h"
#include "fieldbus/core/BusEntryEditor.h"
#include "fieldbus/ui/CBusObjektDlg.h"
#include "fieldbus/ui/FieldbusUiConstants.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"
#include "project/model/Messages.h"

namespace fieldbus::ui {

using project::model::Message;
using project::model::showMessage;

namespace {

// The arrays are indexed by PDO and an id of 0 means there is no such control. The first PDO has
// no caption ids because ApplyCount() never disables it.
const CanDialogIds kTxIds{BmDlg::kCanTx,
                          19012,
                          {19017, 19018, 19019, 19020},
                          {19023, 19024, 19025, 19027},
                          {19015, 19016, 19021, 19022},
                          {19013, 19039, 19046, 19058},
                          {19034, 19078, 19079, 19061},
                          {{0, 0}, {19071, 19064}, {19073, 19066}, {19075, 19067}},
                          "PdoAnzahlTx",
                          "BetriebsartPdoTX",
                          kCanTx,
                          kTransmit};
const CanDialogIds kRxIds{BmDlg::kCanRx,
                          19026,
                          {19009, 19032, 19043, 19055},
                          {19014, 19042, 19048, 19060},
                          {19010, 19035, 19044, 19056},
                          {0, 0, 0, 0},
                          {0, 0, 0, 0},
                          {{0, 0}, {19050, 19054}, {19051, 19059}, {19052, 19062}},
                          "PdoAnzahlRx",
                          "BetriebsartPdoRx",
                          kCanRx,
                          kReceive};

// Compares the displayed text, so these spellings must match the choice list of the definition
// file exactly.
bool syncShown(const QString& t) { return t == "Sync" || t == "Sync-COS" || t == "Sync-RTR"; }

}  // namespace

CBusCanDlg::CBusCanDlg(Direction direction, std::vector<BlockLists>& lists, BusTabelle& table,
                       std::string definitionPath, QWidget* parent)
    : ResourceDialog(direction == kReceive ? kRxIds.dialog : kTxIds.dialog, parent),
      x_ids(direction == kReceive ? kRxIds : kTxIds),
      x_lists(lists),
      x_table(table),
      x_definitionPath(std::move(definitionPath)) {
  // Guarantees an entry for each PDO, since the lists are indexed by PDO without a further check.
  x_lists.resize(kPdoCount);
  const bool rx = direction == kReceive;
  int count = rx ? table.rxBlocksInUse : table.txBlocksInUse;
  // A direction with no blocks in use is treated as new: it starts with one PDO whose type is left
  // unselected further down.
  const bool newTable = count == 0;
  if (newTable) count = 1;
  x_hasCountList = FillCombo(controlAs<QComboBox>(x_ids.count), x_ids.countSection, count, true);
  const BusBlock* blocks = rx ? table.rxBlocks : table.txBlocks;
  for (int k = 0; k < kPdoCount; ++k) {
    const BusBlock& b = blocks[k];
    auto* type = controlAs<QComboBox>(x_ids.types[k]);
    if (rx) {
      FillCombo(type, x_ids.typeSection, b.transmissionType, true);
    } else {
      // The stored transmission type and block mode together give the shown type and SYNC count.
      // With block mode 0 the type is not looked up and the first entry is selected.
      const ShownPdoType shown = ShowStoredTxType(b.transmissionType, b.blockMode);
      FillCombo(type, x_ids.typeSection, shown.type, b.blockMode != 0);
      setControlText(x_ids.syncs[k], QString::number(shown.syncCount));
      // The count just set comes from the table, so it must not be reset here.
      ShowSync(k, type ? type->currentText() : QString(), false);
      connect(type, &QComboBox::currentIndexChanged, this, [this, k] { OnTypeChanged(k); });
    }
    if (k < count)
      FillObjectListBox(controlAs<QListWidget>(x_ids.lists[k]), x_lists[static_cast<std::size_t>(k)].descs);
  }
  // For transmit the change handler is already connected, so clearing the selection also sets the
  // SYNC count to 0 and hides it.
  if (newTable)
    if (auto* type = controlAs<QComboBox>(x_ids.types[0])) type->setCurrentIndex(-1);
  // The first pass disables the PDOs beyond the count but keeps their lists; only a later change
  // by the user empties them.
  ApplyCount(count, false);
  if (auto* combo = controlAs<QComboBox>(x_ids.count))
    connect(combo, &QComboBox::currentIndexChanged, this, [this] { OnCountChanged(); });
  connect(this, &ResourceDialog::buttonClicked, this, [this](int id) {
    for (int k = 0; k < kPdoCount; ++k)
      if (static_cast<std::uint32_t>(id) == x_ids.pickers[k]) OnPick(k);
  });
  centreOnScreen();
}

int CBusCanDlg::Run() {
  if (!x_hasCountList) {
    showMessage(Message().text(BmText::kNoPdoCountList));
    return QDialog::Rejected;
  }
  return platform::ui::execModal(*this);
}

// Returns false when the combo or the section is unavailable. A value that is not in the list
// falls back to the first entry. Signals are blocked so that filling does not run the change
// handlers.
bool CBusCanDlg::FillCombo(QComboBox* combo, const char* section, int value, bool byValue) {
  if (!combo) return false;
  const QSignalBlocker quiet(combo);
  combo->clear();
  const auto lines = ReadChoiceList(section, x_definitionPath);
  if (!lines) return false;
  for (const ChoiceLine& line : *lines) combo->addItem(platform::ui::fromCp1252(line.text), line.value);
  int at = byValue ? combo->findData(value) : 0;
  combo->setCurrentIndex(at < 0 ? 0 : at);
  return true;
}

// "Sync" shows an editable count, "Sync-COS" and "Sync-RTR" show it disabled, and other types hide
// it. With resetCount the count becomes 1 for the shown types and 0 for the rest. Receive PDOs
// have no such field and return at once.
void CBusCanDlg::ShowSync(int k, const QString& typeText, bool resetCount) {
  if (x_ids.syncs[k] == 0) return;
  const bool shown = syncShown(typeText);
  if (QWidget* w = control(x_ids.syncs[k])) {
    w->setVisible(shown);
    w->setEnabled(typeText == "Sync");
  }
  if (QWidget* w = control(x_ids.syncLabels[k])) w->setVisible(shown);
  if (resetCount) setControlText(x_ids.syncs[k], shown ? "1" : "0");
}

void CBusCanDlg::OnTypeChanged(int k) {
  auto* type = controlAs<QComboBox>(x_ids.types[k]);
  ShowSync(k, type ? type->currentText() : QString(), true);
}

void CBusCanDlg::EnablePdo(int k, bool on) {
  for (std::uint32_t id : {x_ids.pickers[k], x_ids.lists[k], x_ids.types[k], x_ids.syncs[k],
                           x_ids.syncLabels[k], x_ids.captions[k][0], x_ids.captions[k][1]})
    if (QWidget* w = id ? control(id) : nullptr) w->setEnabled(on);
  // The SYNC count stays as its type has it.
  if (!on) return;
  // The loop above also enabled the SYNC field, so the rule for the current type is applied again.
  auto* type = controlAs<QComboBox>(x_ids.types[k]);
  ShowSync(k, type ? type->currentText() : QString(), false);
}

// Starts at 1 because the first PDO is always in use. Going from 3 to 2 with clearBeyond leaves
// index 1 enabled, while index 2 is disabled and loses its type, objects and SYNC count. Going
// back to 3 enables it again, but empty and without a type.
void CBusCanDlg::ApplyCount(int count, bool clearBeyond) {
  for (int k = 1; k < kPdoCount; ++k) {
    const bool used = k < count;
    EnablePdo(k, used);
    if (used) continue;
    if (auto* type = controlAs<QComboBox>(x_ids.types[k])) type->setCurrentIndex(-1);
    if (!clearBeyond) continue;
    x_lists[static_cast<std::size_t>(k)].clear();
    FillObjectListBox(controlAs<QListWidget>(x_ids.lists[k]), {});
    if (x_ids.syncs[k] != 0) {
      setControlText(x_ids.syncs[k], "0");
      ShowSync(k, {}, false);
    }
  }
}

void CBusCanDlg::OnCountChanged() {
  auto* combo = controlAs<QComboBox>(x_ids.count);
  bool number = false;
  const int count = combo ? combo->currentText().toInt(&number) : 0;
  // A text that is no number or lies outside 1 to kPdoCount leaves the PDOs unchanged. The entry's
  // text is parsed here while accept() uses its value, so both must agree in the definition file.
  if (!number || count < 1 || count > kPdoCount) return;
  ApplyCount(count, true);
}

void CBusCanDlg::OnPick(int k) {
  PickGroupObjects(this, controlAs<QListWidget>(x_ids.lists[k]), x_lists[static_cast<std::size_t>(k)],
                   x_definitionPath, x_ids.section);
}

// A combo without a selection leaves the type fields at their defaults. Whether objects exist is
// judged by the refs, not by the displayed descriptions.
PdoChoice CBusCanDlg::ChoiceOf(int k) const {
  PdoChoice c;
  c.hasObjects = !x_lists[static_cast<std::size_t>(k)].refs.empty();
  if (auto* type = controlAs<QComboBox>(x_ids.types[k]); type && type->currentIndex() >= 0) {
    c.hasType = true;
    c.typeText = platform::ui::toCp1252(type->currentText());
    c.typeValue = type->currentData().toInt();
  }
  if (x_ids.syncs[k] != 0) c.syncCount = controlText(x_ids.syncs[k]).toInt();
  return c;
}

void CBusCanDlg::accept() {
  std::array<PdoChoice, kPdoCount> choices;
  for (int k = 0; k < kPdoCount; ++k) {
    if (x_ids.syncs[k] != 0) {
      const std::string text = platform::ui::toCp1252(controlText(x_ids.syncs[k]));
      const int sync = std::atoi(text.c_str());
      // IsDecimalNumber() returns 0 for a valid number. One bad count ends accept() before
      // anything is written, and the dialog stays open.
      if (IsDecimalNumber(text) != 0 || sync < 0 || sync > kMaxSyncCount) {
        showMessage(Message().text(BmText::kRangeMessage, {0LL, static_cast<long long>(kMaxSyncCount)}));
        return;
      }
    }
    choices[static_cast<std::size_t>(k)] = ChoiceOf(k);
  }
  auto* combo = controlAs<QComboBox>(x_ids.count);
  // No selected count is passed on as 0.
  const int n = combo && combo->currentIndex() >= 0 ? combo->currentData().toInt() : 0;
  const bool written = x_ids.direction == kReceive ? WriteCanReceive(x_table, n, choices)
                                                   : WriteCanTransmit(x_table, n, choices);
  // Shows the counts as they stand in choices after the write call, also when the write was
  // refused.
  for (int k = 0; k < kPdoCount; ++k)
    if (x_ids.syncs[k] != 0)
      setControlText(x_ids.syncs[k], QString::number(choices[static_cast<std::size_t>(k)].syncCount));
  // A refused write keeps the dialog open for correction.
  if (written) ResourceDialog::accept();
}

}  // namespace fieldbus::ui
