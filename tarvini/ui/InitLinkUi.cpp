/*
 * Shows the link's texts and questions as message boxes and lets the link wait in a local event
 * loop.
 */
#include "tarvini/ui/InitLinkUi.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"

namespace tarvini::ui {

std::string InitLinkUi::Text(int id) { return platform::ui::resBytes(static_cast<std::uint32_t>(id)); }

void InitLinkUi::ShowMessage(const std::string& text) {
  platform::ui::messageBox(x_parent, platform::ui::fromCp1252(text), platform::ui::Buttons::Ok,
                           platform::ui::Icon::Stop);
}

bool InitLinkUi::AskYesNo(const std::string& text) {
  return platform::ui::messageBox(x_parent, platform::ui::fromCp1252(text), platform::ui::Buttons::YesNo,
                                  platform::ui::Icon::Question) == platform::ui::kIdYes;
}

bool InitLinkUi::RunProgress(int, bool) {
  // An end that came before the wait is remembered in x_ended; without it the loop would start
  // with nothing left to quit it.
  if (!x_ended) x_loop.exec();
  x_ended = false;
  return true;
}

void InitLinkUi::EndProgress() {
  if (x_loop.isRunning())
    x_loop.quit();
  else
    x_ended = true;
}

}  // namespace tarvini::ui
