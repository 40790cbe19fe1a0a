#include "tarvos32/ui/UiMessageSink.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"
#include "tarvos32/ui/CMainApp.h"
#include "tarvos32/ui/CMainFrame.h"

namespace tarvos32::ui {

using project::model::MessageButtons;
using project::model::MessageIcon;

int UiMessageSink::show(const project::model::Message& message) {
  using platform::ui::Buttons;
  using platform::ui::Icon;
  Buttons buttons = message.buttons == MessageButtons::OkCancel      ? Buttons::OkCancel
                    : message.buttons == MessageButtons::YesNo       ? Buttons::YesNo
                    : message.buttons == MessageButtons::YesNoCancel ? Buttons::YesNoCancel
                                                                     : Buttons::Ok;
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
      // A box that names no icon asks a question or reports what went wrong.
      icon = buttons == Buttons::Ok ? Icon::Warning : Icon::Question;
      break;
  }
  QString text = platform::ui::fromCp1252(project::model::composeMessage(message));
  // Over the main window, whatever part of the model asks.
  CMainApp* app = CMainApp::instance();
  QWidget* owner = app ? app->GetMainFrame() : nullptr;
  // The model's answers are the box's answers, so its default passes as it is.
  return platform::ui::messageBox(
      owner, platform::ui::MessageRequest{text, platform::ui::fromCp1252(message.caption), buttons, icon,
                                          message.defaultButton});
}

std::string UiMessageSink::text(int id) { return platform::ui::resBytes(static_cast<std::uint32_t>(id)); }

}  // namespace tarvos32::ui
