// The current build's exports, looked up by their decorated names.

#include "platform/dynlib/ExportTable.h"

#include <iterator>

#include "iflib/contract/ExportNames.h"
#include "iflib/selvar/BusRequests.h"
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

// Each entry ties one name constant to the function that answers to it. Since a decorated name
// encodes parameter types, a changed parameter list has to go together with its constant, or
// callers would use the old signature on the new function. The entries are not in alphabetical
// order, so a lookup must not rely on sorting. The bus table and synchronous-run functions appear
// in this table and not in the older build's one. A new function can be reached through the table
// only after it has been entered here.
const platform::dynlib::ExportEntry kExports[] = {
    SUITE_EXPORT(exports::kProtokoll, &Protokoll),
    SUITE_EXPORT(exports::kPruefenProtokoll, &PruefenProtokoll),
    SUITE_EXPORT(exports::kPruefenObSteuerungVorhanden, &PruefenObSteuerungVorhanden),
    SUITE_EXPORT(exports::kStatusHolenS, &StatusHolenS),
    SUITE_EXPORT(exports::kProjektKennungHolenS, &ProjektKennungHolenS),
    SUITE_EXPORT(exports::kSetzeBaudrateS, &SetzeBaudrateS),
    SUITE_EXPORT(exports::kSoftwareResetS, &SoftwareResetS),
    SUITE_EXPORT(exports::kMonitorKommandoAusfuehrenS, &MonitorKommandoAusfuehrenS),
    SUITE_EXPORT(exports::kHoleAktuelleNCZeileS, &HoleAktuelleNCZeileS),
    SUITE_EXPORT(exports::kParameterLesenS, &ParameterLesenS),
    SUITE_EXPORT(exports::kParameterSchreibenS, &ParameterSchreibenS),
    SUITE_EXPORT(exports::kParaListeSchreibenS, &ParaListeSchreibenS),
    SUITE_EXPORT(exports::kEAMerkerLesenS, &EAMerkerLesenS),
    SUITE_EXPORT(exports::kEAMerkerSchreibenS, &EAMerkerSchreibenS),
    SUITE_EXPORT(exports::kSetzenEinAusSchalten, &SetzenEinAusSchalten),
    SUITE_EXPORT(exports::kSendeNCProgrammZipS, &SendeNCProgrammZipS),
    SUITE_EXPORT(exports::kHoleNCProgrammZipS, &HoleNCProgrammZipS),
    SUITE_EXPORT(exports::kKurvenDefHolenS, &KurvenDefHolenS),
    SUITE_EXPORT(exports::kKurvenDefPunkteHolenS, &KurvenDefPunkteHolenS),
    SUITE_EXPORT(exports::kKurvenSendenS, &KurvenSendenS),
    SUITE_EXPORT(exports::kIniAufzeichnungS, &IniAufzeichnungS),
    SUITE_EXPORT(exports::kHoleStatusAufS, &HoleStatusAufS),
    SUITE_EXPORT(exports::kAufzeichEndeS, &AufzeichEndeS),
    SUITE_EXPORT(exports::kHoleEinstellAufS, &HoleEinstellAufS),
    SUITE_EXPORT(exports::kHoleDatenAufS, &HoleDatenAufS),
    SUITE_EXPORT(exports::kRMWerteHolenS, &RMWerteHolenS),
    SUITE_EXPORT(exports::kRMWerteSendenS, &RMWerteSendenS),
    SUITE_EXPORT(exports::kRMDefSendenS, &RMDefSendenS),
    SUITE_EXPORT(exports::kRMDefHolenS, &RMDefHolenS),
    SUITE_EXPORT(exports::kBustabelleSendenS, &BustabelleSendenS),
    SUITE_EXPORT(exports::kBustabelleHolenS, &BustabelleHolenS),
    SUITE_EXPORT(exports::kGleichlaufEinstellungenSendenS, &GleichlaufEinstellungenSendenS),
    SUITE_EXPORT(exports::kGleichlaufEinstellungenHolenS, &GleichlaufEinstellungenHolenS),
    SUITE_EXPORT(exports::kStartEndeInitS, &StartEndeInitS),
    SUITE_EXPORT(exports::kSendeStoermDialogmS, &SendeStoermDialogmS),
    SUITE_EXPORT(exports::kProjektKennungSendenS, &ProjektKennungSendenS),
    SUITE_EXPORT(exports::kSendeProzessMaskeS, &SendeProzessMaskeS),
};

}  // namespace

// extern "C" keeps the symbol undecorated, so it can be found by its plain name, and the default
// visibility keeps it exported when the library is built with hidden symbols. The older build's
// table defines the same symbol, so the two source files cannot be linked into one library.
// `count` is written without a test and must point to valid storage.
extern "C" __attribute__((visibility("default"))) const platform::dynlib::ExportEntry* suite_export_table(
    std::size_t* count) {
  *count = std::size(kExports);
  // The array has static storage: the caller must not free it, and the pointer holds only as long
  // as the library stays loaded.
  return kExports;
}
