#pragma once
// The process diagnostics windows (window kind 3) for the application's
// window-kind registry.

namespace shell::model {
class WindowKindRegistry;
class WindowHost;
}  // namespace shell::model

namespace masks::ui {

void registerWindows(shell::model::WindowKindRegistry& registry, shell::model::WindowHost& host);

}  // namespace masks::ui
