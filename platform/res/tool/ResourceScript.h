#pragma once
// What a resource script holds, with its texts already in Windows-1252.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/res/ResourceData.h"

namespace platform::res {

struct ScriptString {
  std::uint32_t id = 0;
  std::string text;
};

struct ScriptMenuItem {
  MenuItemKind kind = MenuItemKind::Command;
  std::uint16_t depth = 0;
  std::uint32_t id = 0;
  std::string text;
};

struct ScriptMenu {
  std::uint32_t id = 0;
  std::vector<ScriptMenuItem> items;
};

struct ScriptControl {
  std::uint32_t id = 0;
  ControlKind kind = ControlKind::Static;
  std::int16_t x = 0, y = 0, width = 0, height = 0;
  std::string text;
};

struct ScriptDialog {
  std::uint32_t id = 0;
  std::int16_t x = 0, y = 0, width = 0, height = 0;
  std::string caption;
  std::vector<ScriptControl> controls;
};

struct ResourceScript {
  std::vector<ScriptString> strings;  // sorted by id after parsing
  std::vector<ScriptMenu> menus;      // sorted by id after parsing
  std::vector<ScriptDialog> dialogs;  // sorted by id after parsing
};

}  // namespace platform::res
