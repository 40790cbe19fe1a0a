#include "masks/ui/CMDKonfigListDlg.h"

#include <QListWidget>
#include <QPushButton>

#include "masks/core/MDocConstants.h"
#include "masks/ui/MaskUiIds.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"
#include "project/model/Messages.h"

namespace masks::ui {

CMDKonfigListDlg::CMDKonfigListDlg(const std::vector<std::string>& descriptions, int preselected,
                                   QWidget* parent)
    : ResourceDialog(ids::kConfigDialog, parent) {
  setWindowTitle(platform::ui::fromCp1252(project::model::textById(MdText::kConfigCaption)));
  centreOnScreen();
  auto* list = controlAs<QListWidget>(ids::kConfigList);
  if (!list) return;
  for (const std::string& d : descriptions) list->addItem(platform::ui::fromCp1252(d));
  if (preselected >= 0 && preselected < list->count()) list->setCurrentRow(preselected);
  connect(list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  // Return in the list takes the entry under its focus mark (the list marks
  // one when it gets the focus, without selecting it); OK then applies it.
  connect(list, &QAbstractItemView::activated, list,
          [list](const QModelIndex& index) { list->setCurrentRow(index.row()); });
  // OK applies a configuration: without one chosen there is nothing to confirm.
  if (auto* ok = controlAs<QPushButton>(platform::ui::kIdOk)) {
    const auto follow = [ok, list] { ok->setEnabled(!list->selectedItems().isEmpty()); };
    connect(list, &QListWidget::itemSelectionChanged, ok, follow);
    follow();
  }
}

int CMDKonfigListDlg::SelectedRow() const {
  auto* list = controlAs<QListWidget>(ids::kConfigList);
  if (!list || list->selectedItems().isEmpty()) return -1;
  return list->currentRow();
}

}  // namespace masks::ui
