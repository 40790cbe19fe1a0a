#pragma once
// The window kinds and frame companions of the areas, registered with
// tarvos32's application: what its main composes, and what the tests of the
// composed program compose the same way.

namespace tarvos32::ui {
class CMainApp;
}

namespace tarvos32::app {

// Before the application's InitInstance().
void registerAreaWindows(tarvos32::ui::CMainApp& app);

}  // namespace tarvos32::app
