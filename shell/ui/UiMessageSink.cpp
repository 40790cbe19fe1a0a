/*
 * Turns the model's messages into message boxes, so that the model needs no widgets. Texts stay in
 * the library's bytes until the whole message is composed and are converted to Qt text once, in
 * show.
 */
#include "shell/ui/UiMessageSink.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"

namespace shell::ui {

using shell::model::MessageButtons;
using shell::model::MessageIcon;

int UiMessageSink::show(const shell::model::Message& message) {
  using platform::ui::Buttons;
  using platform::ui::Icon;
  // Anything other than OkCancel and YesNo gets a single Ok button.
  Buttons buttons = message.buttons == MessageButtons::OkCancel ? Buttons::OkCancel
                    : message.buttons == MessageButtons::YesNo  ? Buttons::YesNo
                                                                : Buttons::Ok;
  // Stays in force for an icon value the switch does not list.
  Icon icon = Icon::None;
  switch (message.icon) {
    case MessageIcon::Information:
      icon = Icon::Information;
      break;
    case MessageIcon::Warning:
      icon = Icon::Warning;
      break;
    case MessageIcon::Stop:
      icon = Icon::Stop;
      break;
    case MessageIcon::Question:
      icon = Icon::Question;
      break;
    case MessageIcon::None:
      break;
  }
  QString text = platform::ui::fromCp1252(shell::model::composeMessage(message));
  return platform::ui::messageBox(nullptr, text, buttons, icon);
}

std::string UiMessageSink::text(int id) { return platform::ui::resBytes(static_cast<std::uint32_t>(id)); }

}  // namespace shell::ui
