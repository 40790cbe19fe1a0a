// The CANopen library's exports, looked up by their decorated names.

#include "platform/dynlib/ExportTable.h"

#include <iterator>

#include "iflib/contract/ExportNames.h"
#include "iflib/vintor/VintorRequests.h"

namespace exports = iflib::exports;

namespace {

using namespace iflib::vintor;

// Each row ties a decorated name to a function's address; a function without a row here is not
// found through this table.
const platform::dynlib::ExportEntry kExports[] = {
    SUITE_EXPORT(exports::kProjektKennungHolenS, &ProjektKennungHolenS),
    SUITE_EXPORT(exports::kRMWerteHolenS, &RMWerteHolenS),
    SUITE_EXPORT(exports::kRMWerteSendenS, &RMWerteSendenS),
    SUITE_EXPORT(exports::kSoftwareResetS, &SoftwareResetS),
    SUITE_EXPORT(exports::kPruefenObSteuerungVorhanden, &PruefenObSteuerungVorhanden),
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const platform::dynlib::ExportEntry* suite_export_table(
    std::size_t* count) {
  *count = std::size(kExports);
  // The table has static storage, so the caller must not free it and may use it while the library
  // stays loaded.
  return kExports;
}
