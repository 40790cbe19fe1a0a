/*
 * Runs the object picker as a modal dialog that edits one block's lists in place. EditBlock loads
 * the definition, builds the dialog, fills its entry list and only then executes it, so a
 * definition or entry that cannot be shown ends the call before the picker appears. Selecting an
 * entry drives the object box and the fields; selecting an object resets them. OK and Remove both
 * finish through the base class's accept once the editor has worked on the lists. PickGroupObjects
 * puts a copy between the picker and the caller's lists.
 */
#include "fieldbus/ui/CBusObjektDlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "fieldbus/core/FieldbusConstants.h"
#include "fieldbus/ui/FieldbusUiConstants.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"
#include "project/model/Messages.h"

namespace fieldbus::ui {

using platform::ui::fromCp1252;
using platform::ui::toCp1252;
using project::model::Message;
using project::model::showMessage;

CBusObjektDlg::CBusObjektDlg(BlockLists& lists, const BusDefinition& definition, QWidget* parent)
    : ResourceDialog(BmDlg::kPicker, parent),
      x_lists(lists),
      x_definition(definition),
      x_editor(lists, definition) {
  const BusSectionTexts& t = definition.texts;
  setWindowTitle(fromCp1252(t.caption));
  setControlText(BmCtl::kObjectLabel, fromCp1252(t.objectLabel));
  setControlText(BmCtl::kValueLabel, fromCp1252(t.valueLabel));
  setControlText(BmCtl::kOptionLabel, fromCp1252(t.optionLabel));
  setControlText(BmCtl::kAxisLabel, fromCp1252(t.axisLabel));
  setControlText(BmCtl::kFootLabel, fromCp1252(t.footLabel));
  if (auto* objects = controlAs<QComboBox>(BmCtl::kObjects)) {
    for (const BusObjektDef& o : definition.objects) objects->addItem(fromCp1252(o.name));
    // Connected after the box is filled, because the first item added becomes current and would
    // already run the handler; the constructor calls it once itself at the end.
    connect(objects, &QComboBox::currentIndexChanged, this, [this] { OnSelectObject(); });
  }
  if (auto* entries = controlAs<QListWidget>(BmCtl::kEntries))
    connect(entries, &QListWidget::currentRowChanged, this, [this] { OnSelectEntry(); });
  connect(this, &ResourceDialog::buttonClicked, this, [this](int id) {
    if (id == static_cast<int>(BmCtl::kRemove)) OnRemove();
  });
  // Stays disabled until OnSelectEntry has traced a selected entry back to an object.
  if (auto* remove = controlAs<QPushButton>(BmCtl::kRemove)) remove->setEnabled(false);
  OnSelectObject();
  centreOnScreen();
}

int CBusObjektDlg::EditBlock(BlockLists& lists, const std::string& definitionPath, const std::string& section,
                             QWidget* parent) {
  // The dialog keeps a reference to this local, so it must be declared before the dialog and
  // outlive it.
  BusDefinition definition;
  if (LoadBusDefinition(section, definitionPath, definition) != DefResult::kOk) {
    showMessage(Message().text(BmText::kDefinitionRefused).literal(definitionPath));
    return QDialog::Rejected;
  }
  CBusObjektDlg dialog(lists, definition, parent);
  // FillEntries needs the finished dialog: selecting the first row reaches OnSelectEntry through
  // the connection made in the constructor.
  if (definition.objects.empty() || !dialog.FillEntries()) {
    showMessage(Message().text(BmText::kNoObjects).literal(definition.texts.caption));
    return QDialog::Rejected;
  }
  return platform::ui::execModal(dialog);
}

bool CBusObjektDlg::FillEntries() {
  auto* entries = controlAs<QListWidget>(BmCtl::kEntries);
  std::vector<std::string> items;
  const bool all = x_editor.EntryItems(items);
  // The editor's verdict is passed on even without a list control, since EditBlock decides by it
  // whether to run the dialog.
  if (!entries) return all;
  entries->clear();
  for (const std::string& item : items) entries->addItem(fromCp1252(item));
  if (entries->count() > 0) entries->setCurrentRow(0);
  return all;
}

void CBusObjektDlg::ShowField(std::uint32_t label, std::uint32_t field, bool shown) {
  if (QWidget* w = control(label)) w->setVisible(shown);
  if (QWidget* w = control(field)) w->setVisible(shown);
}

void CBusObjektDlg::OnSelectObject() {
  auto* objects = controlAs<QComboBox>(BmCtl::kObjects);
  const int at = objects ? objects->currentIndex() : -1;
  // The box is filled in the order of the definition's objects, so its index is also theirs; -1
  // stands for no selection or no box.
  if (at < 0 || static_cast<std::size_t>(at) >= x_definition.objects.size()) return;
  const BusObjektDef& o = x_definition.objects[static_cast<std::size_t>(at)];
  ShowField(BmCtl::kValueLabel, BmCtl::kValue, o.hasValueRange());
  setControlText(BmCtl::kValue, {});
  ShowField(BmCtl::kOptionLabel, BmCtl::kOptions, !o.options.empty());
  if (auto* options = controlAs<QComboBox>(BmCtl::kOptions)) {
    options->clear();
    for (const BusObjektOption& option : o.options) options->addItem(fromCp1252(option.text));
    if (options->count() > 0) options->setCurrentIndex(0);
  }
  ShowField(BmCtl::kAxisLabel, BmCtl::kAxis, o.hasAxis());
  // The cast makes the bound signed: a low byte of 255 shows as -1. The text is set even while the
  // field is hidden, and accept reads it either way.
  setControlText(BmCtl::kAxis, QString::number(static_cast<std::int8_t>(o.axisBound)));
}

void CBusObjektDlg::OnSelectEntry() {
  auto* entries = controlAs<QListWidget>(BmCtl::kEntries);
  const int row = entries ? entries->currentRow() : -1;
  if (row < 0) return;
  // The row is the index into the editor's entries, refs and descs alike, so the three must stay
  // in step.
  const int found = x_editor.ObjectOfEntry(static_cast<std::size_t>(row));
  if (found < 0) return;
  const BusObjektDef& o = x_definition.objects[static_cast<std::size_t>(found)];
  const BusParamRef& ref = x_lists.refs[static_cast<std::size_t>(row)];
  if (auto* objects = controlAs<QComboBox>(BmCtl::kObjects)) {
    // Silences the box so that OnSelectObject runs exactly once, by the direct call below. That
    // call is also needed when two entries share an object, as the index then does not change and
    // no signal comes.
    const QSignalBlocker quiet(objects);
    objects->setCurrentIndex(found);
  }
  // Must precede the entry's own values, because it empties the value field and puts the options
  // back to the first.
  OnSelectObject();
  // The field holds the offset from the object's base: base 1000 and object value 1012 show as 12.
  if (o.hasValueRange())
    setControlText(BmCtl::kValue, QString::number(static_cast<std::int32_t>(ref.objectValue - o.base)));
  // Without a matching option value the first option stays selected.
  if (auto* options = controlAs<QComboBox>(BmCtl::kOptions))
    for (std::size_t j = 0; j < o.options.size(); ++j)
      if (o.options[j].value == ref.optionValue) options->setCurrentIndex(static_cast<int>(j));
  if (o.hasAxis())
    setControlText(BmCtl::kAxis, QString::number(x_lists.descs[static_cast<std::size_t>(row)].axis));
  if (auto* remove = controlAs<QPushButton>(BmCtl::kRemove)) remove->setEnabled(true);
}

void CBusObjektDlg::accept() {
  auto* objects = controlAs<QComboBox>(BmCtl::kObjects);
  auto* options = controlAs<QComboBox>(BmCtl::kOptions);
  auto* entries = controlAs<QListWidget>(BmCtl::kEntries);
  EntryChoice choice;
  choice.object = objects ? objects->currentIndex() : -1;
  choice.option = options ? options->currentIndex() : 0;
  choice.valueText = toCp1252(controlText(BmCtl::kValue));
  choice.axisText = toCp1252(controlText(BmCtl::kAxis));
  int selected = entries ? entries->currentRow() : -1;
  // The editor judges the raw texts; on any result but kOk the dialog stays open with the input as
  // typed.
  if (x_editor.ApplyEntry(choice, selected) != EntryResult::kOk) return;
  ResourceDialog::accept();
}

void CBusObjektDlg::OnRemove() {
  auto* entries = controlAs<QListWidget>(BmCtl::kEntries);
  const int row = entries ? entries->currentRow() : -1;
  if (row < 0) return;
  x_editor.Remove(static_cast<std::size_t>(row));
  // Calls the base class directly, since this class's own accept would apply the fields as an
  // entry right after the removal.
  ResourceDialog::accept();
}

void FillObjectListBox(QListWidget* list, const BusParamDescList& descs) {
  if (!list) return;
  list->clear();
  for (const std::string& item : ObjectListItems(descs)) list->addItem(fromCp1252(item));
}

bool PickGroupObjects(QWidget* parent, QListWidget* list, BlockLists& lists,
                      const std::string& definitionPath, const std::string& section) {
  // The picker edits only this copy, so a cancel or a refused definition leaves both the caller's
  // lists and the list box as they were.
  BlockLists working = lists;
  if (CBusObjektDlg::EditBlock(working, definitionPath, section, parent) != QDialog::Accepted) return false;
  lists = working;
  FillObjectListBox(list, lists.descs);
  return true;
}

}  // namespace fieldbus::ui
