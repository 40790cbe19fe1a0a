#pragma once
// The mask windows' kinds of the controller level (machine data,
// R-parameters, process diagnostics) for the application's window-kind registry.

namespace shell::model {
class WindowHost;
class WindowKindRegistry;
}  // namespace shell::model

namespace masks::ui {

// Adds the machine-data, R-parameter and diagnostics kinds; they live as long as the program.
void registerWindows(shell::model::WindowKindRegistry& registry, shell::model::WindowHost& host);

}  // namespace masks::ui
