/*
 * Fills a combo box with the language names in catalogue order, so the index that selectedIndex
 * returns is also the index for the catalogue's GetSprache.
 */
#include "tarvos32/ui/CSpracheAuswahlDlg.h"

#include <QComboBox>

#include "platform/ui/UiText.h"
#include "project/model/SteuerungsDefinition.h"
#include "tarvos32/ui/ShellIds.h"

namespace tarvos32::ui {

CSpracheAuswahlDlg::CSpracheAuswahlDlg(project::model::CSteuerungsDefinition& catalogue, QWidget* parent)
    : ResourceDialog(ids::kLanguageDialog, parent) {
  centreOnScreen();
  auto* list = controlAs<QComboBox>(ids::kLanguageList);
  if (!list) return;
  list->clear();
  for (int i = 0; i < catalogue.GetSprachanzahl(); ++i) {
    std::string name, code;
    catalogue.GetSprache(i, name, code);
    list->addItem(platform::ui::fromCp1252(name));
  }
  list->setCurrentIndex(0);
}

int CSpracheAuswahlDlg::selectedIndex() const {
  auto* list = controlAs<QComboBox>(ids::kLanguageList);
  // -1 means that the box is missing or holds no language.
  return list ? list->currentIndex() : -1;
}

}  // namespace tarvos32::ui
