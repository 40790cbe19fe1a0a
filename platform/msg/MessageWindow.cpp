/*
 * Ties the lifetime of a target to a WindowCore, which is not deleted here: retire() decides when
 * it is freed.
 */
#include "platform/msg/MessageWindow.h"

#include "platform/msg/WindowCore.h"

namespace platform::msg {

MessageWindow::MessageWindow(MessageHandler handler, Clock* clock)
    : core_(new detail::WindowCore(std::move(handler), clock ? *clock : defaultClock())),
      hwnd_(core_->hwnd()) {}

MessageWindow::~MessageWindow() { core_->retire(); }

}  // namespace platform::msg
