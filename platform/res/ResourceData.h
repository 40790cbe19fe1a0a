#pragma once
// The tables inside a language resource library, as rescomp writes them and
// ResourceLibrary reads them. Plain data with C layout, so that the library
// and its users agree without sharing any code. No Qt.
//
// Every table is sorted by id (menus and dialogs strictly ascending, strings
// too); texts are Windows-1252 bytes, NUL-terminated, with their length.

#include <cstdint>

namespace platform::res {

// Raised when the layout below changes; a library of another version is refused.
inline constexpr std::uint32_t kResourceDataVersion = 1;
// The export (platform/dynlib/ExportTable.h) that hands out the tables.
inline constexpr const char* kResourceTablesExport = "SuiteResourceTables";

struct ResString {
  std::uint32_t id;
  std::uint32_t length;  // bytes, without the terminating NUL
  const char* text;
};

enum class MenuItemKind : std::uint16_t {
  Command = 0,    // id is the command id
  Separator = 1,  // id and text unused
  Popup = 2,      // the items that follow with depth + 1 belong to it
};

struct ResMenuItem {
  MenuItemKind kind;
  std::uint16_t depth;  // 0 for the menu bar's own items
  std::uint32_t id;
  const char* text;
};

struct ResMenu {
  std::uint32_t id;
  std::uint32_t count;
  const ResMenuItem* items;  // in menu order, a popup's items right after it
};

enum class ControlKind : std::uint16_t {
  Static,
  Edit,
  Button,
  DefButton,
  CheckBox,
  Radio,
  GroupBox,
  ComboBox,
  ListBox,
  ListView,
  TreeView,
  Progress,
  Slider,
  Spin,
  Tab,
  Custom,
};

struct ResControl {
  std::uint32_t id;
  ControlKind kind;
  std::int16_t x, y, width, height;  // dialog units
  const char* text;
};

struct ResDialog {
  std::uint32_t id;
  std::int16_t x, y, width, height;  // dialog units
  const char* caption;
  std::uint32_t count;
  const ResControl* controls;  // in tab order
};

struct ResourceTables {
  std::uint32_t version;  // kResourceDataVersion
  std::uint32_t stringCount;
  const ResString* strings;
  std::uint32_t menuCount;
  const ResMenu* menus;
  std::uint32_t dialogCount;
  const ResDialog* dialogs;
};

// Type of the "SuiteResourceTables" export.
using ResourceTablesFn = const ResourceTables* (*)();

}  // namespace platform::res
