/*
 * Shows the link's messages, questions and progress through Qt boxes and dialogs. Each of the two
 * dialogs lives on the stack of its Run method, and a member pointer to it lets the matching End
 * method finish it. An End that comes before its Run sets a flag instead; the next Run uses the
 * flag up and returns without a dialog.
 */
#include "link/ui/QtLinkUi.h"

#include "link/ui/CLinkProgressDlg.h"
#include "link/ui/CProfibusDlg.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"

namespace ctrllink::ui {

std::string QtLinkUi::Text(int id) { return platform::ui::resBytes(static_cast<std::uint32_t>(id)); }

void QtLinkUi::ShowMessage(const std::string& text) {
  platform::ui::messageBox(owner_, platform::ui::fromCp1252(text), platform::ui::Buttons::Ok,
                           platform::ui::Icon::Warning);
}

bool QtLinkUi::AskYesNo(const std::string& text) {
  // Yes overwrites what the controller holds: Return, and a box nobody sees,
  // must not.
  platform::ui::MessageRequest request;
  request.text = platform::ui::fromCp1252(text);
  request.buttons = platform::ui::Buttons::YesNo;
  request.icon = platform::ui::Icon::Question;
  request.defaultButton = platform::ui::kIdNo;
  return platform::ui::messageBox(owner_, request) == platform::ui::kIdYes;
}

bool QtLinkUi::RunProgress(int textId, bool cancellable) {
  if (endedEarly_) {
    endedEarly_ = false;
    // Work that ended before the dialog opened counts as done, not as cancelled.
    return true;
  }
  CLinkProgressDlg dialog(textId, cancellable, owner_);
  progress_ = &dialog;
  const bool done = dialog.RunUntilDone();
  // The dialog dies on return, so a later EndProgress must find null here.
  progress_ = nullptr;
  return done;
}

void QtLinkUi::EndProgress() {
  if (progress_) {
    progress_->Done();
    return;
  }
  endedEarly_ = true;
}

void QtLinkUi::RunMasterDialog(int textId) {
  if (x_masterEndedEarly) {
    x_masterEndedEarly = false;
    return;
  }
  CProfibusDlg dialog(textId, owner_);
  x_master = &dialog;
  dialog.RunUntilDone();
  x_master = nullptr;
}

void QtLinkUi::SetMasterDialogText(const std::string& text) {
  // Text that arrives while no dialog is open is dropped.
  if (x_master) x_master->SetText(platform::ui::fromCp1252(text));
}

void QtLinkUi::EndMasterDialog() {
  if (x_master) {
    x_master->Done();
    return;
  }
  x_masterEndedEarly = true;
}

}  // namespace ctrllink::ui
