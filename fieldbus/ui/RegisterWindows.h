#pragma once
// The fieldbus window as a window kind of tarvos32.

namespace project::model {
class WindowKindRegistry;
class WindowHost;
}  // namespace project::model

namespace fieldbus::ui {

void registerWindows(project::model::WindowKindRegistry& kinds, project::model::WindowHost& host);

}  // namespace fieldbus::ui
