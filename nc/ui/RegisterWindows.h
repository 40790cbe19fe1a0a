#pragma once
// The NC side of tarvos32: the project's NC communication window, made on
// every entry into the controller level.

#include <string>

namespace project::model {
class WindowKindRegistry;
class WindowHost;
}  // namespace project::model

namespace nc::ui {

void registerWindows(project::model::WindowKindRegistry& kinds, project::model::WindowHost& host);

// The compiler's question while it is being stopped ("stop waiting?"),
// through the model's message sink; No, its default, waits on.
bool askCompilerYesNo(const std::string& text, const std::string& caption);

}  // namespace nc::ui
