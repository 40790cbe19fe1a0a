#pragma once
// What the link adds to a program with windows: its message boxes and
// progress dialog, and the controller status window beside the main frame.
// The program's main calls it once, before the program starts.

namespace project::model {
class WindowHost;
class WindowKindRegistry;
}  // namespace project::model

namespace ctrllink::ui {

void registerWindows(project::model::WindowKindRegistry& kinds, project::model::WindowHost& host);

}  // namespace ctrllink::ui
