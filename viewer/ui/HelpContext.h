#pragma once
// F1 in the viewer: windows and pages carry a help context; F1 shows the
// context of the widget with the focus, or of the nearest widget above it
// (the page, then the window, then the window that owns it) that has one.

#include <functional>

class QMenu;
class QWidget;

namespace viewer::ui {

void SetHelpContext(QWidget& widget, int context);
// The context of the widget or of the nearest widget above it; 0 for none.
int HelpContextOf(const QWidget* widget);
// F1 anywhere in the window asks `show` for the context of the focus.
void InstallContextHelp(QWidget& window, std::function<void(int)> show);
// F1 while the menu (or a submenu of it) is open closes it and asks `show`
// for the menu's context; an open menu takes the keys from the window.
void InstallMenuHelp(QMenu& menu, int context, std::function<void(int)> show);

}  // namespace viewer::ui
