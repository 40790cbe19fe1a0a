/*
 * Shows a bus table's descriptive texts and object lists and writes the texts back on OK. The
 * constructor puts the bus name into the table before it reads the texts, so the first edit
 * already shows it. kTextEdits links text positions to controls for reading and writing alike, so
 * its order must match that of DescriptiveTexts and WriteDescriptiveTexts.
 */
#include "fieldbus/ui/CBusTabellenDlg.h"

#include <QLineEdit>
#include <QListWidget>

#include "fieldbus/core/TableText.h"
#include "fieldbus/ui/FieldbusUiConstants.h"
#include "platform/ui/UiText.h"

namespace fieldbus::ui {

namespace {
// The edits in the order of the table's descriptive texts.
constexpr std::uint32_t kTextEdits[6] = {BmCtl::kBusName, BmCtl::kText2, BmCtl::kText3,
                                         BmCtl::kText4,   BmCtl::kText5, BmCtl::kText6};
}  // namespace

CBusTabellenDlg::CBusTabellenDlg(BusTabelle& table, QWidget* parent)
    : ResourceDialog(BmDlg::kOverview, parent), x_table(table) {
  WriteOverviewBusName(x_table);
  const std::array<std::string, 6> texts = DescriptiveTexts(x_table);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    auto* edit = controlAs<QLineEdit>(kTextEdits[i]);
    if (!edit) continue;
    // Only position 0, the bus name, may take 100 characters; the other five stop at 31.
    edit->setMaxLength(i == 0 ? kBusNameEditChars : kTextEditChars);
    edit->setText(platform::ui::fromCp1252(texts[i]));
  }
  fillList(BmCtl::kReceiveList, x_table.rxLists);
  fillList(BmCtl::kTransmitList, x_table.txLists);
  centreOnScreen();
}

// Expects kBusBlocks rows behind the pointer; the items of all blocks run on in one list without a
// mark between blocks.
void CBusTabellenDlg::fillList(std::uint32_t id, const char (*lists)[kBusListChars]) {
  auto* list = controlAs<QListWidget>(id);
  if (!list) return;
  list->clear();
  for (std::size_t i = 0; i < kBusBlocks; ++i)
    for (const std::string& item : ObjectListItemsOf(lists[i])) list->addItem(platform::ui::fromCp1252(item));
}

void CBusTabellenDlg::accept() {
  std::array<std::string, 6> texts;
  for (std::size_t i = 0; i < texts.size(); ++i)
    texts[i] = platform::ui::toCp1252(controlText(kTextEdits[i]));
  WriteDescriptiveTexts(x_table, texts);
  ResourceDialog::accept();
}

}  // namespace fieldbus::ui
