#pragma once
// The curve-table window as a window kind of tarvos32.

namespace shell::model {
class WindowKindRegistry;
class WindowHost;
}  // namespace shell::model

namespace curves::ui {

void registerWindows(shell::model::WindowKindRegistry& kinds, shell::model::WindowHost& host);

}  // namespace curves::ui
