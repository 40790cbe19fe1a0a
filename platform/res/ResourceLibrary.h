#pragma once
// A program's language resource library ("d_mres.dll" and the like, built
// from a resource script with suite_add_resource_library): string tables,
// menus and dialog texts by numeric id, as Windows-1252 bytes. No Qt, so the
// compiler module can load its messages through it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dynlib/Library.h"
#include "platform/res/ResourceData.h"

namespace platform::res {

class ResourceLibrary {
 public:
  // Opens `dllName` from the program folder (dynlib's name rule). False when
  // it does not load or carries no resource tables of our version; then
  // errorText() is what the user is shown.
  bool load(std::string_view dllName);
  void unload();
  bool isLoaded() const { return tables_ != nullptr; }

  // The full path of the library loaded or tried.
  const std::string& path() const { return library_.path(); }
  // "Error DLL " followed by that path (the name as given when it was refused
  // before a path was formed).
  std::string errorText() const;

  // The text of string `id`; nullopt when the table has none.
  std::optional<std::string_view> string(std::uint32_t id) const;
  // LoadString: copies at most cap - 1 bytes, always terminated; returns the
  // bytes copied, 0 when the string is missing.
  std::size_t loadString(std::uint32_t id, char* buffer, std::size_t cap) const;

  const ResMenu* menu(std::uint32_t id) const;
  const ResDialog* dialog(std::uint32_t id) const;
  // Every menu and every dialog the library holds, in ascending order (for
  // checks that walk them all).
  std::vector<std::uint32_t> menuIds() const;
  std::vector<std::uint32_t> dialogIds() const;

 private:
  bool tablesValid(const ResourceTables* tables) const;

  platform::dynlib::Library library_;
  const ResourceTables* tables_ = nullptr;
  std::string requested_;
};

}  // namespace platform::res
