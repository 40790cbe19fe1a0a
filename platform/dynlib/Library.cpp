/*
 * Opens the suite's shared libraries and finds their functions by walking the table that each
 * library's one known symbol returns. open() turns a stored name into a path in the program folder
 * and sets handle, table and count together, only after the last check; close() clears them
 * together. The table lies in the loaded library, so an address found in it must not be used after
 * close().
 */
#include "platform/dynlib/Library.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/fs/Fs.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/text/Text.h"

namespace platform::dynlib {
namespace {

bool endsWithNoCase(std::string_view s, std::string_view suffix) {
  // Without this test the subtraction below would wrap for a short name.
  if (s.size() < suffix.size()) return false;
  return platform::text::equalsNoCase(s.substr(s.size() - suffix.size()), suffix);
}

bool isRegularFile(const std::string& path) {
  // With an error code, a failed query gives false instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

const char* describe(Error error) {
  switch (error) {
    case Error::None:
      return "no error";
    case Error::OutsideProgramFolder:
      return "library name outside the program folder";
    case Error::LibraryMissing:
      return "library missing";
    case Error::NotLoadable:
      return "library not loadable";
    case Error::NotSuiteLibrary:
      return "not a suite library (no export table)";
    case Error::NameMissing:
      return "exported name missing";
    case Error::NotOpen:
      return "library not open";
  }
  return "unknown error";
}

std::string sharedObjectName(std::string_view name) {
  std::string_view stem = name;
  // Only one ending is taken off: "a.dll.so" loses ".so" and gets it back.
  if (endsWithNoCase(stem, ".dll")) {
    stem.remove_suffix(4);
  } else if (endsWithNoCase(stem, ".so")) {
    stem.remove_suffix(3);
  }
  return std::string(stem) + ".so";
}

Library::~Library() { close(); }

// The members start out null, so the close() inside the assignment has nothing to release.
Library::Library(Library&& other) noexcept { *this = std::move(other); }

Library& Library::operator=(Library&& other) noexcept {
  if (this == &other) return *this;
  close();
  // Emptying the source leaves one owner, so the handle is closed once.
  handle_ = std::exchange(other.handle_, nullptr);
  table_ = std::exchange(other.table_, nullptr);
  count_ = std::exchange(other.count_, 0);
  path_ = std::move(other.path_);
  loaderMessage_ = std::move(other.loaderMessage_);
  return *this;
}

Error Library::open(std::string_view name) {
  close();
  path_.clear();
  loaderMessage_.clear();
  if (!platform::fs::isPlainName(name)) return Error::OutsideProgramFolder;

  path_ = platform::fs::join(programFolder(), sharedObjectName(name));
  const auto found = platform::fs::findExisting(path_);
  if (!found || !isRegularFile(*found)) return Error::LibraryMissing;
  // Until here path_ holds the name that was tried, which is what path() reports for a missing
  // library.
  path_ = *found;
  // RTLD_NOW makes an unresolved function fail here rather than at its first call.
  void* handle = ::dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* message = ::dlerror();
    loaderMessage_ = message ? message : "";
    return Error::NotLoadable;
  }
  const auto tableFn = reinterpret_cast<SuiteExportTableFn>(::dlsym(handle, SUITE_EXPORT_TABLE_SYMBOL));
  if (!tableFn) {
    ::dlclose(handle);
    return Error::NotSuiteLibrary;
  }
  std::size_t count = 0;
  const ExportEntry* table = tableFn(&count);
  // A null table with a count of 0 passes as an empty one.
  if (!table && count != 0) {
    ::dlclose(handle);
    return Error::NotSuiteLibrary;
  }
  handle_ = handle;
  table_ = table;
  count_ = count;
  return Error::None;
}

void Library::close() {
  if (handle_) ::dlclose(handle_);
  handle_ = nullptr;
  table_ = nullptr;
  count_ = 0;
}

Error Library::lookup(std::string_view decoratedName, AnyFunction& address) const {
  address = nullptr;
  if (!handle_) return Error::NotOpen;
  for (std::size_t i = 0; i < count_; ++i) {
    const char* entryName = table_[i].name;
    // Entries without a name are skipped; of two equal names the first wins.
    if (entryName && decoratedName == entryName) {
      address = table_[i].address;
      return Error::None;
    }
  }
  return Error::NameMissing;
}

AnyFunction Library::find(std::string_view decoratedName) const {
  AnyFunction address = nullptr;
  lookup(decoratedName, address);
  return address;
}

}  // namespace platform::dynlib
