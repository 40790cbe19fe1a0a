/*
 * Offers the given lines for choice, with a double click counting as OK, and reports the chosen
 * row.
 */
#include "nc/ui/CRParamListDlg.h"

#include <QListWidget>

#include "nc/ui/NcUiConstants.h"
#include "platform/ui/UiText.h"

namespace nc::ui {

CRParamListDlg::CRParamListDlg(const std::vector<std::string>& lines, int selected, QWidget* parent)
    : ResourceDialog(RParamId::kList, parent) {
  auto* list = controlAs<QListWidget>(RParamId::kListBox);
  if (!list) return;
  list->clear();
  for (const std::string& line : lines) list->addItem(platform::ui::fromCp1252(line));
  list->setCurrentRow(selected);
  connect(list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
  centreOnScreen();
}

int CRParamListDlg::selectedIndex() const {
  const auto* list = controlAs<QListWidget>(RParamId::kListBox);
  // A list can have a current row that is not selected, so both are tested before the row counts
  // as chosen.
  return list && list->currentItem() && list->currentItem()->isSelected() ? list->currentRow() : -1;
}

}  // namespace nc::ui
