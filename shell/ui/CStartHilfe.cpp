/*
 * Reads the switch of a key from the main INI, shows the options dialog when it is 1 or the caller
 * forces it, opens the matching help file and writes the switch back if its text changed.
 */
#include "shell/ui/CStartHilfe.h"

#include <QCheckBox>

#include "platform/profile/Profile.h"
#include "platform/text/Text.h"
#include "platform/ui/DialogHelp.h"
#include "platform/ui/HelpWindow.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ResourceDialog.h"
#include "shell/model/DateiHilfe.h"
#include "shell/model/Messages.h"
#include "shell/model/ModelConstants.h"
#include "shell/ui/CHilfe.h"
#include "shell/ui/CMainApp.h"
#include "shell/ui/CMainFrame.h"
#include "shell/ui/ShellIds.h"

namespace shell::ui {

void CStartHilfe::Show(const std::string& key, int force) {
  CMainApp* app = CMainApp::instance();
  if (!app) return;
  const std::string ini = app->GetMainIniPath();
  // The default marks a missing key. That case is reported and ends the call, even with force.
  std::string text = platform::profile::getString(ini, "HelpHandling", key, shell::model::kProfileLeer, 257);
  if (text == shell::model::kProfileLeer) {
    shell::model::showMessage(shell::model::Message().text(18023, {ini}).literal("[HelpHandling] " + key));
    return;
  }
  long value = platform::text::toLong(text);
  if (value == 1 || force == 1) {
    platform::ui::ResourceDialog dialog(ids::kHelpOptionsDialog, app->GetMainFrame());
    // F1 here is the general help's, whatever window is active.
    platform::ui::installDialogHelp(dialog,
                                    {"", platform::ui::kDialogHelpBase + ids::kHelpOptionsDialog, true});
    auto* box = dialog.controlAs<QCheckBox>(ids::kHelpOptionsCheck);
    // Shows the stored switch, so a forced dialog starts unticked when the value is not 1.
    if (box) box->setChecked(value == 1);
    platform::ui::execModal(dialog);
    // The tick is read however the dialog was closed; it decides both the value to store and,
    // without force, whether help opens now.
    const bool checked = box && box->isChecked();
    value = checked ? 1 : 0;
    if (checked || force == 1) {
      std::string file;
      CHilfe help(app->helpEnvironment());
      bool child = app->GetMainFrame() && app->GetMainFrame()->activeChild();
      // With a child window active the key selects the help file; otherwise the general help is
      // taken.
      int found = child ? help.FindHelpFile(key, 1, file, 1) : help.FindGeneralHelpFile(1, file);
      if (found) CallHtmlHelp("", file, platform::ui::kHelpContext, ids::kIntroductionContext);
    }
  }
  // An unchanged value needs no write; a failed write is reported.
  if (std::to_string(value) == text) return;
  if (const int error = platform::profile::writeString(ini, "HelpHandling", key, std::to_string(value)))
    shell::model::CDateiHilfe().ShowFileError(ini, error);
}

}  // namespace shell::ui
