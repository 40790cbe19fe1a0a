/*
 * Fills the about dialog once when it is built and folds it between its full height and the height
 * at which the split control starts.
 */
#include "tarvos32/ui/CInfoDlg.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>

#include "platform/profile/Profile.h"
#include "platform/ui/UiText.h"
#include "project/model/ModelConstants.h"
#include "platform/ui/DialogHelp.h"
#include "tarvos32/ui/ShellIds.h"

namespace tarvos32::ui {

CInfoDlg::CInfoDlg(const std::string& programDir, QWidget* parent)
    : ResourceDialog(ids::kAboutDialog, parent) {
  // F1 here is the general help's, whatever window is active.
  platform::ui::installDialogHelp(*this, {"", platform::ui::kDialogHelpBase + ids::kAboutDialog, true});
  // Must be read before the first toggle(), which compares against it; that first call then opens
  // the dialog folded.
  m_fullHeight = height();
  toggle();
  centreOnScreen();
  setControlText(ids::kAboutSplit, platform::ui::resString(18026));
  QFileInfo program(QCoreApplication::applicationFilePath());
  if (program.exists()) setControlText(17005, program.lastModified().date().toString("dd-MM-yyyy"));
  setControlText(17010, QCoreApplication::applicationVersion());
  std::string help = platform::profile::getString(programDir + "Hilfe/Allgemein/Hilfe-Version.ini", "Version",
                                                  "Version", project::model::kProfileLeer, 20);
  // A missing entry comes back as the kProfileLeer default; then, as with an empty value, the
  // label keeps the text it had.
  if (help != project::model::kProfileLeer && !help.empty())
    setControlText(17009, platform::ui::fromCp1252(help));
  connect(this, &ResourceDialog::buttonClicked, this, [this](int id) {
    if (id == static_cast<int>(ids::kAboutMore)) toggle();
  });
}

void CInfoDlg::toggle() {
  QWidget* split = control(ids::kAboutSplit);
  if (!split) return;
  // With a full height of 300 and the split at 200, successive calls give 200, 300, 200.
  setFixedHeight(height() == m_fullHeight ? split->y() : m_fullHeight);
}

}  // namespace tarvos32::ui
