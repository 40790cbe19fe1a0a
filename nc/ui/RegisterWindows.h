#pragma once
// The NC side of tarvos32: the project's NC communication window, made on
// every entry into the controller level.

#include <string>

namespace shell::model {
class WindowKindRegistry;
class WindowHost;
}  // namespace shell::model

namespace nc::ui {

void registerWindows(shell::model::WindowKindRegistry& kinds, shell::model::WindowHost& host);

// The compiler's question while it is being stopped ("stop waiting?"),
// through the model's message sink; No, its default, waits on.
bool askCompilerYesNo(const std::string& text, const std::string& caption);

}  // namespace nc::ui
