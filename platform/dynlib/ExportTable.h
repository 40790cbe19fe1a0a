#pragma once
// The one symbol a loadable library of the suite exports: a table of
// (decorated name, address). Callers look a function up by its exact
// decorated name ("_StatusHolenS@8") and cast it to the type they expect.
// Header only, so that libraries without any other platform dependency can
// define their table.

#include <cstddef>

namespace platform::dynlib {

using AnyFunction = void (*)();

struct ExportEntry {
  const char* name;     // decorated name, compared exactly
  AnyFunction address;  // reinterpret_cast back to the function's real type
};

}  // namespace platform::dynlib

// Every loadable library defines:
//   extern "C" const platform::dynlib::ExportEntry* suite_export_table(std::size_t* count);
extern "C" {
using SuiteExportTableFn = const platform::dynlib::ExportEntry* (*)(std::size_t* count);
}
#define SUITE_EXPORT_TABLE_SYMBOL "suite_export_table"

// Helper for a table entry: SUITE_EXPORT("_Probe@8", &Probe)
#define SUITE_EXPORT(decorated, fn) \
  platform::dynlib::ExportEntry { decorated, reinterpret_cast<platform::dynlib::AnyFunction>(fn) }
