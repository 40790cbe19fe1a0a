#pragma once
// A loadable library of the suite, opened from the program folder only and
// searched through its export table (ExportTable.h). No Qt.
//
// Names are the ones the rest of the suite stores and passes around, Windows
// style: "selvar.dll" opens "<program folder>/selvar.so". A trailing ".dll" or
// ".so" (any letter case) is replaced by ".so", any other name gets ".so"
// appended. When no file has exactly that name, a file of the program folder
// whose name differs only in letter case is taken, as names read from project
// and INI files come from Windows ("SELVAR.DLL").

#include <string>
#include <string_view>

#include "platform/dynlib/ExportTable.h"

namespace platform::dynlib {

enum class Error {
  None,
  OutsideProgramFolder,  // the name has a folder part, or is "." / ".." / empty
  LibraryMissing,        // no such file in the program folder
  NotLoadable,           // the file is there but the loader refused it
  NotSuiteLibrary,       // loaded, but it has no export table
  NameMissing,           // the table has no entry of that exact name
  NotOpen,               // lookup on a library that is not open
};

// Short English description for logs and tests.
const char* describe(Error error);

// "selvar.dll" -> "selvar.so"; the file name rule described above.
std::string sharedObjectName(std::string_view name);

class Library {
 public:
  Library() = default;
  ~Library();
  Library(Library&& other) noexcept;
  Library& operator=(Library&& other) noexcept;
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  // Closes any library held, then opens `name` from the program folder.
  Error open(std::string_view name);
  void close();
  bool isOpen() const { return handle_ != nullptr; }

  // The full path opened or tried by the last open(); empty when the name was
  // refused before a path was formed.
  const std::string& path() const { return path_; }
  // The loader's own message after Error::NotLoadable.
  const std::string& loaderMessage() const { return loaderMessage_; }

  // The address exported under exactly this decorated name.
  Error lookup(std::string_view decoratedName, AnyFunction& address) const;
  // The same, nullptr when missing.
  AnyFunction find(std::string_view decoratedName) const;
  template <class Fn>
  Fn function(std::string_view decoratedName) const {
    return reinterpret_cast<Fn>(find(decoratedName));
  }

 private:
  void* handle_ = nullptr;
  const ExportEntry* table_ = nullptr;
  std::size_t count_ = 0;
  std::string path_;
  std::string loaderMessage_;
};

}  // namespace platform::dynlib
