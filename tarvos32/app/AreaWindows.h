#pragma once
// The window kinds and frame companions of the areas, registered with
// tarvos32's application: what its main composes, and what the tests of the
// composed program compose the same way.

namespace shell::ui {
class CMainApp;
}

namespace shell::app {

// Before the application's InitInstance().
void registerAreaWindows(shell::ui::CMainApp& app);

}  // namespace shell::app
