/*
 * Lets the user pick a parameter, see its current value and write a new one. The writer does the
 * work and is handed the dialog itself, through which it can have values refreshed, a wait box
 * shown or closed and the dialog ended. run starts the writer before it fills the box, since the
 * list of parameters comes from it.
 */
#include "masks/ui/CParaSchreibenDlg.h"

#include <QComboBox>
#include <QLineEdit>

#include "masks/core/DiagConstants.h"
#include "masks/ui/DiagDialogs.h"
#include "platform/ui/DialogHelp.h"
#include "platform/ui/UiText.h"

namespace masks::ui {

using namespace masks::diag;
using platform::ui::fromCp1252;

CParaSchreibenDlg::CParaSchreibenDlg(ctrllink::CReceiverProtoWnd& link, DiagContext context, QWidget* parent)
    : ResourceDialog(DiagDialog::kWrite, parent), x_writer(link, std::move(context), *this) {
  centreOnScreen();
  platform::ui::installDialogHelp(*this, {kDiagHelpKey, platform::ui::kDialogHelpBase + DiagDialog::kWrite});
  connect(this, &ResourceDialog::buttonClicked, this, [this](int id) {
    if (id != DiagDialog::kWriteButton) return;
    auto* edit = controlAs<QLineEdit>(DiagDialog::kWriteNewValue);
    if (!edit) return;
    const std::string label = platform::ui::toCp1252(controlText(DiagDialog::kWriteNewLabel));
    // After a failed write the text is selected and focused, so the next input replaces it.
    if (x_writer.Write(platform::ui::toCp1252(edit->text()), label)) return;
    edit->selectAll();
    edit->setFocus();
  });
  if (auto* combo = controlAs<QComboBox>(DiagDialog::kWriteCombo)) {
    connect(combo, &QComboBox::currentIndexChanged, this, [this](int i) {
      x_writer.Select(i);
      showSelected();
    });
  }
}

CParaSchreibenDlg::~CParaSchreibenDlg() = default;

int CParaSchreibenDlg::run() {
  if (!x_writer.Start(platform::ui::toCp1252(windowTitle()))) return QDialog::Rejected;
  if (auto* combo = controlAs<QComboBox>(DiagDialog::kWriteCombo)) {
    // Adding the first name would select it and call the writer from the handler; showSelected
    // does the display once the box is filled.
    const QSignalBlocker block(combo);
    for (const ParaBeschreibung& d : x_writer.List().descs) combo->addItem(fromCp1252(d.name.value_or("")));
    combo->setCurrentIndex(0);
  }
  showSelected();
  return exec();
}

void CParaSchreibenDlg::showSelected() {
  const int i = x_writer.Selected();
  // An empty box reports -1. The fields then keep their contents.
  if (i < 0 || static_cast<std::size_t>(i) >= x_writer.List().size()) return;
  const QString unit = fromCp1252(x_writer.List().descs[static_cast<std::size_t>(i)].unit.value_or(""));
  setControlText(DiagDialog::kWriteUnitCurrent, unit);
  setControlText(DiagDialog::kWriteUnitNew, unit);
  setControlText(DiagDialog::kWriteCurrent, fromCp1252(x_writer.CurrentValueText()));
}

void CParaSchreibenDlg::ValuesChanged() { showSelected(); }

// exec runs its own event loop, so this returns only when the wait box has closed. CloseWait can
// be called from within that loop and finds the box through x_wait. The box lives on the stack, so
// the pointer is cleared before it goes.
void CParaSchreibenDlg::RunWait(int textId) {
  CWarteDlg wait(textId, this);
  x_wait = &wait;
  wait.exec();
  x_wait = nullptr;
}

void CParaSchreibenDlg::CloseWait() {
  if (x_wait) x_wait->finish();
}

void CParaSchreibenDlg::finish() {
  // The writer is closed before the dialog's event loop ends and run returns.
  x_writer.Close();
  QDialog::accept();
}

}  // namespace masks::ui
