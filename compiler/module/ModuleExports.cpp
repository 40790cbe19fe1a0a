// The module's registration: its class table and the entry points a
// program looks up in it. Registering writes nothing: the table is the
// registration.

#include "compiler/interface/OstrelInterfaces.h"
#include "compiler/module/CCompInf.h"
#include "compiler/module/CErrorsEntry.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ErrorInfo.h"
#include "platform/dynlib/ExportTable.h"

namespace {

using platform::com::ClassEntry;
using platform::com::HRESULT;

// Each row ties a class id and its program names to the create function that makes the object.
// Both functions refuse aggregation.
const ClassEntry kClasses[] = {
    {ostrel::kClsidCompInf, ostrel::kProgIdCompInf, ostrel::kProgIdCompInfIndependent, "ICompInf3 Class",
     ostrel::kLibraryId, &ostrel::CCompInf::create},
    {ostrel::kClsidErrorsEntry, ostrel::kProgIdErrorsEntry, ostrel::kProgIdErrorsEntryIndependent,
     "ErrorsEntry Class", ostrel::kLibraryId, &ostrel::CErrorsEntry::create},
};

// count must not be null. The table is constant and lives as long as the module, so the caller
// must not free it.
const ClassEntry* classTable(std::size_t* count) {
  *count = std::size(kClasses);
  return kClasses;
}

// Stands behind both the register and the unregister export, as neither has anything to do.
HRESULT registerServer() { return platform::com::hr::kOk; }

const platform::dynlib::ExportEntry kExports[] = {
    SUITE_EXPORT(platform::com::kClassTableExport, &classTable),
    SUITE_EXPORT(platform::com::kRegisterServerExport, &registerServer),
    SUITE_EXPORT(platform::com::kUnregisterServerExport, &registerServer),
    SUITE_EXPORT(platform::com::kAttachExport, &platform::com::attachErrorInfoStore),
};

}  // namespace

// C linkage keeps the name unmangled, and default visibility exports it even from a build that
// hides its symbols.
extern "C" __attribute__((visibility("default"))) const platform::dynlib::ExportEntry* suite_export_table(
    std::size_t* count) {
  *count = std::size(kExports);
  return kExports;
}
