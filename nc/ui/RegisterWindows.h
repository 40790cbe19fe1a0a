#pragma once
// The NC side of tarvos32: the project's NC communication window, made on
// every entry into the controller level.

namespace shell::model {
class WindowKindRegistry;
class WindowHost;
}  // namespace shell::model

namespace nc::ui {

void registerWindows(shell::model::WindowKindRegistry& kinds, shell::model::WindowHost& host);

}  // namespace nc::ui
