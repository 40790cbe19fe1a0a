#pragma once
// The shell's view of the window-kind registry that the application owns.

#include "project/model/WindowKindRegistry.h"

namespace tarvos32::ui {

using project::model::WindowKind;
using project::model::WindowKindId;
using project::model::WindowKindRegistry;
using enum project::model::WindowKindId;

}  // namespace tarvos32::ui
