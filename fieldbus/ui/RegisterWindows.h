#pragma once
// The fieldbus window as a window kind of tarvos32.

namespace shell::model {
class WindowKindRegistry;
class WindowHost;
}  // namespace shell::model

namespace fieldbus::ui {

void registerWindows(shell::model::WindowKindRegistry& kinds, shell::model::WindowHost& host);

}  // namespace fieldbus::ui
