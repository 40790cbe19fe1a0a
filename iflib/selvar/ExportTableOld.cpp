// The older build's reduced export set. Where both builds export a name,
// the older build's differences are in the *Old functions.

#include "platform/dynlib/ExportTable.h"

#include <iterator>

#include "iflib/contract/ExportNames.h"
#include "iflib/selvar/CurveRequests.h"
#include "iflib/selvar/InitRequests.h"
#include "iflib/selvar/NcTransfer.h"
#include "iflib/selvar/ParameterRequests.h"
#include "iflib/selvar/RecordingRequests.h"
#include "iflib/selvar/RmRequests.h"
#include "iflib/selvar/StatusRequests.h"
#include "iflib/selvar/StepMachine.h"

namespace exports = iflib::exports;

namespace {

using namespace iflib::selvar;

// Where an entry pairs a current name constant with an *Old function, a caller looking up the same
// name gets the older behaviour without asking for it; kKurvenSendenS, for instance, leads to
// KurvenSendenOld. Two entries use separate *Older name constants instead. Programs are sent
// through SendeNCProgrammS here, while the current table offers the Zip pair. Callers have to cope
// with names that are absent, such as those of the bus requests.
const platform::dynlib::ExportEntry kExports[] = {
    SUITE_EXPORT(exports::kAufzeichEndeS, &AufzeichEndeS),
    SUITE_EXPORT(exports::kEAMerkerLesenS, &EAMerkerLesenS),
    SUITE_EXPORT(exports::kEAMerkerSchreibenS, &EAMerkerSchreibenS),
    SUITE_EXPORT(exports::kHoleAktuelleNCZeileS, &HoleAktuelleNCZeileS),
    SUITE_EXPORT(exports::kHoleDatenAufS, &HoleDatenAufOld),
    SUITE_EXPORT(exports::kHoleEinstellAufS, &HoleEinstellAufS),
    SUITE_EXPORT(exports::kHoleStatusAufS, &HoleStatusAufS),
    SUITE_EXPORT(exports::kIniAufzeichnungS, &IniAufzeichnungS),
    SUITE_EXPORT(exports::kKurvenDefHolenS, &KurvenDefHolenOld),
    SUITE_EXPORT(exports::kKurvenDefPunkteHolenS, &KurvenDefPunkteHolenOld),
    SUITE_EXPORT(exports::kKurvenSendenS, &KurvenSendenOld),
    SUITE_EXPORT(exports::kParaListeSchreibenS, &ParaListeSchreibenS),
    SUITE_EXPORT(exports::kParameterLesenS, &ParameterLesenS),
    SUITE_EXPORT(exports::kParameterSchreibenS, &ParameterSchreibenS),
    SUITE_EXPORT(exports::kProjektKennungHolenS, &ProjektKennungHolenS),
    SUITE_EXPORT(exports::kProjektKennungSendenSOlder, &ProjektKennungSendenOld),
    SUITE_EXPORT(exports::kProtokoll, &Protokoll),
    SUITE_EXPORT(exports::kRMDefSendenSOlder, &RMDefSendenOld),
    SUITE_EXPORT(exports::kRMWerteHolenS, &RMWerteHolenOld),
    SUITE_EXPORT(exports::kRMWerteSendenS, &RMWerteSendenOld),
    SUITE_EXPORT(exports::kSendeNCProgrammS, &SendeNCProgrammS),
    SUITE_EXPORT(exports::kSendeProzessMaskeS, &SendeProzessMaskeS),
    SUITE_EXPORT(exports::kSendeStoermDialogmS, &SendeStoermDialogmS),
    SUITE_EXPORT(exports::kSetzenEinAusSchalten, &SetzenEinAusSchalten),
    SUITE_EXPORT(exports::kSoftwareResetS, &SoftwareResetS),
    SUITE_EXPORT(exports::kStartEndeInitS, &StartEndeInitOld),
    SUITE_EXPORT(exports::kStatusHolenS, &StatusHolenS),
};
// Stops the build when an entry is added or dropped by accident. It checks the number alone, so a
// swapped name or function would pass.
static_assert(std::size(kExports) == 27, "the older build exports 27 names");

}  // namespace

// Same symbol and contract as in the current build's table, so a loader can treat both libraries
// alike.
extern "C" __attribute__((visibility("default"))) const platform::dynlib::ExportEntry* suite_export_table(
    std::size_t* count) {
  *count = std::size(kExports);
  // Points to static data that belongs to the library.
  return kExports;
}
