/*
 * Opens a language library, fetches its tables through one exported function and answers lookups
 * by id with binary searches. load() checks the version and the order of the tables once and sets
 * tables_ only when they pass, so a null tables_ means that nothing is loaded and lookups come
 * back empty. Pointers and views handed out lead into the library's own data and must not be used
 * after unload() or another load().
 */
#include "platform/res/ResourceLibrary.h"

#include <algorithm>

#include "platform/text/Text.h"

namespace platform::res {
namespace {

// lower_bound stops at the first id that is not smaller, so the id must be compared again: in 10,
// 20, 30 a search for 25 stops at 30 and gives null.
template <class T>
const T* findById(const T* items, std::uint32_t count, std::uint32_t id) {
  if (!items) return nullptr;
  const T* end = items + count;
  const T* it =
      std::lower_bound(items, end, id, [](const T& item, std::uint32_t key) { return item.id < key; });
  return (it != end && it->id == id) ? it : nullptr;
}

// Equal neighbours fail too, so ids are unique. A null pointer is accepted only with a count of 0.
template <class T>
bool sortedById(const T* items, std::uint32_t count) {
  if (count != 0 && !items) return false;
  for (std::uint32_t i = 1; i < count; ++i)
    if (items[i - 1].id >= items[i].id) return false;
  return true;
}

}  // namespace

bool ResourceLibrary::load(std::string_view dllName) {
  // Comes first so that a failed load leaves nothing of the previous library in use.
  unload();
  requested_ = std::string(dllName);
  if (library_.open(dllName) != platform::dynlib::Error::None) return false;
  const auto tablesFn = library_.function<ResourceTablesFn>(kResourceTablesExport);
  const ResourceTables* tables = tablesFn ? tablesFn() : nullptr;
  if (!tablesValid(tables)) {
    library_.close();
    return false;
  }
  tables_ = tables;
  return true;
}

void ResourceLibrary::unload() {
  // Cleared before closing, because it points into the library.
  tables_ = nullptr;
  library_.close();
}

std::string ResourceLibrary::errorText() const {
  return "Error DLL " + (path().empty() ? requested_ : path());
}

bool ResourceLibrary::tablesValid(const ResourceTables* tables) const {
  // Lookups are binary searches; a table out of order would find wrong texts.
  return tables && tables->version == kResourceDataVersion &&
         sortedById(tables->strings, tables->stringCount) && sortedById(tables->menus, tables->menuCount) &&
         sortedById(tables->dialogs, tables->dialogCount);
}

std::optional<std::string_view> ResourceLibrary::string(std::uint32_t id) const {
  if (!tables_) return std::nullopt;
  const ResString* s = findById(tables_->strings, tables_->stringCount, id);
  if (!s) return std::nullopt;
  return std::string_view(s->text, s->length);
}

std::size_t ResourceLibrary::loadString(std::uint32_t id, char* buffer, std::size_t cap) const {
  // Without room for even the terminating NUL, nothing is written.
  if (!buffer || cap == 0) return 0;
  const auto text = string(id);
  if (!text) {
    buffer[0] = '\0';
    return 0;
  }
  return platform::text::copyBounded(buffer, cap, *text);
}

const ResMenu* ResourceLibrary::menu(std::uint32_t id) const {
  return tables_ ? findById(tables_->menus, tables_->menuCount, id) : nullptr;
}

const ResDialog* ResourceLibrary::dialog(std::uint32_t id) const {
  return tables_ ? findById(tables_->dialogs, tables_->dialogCount, id) : nullptr;
}

std::vector<std::uint32_t> ResourceLibrary::menuIds() const {
  std::vector<std::uint32_t> ids;
  // Testing tables_ in the loop condition gives an empty list when nothing is loaded.
  for (std::uint32_t i = 0; tables_ && i < tables_->menuCount; ++i) ids.push_back(tables_->menus[i].id);
  return ids;
}

std::vector<std::uint32_t> ResourceLibrary::dialogIds() const {
  std::vector<std::uint32_t> ids;
  for (std::uint32_t i = 0; tables_ && i < tables_->dialogCount; ++i) ids.push_back(tables_->dialogs[i].id);
  return ids;
}

}  // namespace platform::res
