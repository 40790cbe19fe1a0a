#pragma once
// The mask windows' kinds of the controller level (machine data,
// R-parameters, process diagnostics) for the application's window-kind registry.

namespace project::model {
class WindowHost;
class WindowKindRegistry;
}  // namespace project::model

namespace masks::ui {

// Adds the machine-data, R-parameter and diagnostics kinds; they live as long as the program.
void registerWindows(project::model::WindowKindRegistry& registry, project::model::WindowHost& host);

}  // namespace masks::ui
