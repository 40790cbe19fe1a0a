/*
 * Offers the candidate versions and returns the chosen one's position. That position indexes the
 * caller's vector, so the list must keep the vector's order.
 */
#include "brixel/ui/CVersionDlg.h"

#include <QComboBox>

#include "brixel/ui/BrixelUiIds.h"
#include "brixel/ui/VersionHelp.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"

namespace brixel::ui {

CVersionDlg::CVersionDlg(const std::vector<std::string>& versions, const std::string& mainVersion,
                         const std::string& programFolder, const std::string& languagePrefix, QWidget* parent)
    : ResourceDialog(kDlgVersion, parent), x_helpFile(VersionHelpFile(programFolder, languagePrefix)) {
  if (auto* list = controlAs<QComboBox>(kCtlVersions)) {
    for (const auto& v : versions) list->addItem(platform::ui::fromCp1252(v));
    // With no versions nothing is selected, and Choose then returns -1 even after OK.
    list->setCurrentIndex(versions.empty() ? -1 : 0);
  }
  setControlText(kCtlCurrentVersion, platform::ui::fromCp1252(mainVersion));
  centreOnScreen();
  // Folder and prefix are captured by copy, since the constructor's references may be gone when
  // the button is pressed.
  connect(this, &ResourceDialog::buttonClicked, this, [this, programFolder, languagePrefix](int id) {
    if (id == static_cast<int>(kCtlVersionHelp)) ShowVersionHelp(programFolder, languagePrefix, this);
  });
}

int CVersionDlg::Choose() {
  if (platform::ui::execModal(*this) != QDialog::Accepted) return -1;
  const auto* list = controlAs<QComboBox>(kCtlVersions);
  return list ? list->currentIndex() : -1;
}

}  // namespace brixel::ui
