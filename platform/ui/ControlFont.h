#pragma once
// The font of the controls of generated windows (the parameter masks and
// the NC program management window): a bold sans whose texts fit the
// rectangles the window definitions give.

#include <QFont>

namespace platform::ui {

inline constexpr int kControlFontPixels = 12;

QFont controlFont();

}  // namespace platform::ui
