/*
 * Shows the state of a ParaListeModel and passes the user's actions on to it. An action usually
 * runs in three steps: the edits are read into the model, the model acts, and showList or
 * showEntry copies the result back. Filling the controls fires the same signals as a user's
 * choice, so x_filling is set meanwhile and the handlers return early. The model decides whether
 * the dialog may close.
 */
#include "masks/ui/CParaListeDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "masks/core/DiagConstants.h"
#include "platform/ui/DialogHelp.h"
#include "platform/ui/UiText.h"

namespace masks::ui {

using namespace masks::diag;
using platform::ui::fromCp1252;

namespace {
// The order is shared with the text arrays in showEntry and readEdits: entry 2 is the unit and
// pairs with x_model.unit. A new edit needs a place in all three and a higher bound in both loops.
constexpr int kEdits[] = {DiagDialog::kListIndex, DiagDialog::kListName, DiagDialog::kListUnit,
                          DiagDialog::kListDigits, DiagDialog::kListDecimals};
}

CParaListeDialog::CParaListeDialog(ParaListeModel& model, QWidget* parent)
    : ResourceDialog(DiagDialog::kList, parent), x_model(model) {
  centreOnScreen();
  // F1: the help file the catalogue names, at the dialog's topic moved by the
  // catalogue's offset.
  if (const CatalogueLabels& labels = x_model.Labels(); !labels.helpFile.empty()) {
    // An offset of 3 asks for the topic three past the dialog's own.
    const auto context =
        static_cast<std::uint32_t>(platform::ui::kDialogHelpBase + DiagDialog::kList + labels.helpOffset);
    platform::ui::installDialogHelp(*this, {labels.helpFile, context});
  }
  connect(this, &ResourceDialog::buttonClicked, this, &CParaListeDialog::onButton);
  if (auto* c = controlAs<QComboBox>(DiagDialog::kListCatalogue)) {
    connect(c, &QComboBox::currentIndexChanged, this, [this](int i) {
      // clear, addItem and setCurrentIndex fire this signal too, and an emptied box reports -1;
      // neither is a choice.
      if (x_filling || i < 0) return;
      x_model.SelectCatalogue(i);
      showEntry();
    });
  }
  if (auto* o = controlAs<QComboBox>(DiagDialog::kListOption)) {
    connect(o, &QComboBox::currentIndexChanged, this, [this](int i) {
      if (x_filling || i < 0) return;
      // showEntry rewrites the edits from the model, so typed text must be saved there first or it
      // would be lost.
      readEdits();
      x_model.SelectOption(i);
      showEntry();
    });
  }
  if (auto* l = controlAs<QListWidget>(DiagDialog::kListEntries)) {
    connect(l, &QListWidget::currentRowChanged, this, [this](int row) {
      if (x_filling || row < 0) return;
      x_model.SelectListLine(row);
      showEntry();
    });
  }
  for (int id : kEdits) {
    auto* e = controlAs<QLineEdit>(id);
    if (!e) continue;
    connect(e, &QLineEdit::textEdited, this, [this, id](const QString& text) {
      // A new index can change what the other fields show, so the whole entry is redrawn. That
      // doesn't loop, as setText emits no textEdited. The other edits only report that something
      // changed; readEdits fetches their text later.
      if (id == DiagDialog::kListIndex) {
        readEdits();
        x_model.IndexEdited(platform::ui::toCp1252(text));
        showEntry();
      }
      x_model.EditChanged();
    });
  }
}

int CParaListeDialog::run() {
  // If the model can't start, the dialog is never shown and the caller gets kCancelled.
  if (!x_model.Start()) return EditListResult::kCancelled;
  fill();
  return exec() == QDialog::Accepted ? EditListResult::kConfirmed : EditListResult::kCancelled;
}

void CParaListeDialog::fill() {
  const CatalogueLabels& labels = x_model.Labels();
  setWindowTitle(fromCp1252(labels.caption));
  for (int i = 0; i < 9; ++i) setControlText(DiagDialog::kListLabels[i], fromCp1252(labels.fields[i]));
  x_filling = true;
  if (auto* c = controlAs<QComboBox>(DiagDialog::kListCatalogue)) {
    c->clear();
    for (const std::string& line : x_model.CatalogueLines()) c->addItem(fromCp1252(line));
  }
  if (auto* c = controlAs<QComboBox>(DiagDialog::kListController)) {
    c->clear();
    c->addItem(fromCp1252(x_model.Context().controllerName), x_model.Context().controller);
    c->setCurrentIndex(0);
  }
  // The flag is a plain bool, not a counter. showList and showEntry each leave it false, so they
  // are called only after this filling is done.
  x_filling = false;
  showList();
  showEntry();
}

// Rebuilds the lines and marks the model's current one. The handler is silenced meanwhile, so the
// fields don't follow by themselves and callers run showEntry afterwards.
void CParaListeDialog::showList() {
  auto* l = controlAs<QListWidget>(DiagDialog::kListEntries);
  if (!l) return;
  x_filling = true;
  l->clear();
  for (const std::string& line : x_model.ListLines()) l->addItem(fromCp1252(line));
  l->setCurrentRow(x_model.listLine());
  x_filling = false;
}

void CParaListeDialog::showEntry() {
  x_filling = true;
  if (auto* c = controlAs<QComboBox>(DiagDialog::kListCatalogue))
    c->setCurrentIndex(x_model.catalogueIndex());
  if (auto* o = controlAs<QComboBox>(DiagDialog::kListOption)) {
    // The options are rebuilt each time, because a new catalogue or entry can bring others.
    o->clear();
    for (const std::string& line : x_model.OptionLines()) o->addItem(fromCp1252(line));
    o->setCurrentIndex(x_model.optionIndex());
  }
  // Each field is listed together with its label, so that both appear and vanish as a pair.
  const std::pair<int, bool> shown[] = {{DiagDialog::kListIndex, x_model.ShowsIndex()},
                                        {DiagDialog::kListLabels[1], x_model.ShowsIndex()},
                                        {DiagDialog::kListOption, x_model.ShowsOption()},
                                        {DiagDialog::kListLabels[2], x_model.ShowsOption()},
                                        {DiagDialog::kListUnit, x_model.ShowsUnit()},
                                        {DiagDialog::kListLabels[5], x_model.ShowsUnit()},
                                        {DiagDialog::kListDigits, x_model.ShowsDigits()},
                                        {DiagDialog::kListLabels[6], x_model.ShowsDigits()},
                                        {DiagDialog::kListDecimals, x_model.ShowsDecimals()},
                                        {DiagDialog::kListLabels[7], x_model.ShowsDecimals()}};
  for (auto [id, on] : shown) {
    if (QWidget* w = control(static_cast<std::uint32_t>(id))) w->setVisible(on);
  }
  const std::string* texts[] = {&x_model.index, &x_model.name, &x_model.unit, &x_model.digits,
                                &x_model.decimals};
  for (int i = 0; i < 5; ++i) {
    if (auto* e = controlAs<QLineEdit>(kEdits[i])) e->setText(fromCp1252(*texts[i]));
  }
  if (QWidget* remove = control(DiagDialog::kListRemove)) remove->setEnabled(x_model.canRemove());
  x_filling = false;
}

// The counterpart of showEntry's last loop. A missing control leaves the model's string as it was.
void CParaListeDialog::readEdits() {
  std::string* texts[] = {&x_model.index, &x_model.name, &x_model.unit, &x_model.digits, &x_model.decimals};
  for (int i = 0; i < 5; ++i) {
    if (auto* e = controlAs<QLineEdit>(kEdits[i])) *texts[i] = platform::ui::toCp1252(e->text());
  }
}

void CParaListeDialog::onButton(int id) {
  if (id == DiagDialog::kListApply) {
    readEdits();
    // 0 means the input is valid, otherwise it is the id of the control at fault. That control
    // gets the focus, and the early return keeps the typed text for correction.
    const int failing = x_model.ValidateInput();
    if (failing != 0) {
      if (auto* e = controlAs<QLineEdit>(static_cast<std::uint32_t>(failing))) e->setFocus();
      return;
    }
    // The list is rebuilt only when the entry was taken, the fields in either case.
    if (x_model.ApplyEntry() == ApplyResult::kOk) showList();
    showEntry();
  } else if (id == DiagDialog::kListRemove) {
    x_model.RemoveEntry();
    showList();
    showEntry();
  }
}

// Closes only if the model answers Ok. With another answer the dialog stays open and shows what
// the model now holds.
void CParaListeDialog::accept() {
  readEdits();
  const CloseAnswer a = x_model.OnOk();
  if (a == CloseAnswer::Ok) QDialog::accept();
  showList();
  showEntry();
}

// Escape and the window's close button end up here as well. The model may answer Ok to a cancel,
// and then run returns kConfirmed; Cancel closes with kCancelled, and other answers keep the
// dialog open.
void CParaListeDialog::reject() {
  const CloseAnswer a = x_model.OnCancel();
  if (a == CloseAnswer::Ok) QDialog::accept();
  if (a == CloseAnswer::Cancel) QDialog::reject();
}

}  // namespace masks::ui
