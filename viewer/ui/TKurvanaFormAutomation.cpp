// The main window's side of automation: showing the program for a client,
// the options and the language that clients switch, and closing while
// clients still hold objects.
#include <QDockWidget>

#include "platform/ui/MessageBox.h"
#include "viewer/ui/KurvanaTexts.h"
#include "viewer/ui/TEinstellungForm.h"
#include "viewer/ui/TKurvanaForm.h"

namespace viewer::ui {

void TKurvanaForm::ShowFromAutomation() {
  // Shown to the user, the program is the user's now and outlives its clients.
  startedForAutomation_ = false;
  if (isMinimized())
    showNormal();
  else if (!isVisible())
    show();
  raise();
  activateWindow();
}

void TKurvanaForm::SetOption(const OptionDef& option, bool on) { SettingsForm().SetOption(option, on); }

void TKurvanaForm::SpracheEinstellen(const QString& code, bool announce) {
  SettingsForm().SpracheEinstellen(code, announce);
}

bool TKurvanaForm::keepRunningForClients() {
  if (automationClients_ <= 0) return false;
  if (!settings_.Option(kOptActiveClientQuery)) {
    showMinimized();
    return true;
  }
  return platform::ui::messageBox(this, Txt(kTxtComWarnung), platform::ui::Buttons::YesNo,
                                  platform::ui::Icon::Warning,
                                  Txt(kTxtComWarnungTitel)) != platform::ui::kIdYes;
}

}  // namespace viewer::ui
