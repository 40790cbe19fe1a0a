#pragma once
// Placing a window in the middle of the screen it is on (the primary screen
// while it has none yet).

class QWidget;

namespace platform::ui {

void centreOnScreen(QWidget& window);

}  // namespace platform::ui
