/*
 * Passes a run's requests on to the view: texts and boxes go out directly, while messages are
 * posted to the view's window. Texts from the run are Windows-1252 and become QStrings here.
 */
#include "tarvini/ui/InitRunHost.h"

#include "platform/msg/Messages.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"
#include "tarvini/ui/CProjVW.h"
#include "tarvini/ui/TarviniUiIds.h"

namespace tarvini::ui {

using platform::ui::Buttons;
using platform::ui::fromCp1252;
using platform::ui::Icon;

std::string InitRunHost::Text(int id) { return platform::ui::resBytes(static_cast<std::uint32_t>(id)); }

void InitRunHost::SetProgressText(const std::string& text) { x_view.SetProgressText(fromCp1252(text)); }

bool InitRunHost::AskYesNoCancel(const std::string& text) {
  // No and Cancel both give false, so the run cannot tell them apart.
  return platform::ui::messageBox(&x_view, fromCp1252(text), Buttons::YesNoCancel, Icon::Question) ==
         platform::ui::kIdYes;
}

bool InitRunHost::AskOkCancel(const std::string& text) {
  return platform::ui::messageBox(&x_view, fromCp1252(text), Buttons::OkCancel, Icon::Question) ==
         platform::ui::kIdOk;
}

void InitRunHost::Show(const std::string& text) {
  platform::ui::messageBox(&x_view, fromCp1252(text), Buttons::Ok, Icon::None);
}

// Posted so that the view handles the message later from its event loop, not inside the run's own
// call.
void InitRunHost::Post(int message, int code, int value) {
  platform::msg::PostMessage(x_view.Hwnd(), static_cast<platform::msg::UINT>(message),
                             static_cast<platform::msg::WParam>(code),
                             static_cast<platform::msg::LParam>(value));
}

// Takes the same way as Post, so messages posted before it come first.
void InitRunHost::CloseProgress() { platform::msg::PostMessage(x_view.Hwnd(), kMsgEndProgress, 0, 0); }

}  // namespace tarvini::ui
