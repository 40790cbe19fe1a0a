/*
 * Asks for an access code and closes as accepted unless CheckAccessCode reports the entry as
 * wrong. The constructor keeps a copy of the request so that accept can compare against its codes
 * later; MasterEntered then tells the caller whether the master code was the one that matched.
 */
#include "masks/ui/CMDPasswordDlg.h"

#include <QCheckBox>
#include <QLineEdit>

#include "masks/core/CMDKonfigDlg.h"
#include "masks/core/MDocConstants.h"
#include "masks/ui/MaskUiIds.h"
#include "platform/ui/UiText.h"
#include "project/model/Messages.h"

namespace masks::ui {

CMDPasswordDlg::CMDPasswordDlg(const CodeRequest& request, QWidget* parent)
    : ResourceDialog(ids::kCodeDialog, parent), request_(request) {
  setWindowTitle(platform::ui::fromCp1252(project::model::textById(MdText::kCodeCaption)));
  setControlText(ids::kCodePrompt, platform::ui::fromCp1252(request.prompt));
  if (auto* edit = controlAs<QLineEdit>(ids::kCodeEdit)) {
    edit->setEchoMode(QLineEdit::NoEcho);
    edit->setFocus();
  }
  if (auto* master = controlAs<QCheckBox>(ids::kCodeMaster)) {
    master->setChecked(false);
    master->setVisible(request.offerMaster);
  }
  centreOnScreen();
}

void CMDPasswordDlg::accept() {
  auto* edit = controlAs<QLineEdit>(ids::kCodeEdit);
  auto* master = controlAs<QCheckBox>(ids::kCodeMaster);
  const std::string entry = edit ? platform::ui::toCp1252(edit->text()) : std::string();
  // The box counts only if the master option was offered, so a hidden box has no effect.
  const bool masterChecked = request_.offerMaster && master && master->isChecked();
  const CodeCheck check = CheckAccessCode(entry, masterChecked, request_.accessCode, request_.masterCode);
  if (check == CodeCheck::kWrong) {
    project::model::showMessage(project::model::Message().text(MdText::kWrongCode));
    if (edit) {
      edit->clear();
      edit->setFocus();
    }
    // Returning without the base call keeps the dialog open, with the entry emptied for another
    // try.
    return;
  }
  master_ = check == CodeCheck::kMaster;
  ResourceDialog::accept();
}

}  // namespace masks::ui
