#pragma once
// The shell's view of the window-kind registry that the application owns.

#include "project/model/WindowKindRegistry.h"

namespace shell::ui {

using shell::model::WindowKind;
using shell::model::WindowKindId;
using shell::model::WindowKindRegistry;
using enum shell::model::WindowKindId;

}  // namespace shell::ui
