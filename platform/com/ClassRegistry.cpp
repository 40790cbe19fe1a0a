/*
 * Keeps one process-wide list of classes and answers lookups by class id or ProgID from it. Naming
 * a server only records it; the next lookup of any class opens all servers not yet tried. The list
 * is searched in the order of entry, so the first of two equal entries wins. One lock guards both
 * lists.
 */
#include "platform/com/ClassRegistry.h"

#include "platform/com/ErrorInfo.h"
#include "platform/dynlib/Library.h"
#include "platform/text/Text.h"

#include <memory>
#include <mutex>
#include <vector>

namespace platform::com {
namespace {

struct Server {
  std::string name;
  bool tried = false;
  std::unique_ptr<platform::dynlib::Library> library;
};

struct Registry {
  std::mutex lock;
  std::vector<Server> servers;
  std::vector<ClassEntry> classes;
};

Registry& registry() {
  static Registry* r = new Registry;  // never destroyed: servers stay loaded
  return *r;
}

// Loads the servers not yet tried and takes their classes; under the lock.
void loadServers(Registry& r) {
  for (Server& s : r.servers) {
    if (s.tried) continue;
    // Set before opening, so a server that fails is not tried again in this process.
    s.tried = true;
    auto library = std::make_unique<platform::dynlib::Library>();
    if (library->open(s.name) != platform::dynlib::Error::None) continue;
    const auto table = library->function<ClassTableFn>(kClassTableExport);
    if (!table) continue;
    // The export is optional. It and the class table run under the registry's lock, which is not
    // recursive, so neither may call back into this registry.
    if (const auto attach = library->function<AttachFn>(kAttachExport)) attach(errorInfoStore());
    std::size_t count = 0;
    const ClassEntry* entries = table(&count);
    r.classes.insert(r.classes.end(), entries, entries + count);
    // The copied entries still point to texts and functions inside the library, so it must stay
    // loaded.
    s.library = std::move(library);
  }
}

// The result points into the vector, which may move when classes are added, so it may be used only
// while the lock is held.
const ClassEntry* find(Registry& r, const Guid& clsid) {
  loadServers(r);
  for (const ClassEntry& c : r.classes)
    if (c.clsid == clsid) return &c;
  return nullptr;
}

}  // namespace

void registerServer(std::string_view dllName) {
  Registry& r = registry();
  std::lock_guard lock(r.lock);
  for (const Server& s : r.servers)
    if (platform::text::equalsNoCase(s.name, dllName)) return;
  r.servers.push_back({std::string(dllName), false, nullptr});
}

void registerClasses(const ClassEntry* table, std::size_t count) {
  Registry& r = registry();
  std::lock_guard lock(r.lock);
  r.classes.insert(r.classes.end(), table, table + count);
}

HRESULT createInstance(const Guid& clsid, IUnknown* outer, const Guid& iid, void** out) {
  if (!out) return hr::kPointer;
  *out = nullptr;
  CreateFn create = nullptr;
  {
    Registry& r = registry();
    std::lock_guard lock(r.lock);
    const ClassEntry* entry = find(r, clsid);
    if (!entry) return hr::kClassNotRegistered;
    // The function is copied out so that create runs without the lock; an object may then create
    // others in its constructor without a deadlock.
    create = entry->create;
  }
  // An unknown class is reported first, even when an outer object is given.
  if (outer) return hr::kNoAggregation;
  return create(nullptr, iid, out);
}

HRESULT clsidFromProgId(std::string_view progId, Guid* clsid) {
  if (!clsid) return hr::kPointer;
  Registry& r = registry();
  std::lock_guard lock(r.lock);
  loadServers(r);
  for (const ClassEntry& c : r.classes) {
    if (platform::text::equalsNoCase(c.progId, progId) ||
        (c.independentProgId && platform::text::equalsNoCase(c.independentProgId, progId))) {
      *clsid = c.clsid;
      return hr::kOk;
    }
  }
  return hr::kBadProgId;
}

std::string progIdFromClsid(const Guid& clsid) {
  Registry& r = registry();
  std::lock_guard lock(r.lock);
  const ClassEntry* entry = find(r, clsid);
  // The text is copied into the result while the lock is held; a class without a ProgID gives an
  // empty string, like an unknown one.
  return entry && entry->progId ? entry->progId : std::string();
}

}  // namespace platform::com
