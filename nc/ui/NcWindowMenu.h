#pragma once
// The menu of an NC window from the language library (its first popup),
// both as the window's menu bar and as its right-click menu. Each entry is
// enabled and checked as the window's command route says when the menu
// opens, and runs through that route.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ui/CommandMap.h"

class QMdiSubWindow;
class QMenu;

namespace nc::ui {

using NcCommandRoute = std::function<std::vector<const platform::ui::CommandMap*>()>;

// Fills `menu` anew with the entries of menu `menuId`.
void FillNcMenu(QMenu& menu, std::uint32_t menuId, const NcCommandRoute& route);
// A menu bar above the frame's window holding that popup; false when the
// library has no such menu.
bool AddNcMenuBar(QMdiSubWindow& frame, std::uint32_t menuId, NcCommandRoute route);

}  // namespace nc::ui
