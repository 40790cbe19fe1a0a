// The main window's side of automation: showing the program for a client,
// the options and the language that clients switch, and closing while
// clients still hold objects.
#include <QDockWidget>
#include <QEvent>
#include <QTimer>

#include "platform/ui/MessageBox.h"
#include "viewer/ui/KurvanaTexts.h"
#include "viewer/ui/TEinstellungForm.h"
#include "viewer/ui/TKurvanaForm.h"

namespace viewer::ui {

void TKurvanaForm::StartForAutomation() {
  startedForAutomation_ = true;
  // X11 maps a window that was never shown in its normal state, whatever it
  // asked for, and the window manager then reports it normal: that first
  // report is answered by minimising the mapped window (changeEvent).
  minimiseWhenShownNormal_ = true;
  showMinimized();
}

void TKurvanaForm::changeEvent(QEvent* event) {
  MdiFrame::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || !minimiseWhenShownNormal_ || isMinimized()) return;
  minimiseWhenShownNormal_ = false;
  // Not when the program was shown to the user meanwhile.
  if (startedForAutomation_) QTimer::singleShot(0, this, [this] { showMinimized(); });
}

void TKurvanaForm::ShowToUser() {
  // Shown to the user, the program is the user's now and outlives its clients.
  startedForAutomation_ = false;
  minimiseWhenShownNormal_ = false;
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
