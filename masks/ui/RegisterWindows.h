#pragma once
// The mask windows' window kinds of the controller level.

namespace shell::model {
class WindowHost;
class WindowKindRegistry;
}  // namespace shell::model

namespace masks::ui {

// Adds the machine-data kind; the kinds live as long as the program.
void registerWindows(shell::model::WindowKindRegistry& registry, shell::model::WindowHost& host);

}  // namespace masks::ui
