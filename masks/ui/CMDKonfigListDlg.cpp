#include "masks/ui/CMDKonfigListDlg.h"

#include <QListWidget>

#include "masks/core/MDocConstants.h"
#include "masks/ui/MaskUiIds.h"
#include "platform/ui/UiText.h"
#include "project/model/Messages.h"

namespace masks::ui {

CMDKonfigListDlg::CMDKonfigListDlg(const std::vector<std::string>& descriptions, int preselected,
                                   QWidget* parent)
    : ResourceDialog(ids::kConfigDialog, parent) {
  setWindowTitle(platform::ui::fromCp1252(shell::model::textById(MdText::kConfigCaption)));
  centreOnScreen();
  auto* list = controlAs<QListWidget>(ids::kConfigList);
  if (!list) return;
  for (const std::string& d : descriptions) list->addItem(platform::ui::fromCp1252(d));
  if (preselected >= 0 && preselected < list->count()) list->setCurrentRow(preselected);
  connect(list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

int CMDKonfigListDlg::SelectedRow() const {
  auto* list = controlAs<QListWidget>(ids::kConfigList);
  if (!list || list->selectedItems().isEmpty()) return -1;
  return list->currentRow();
}

}  // namespace masks::ui
