#include "link/ui/QtLinkUi.h"

#include "link/ui/CLinkProgressDlg.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"

namespace ctrllink::ui {

std::string QtLinkUi::Text(int id) { return platform::ui::resBytes(static_cast<std::uint32_t>(id)); }

void QtLinkUi::ShowMessage(const std::string& text) {
  platform::ui::messageBox(owner_, platform::ui::fromCp1252(text), platform::ui::Buttons::Ok,
                           platform::ui::Icon::Warning);
}

bool QtLinkUi::AskYesNo(const std::string& text) {
  return platform::ui::messageBox(owner_, platform::ui::fromCp1252(text), platform::ui::Buttons::YesNo,
                                  platform::ui::Icon::Question) == platform::ui::kIdYes;
}

bool QtLinkUi::RunProgress(int textId, bool cancellable) {
  if (endedEarly_) {
    endedEarly_ = false;
    return true;
  }
  CLinkProgressDlg dialog(textId, cancellable, owner_);
  progress_ = &dialog;
  const bool done = dialog.RunUntilDone();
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

}  // namespace ctrllink::ui
