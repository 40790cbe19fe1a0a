/*
 * Lists the controller types available for a conversion kind and shows the description of the
 * selected one. The constructor fills the list and selects its first row, which runs
 * OnSelectionChanged() through the signal. That handler turns the row into a catalogue index and
 * loads the description text.
 */
#include "tarvos32/ui/CControllerTypeDlg.h"

#include <QListWidget>
#include <QPlainTextEdit>

#include "platform/ui/UiText.h"
#include "tarvos32/ui/ShellIds.h"

namespace tarvos32::ui {

CControllerTypeDlg::CControllerTypeDlg(project::model::CSteuerungsDefinition& catalogue,
                                       std::string programDir, std::string prefix, int conversionKind,
                                       QWidget* parent)
    : ResourceDialog(ids::kControllerTypeDialog, parent),
      x_programDir(std::move(programDir)),
      x_prefix(std::move(prefix)),
      x_types(project::model::ControllerTypeChoices(catalogue, conversionKind)) {
  // The description is several lines of text: a read-only text box in the
  // place the dialog table gives it.
  if (QWidget* place = control(ids::kTypeDescription)) {
    x_description = new QPlainTextEdit(this);
    x_description->setReadOnly(true);
    x_description->setGeometry(place->geometry());
    place->hide();
    // The replaced control gives up its name so that a lookup by this id finds the new text box.
    place->setObjectName(QString());
    x_description->setObjectName(platform::ui::controlName(ids::kTypeDescription));
  }
  auto* list = controlAs<QListWidget>(ids::kTypeList);
  if (list) {
    for (const auto& type : x_types) list->addItem(platform::ui::fromCp1252(type.name));
    // Connected before the first row is selected; otherwise the index would stay -1 and the
    // description empty.
    connect(list, &QListWidget::currentRowChanged, this, &CControllerTypeDlg::OnSelectionChanged);
    if (!x_types.empty()) list->setCurrentRow(0);
  }
  centreOnScreen();
}

void CControllerTypeDlg::OnSelectionChanged(int row) {
  // Qt reports row -1 when no row is current; the last index then stays.
  if (row < 0 || row >= static_cast<int>(x_types.size())) return;
  // The row counts only the listed types, so the catalogue index comes from the entry.
  x_typeIndex = x_types[static_cast<std::size_t>(row)].index;
  std::string text;
  project::model::ReadTypeDescription(x_programDir, x_prefix, x_types[static_cast<std::size_t>(row)].name,
                                      text);
  if (x_description) x_description->setPlainText(platform::ui::fromCp1252(text));
}

QString CControllerTypeDlg::Description() const {
  return x_description ? x_description->toPlainText() : QString();
}

}  // namespace tarvos32::ui
