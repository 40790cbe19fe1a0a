// The older build's reduced export set. Where both builds export a name,
// the older build's differences are in the *Old functions.

#include "platform/dynlib/ExportTable.h"

#include <iterator>

#include "iflib/selvar/CurveRequests.h"
#include "iflib/selvar/InitRequests.h"
#include "iflib/selvar/NcTransfer.h"
#include "iflib/selvar/ParameterRequests.h"
#include "iflib/selvar/RecordingRequests.h"
#include "iflib/selvar/RmRequests.h"
#include "iflib/selvar/StatusRequests.h"
#include "iflib/selvar/StepMachine.h"

namespace {

using namespace iflib::selvar;

const platform::dynlib::ExportEntry kExports[] = {
    SUITE_EXPORT("_AufzeichEndeS@8", &AufzeichEndeS),
    SUITE_EXPORT("_EAMerkerLesenS@16", &EAMerkerLesenS),
    SUITE_EXPORT("_EAMerkerSchreibenS@16", &EAMerkerSchreibenS),
    SUITE_EXPORT("_HoleAktuelleNCZeileS@12", &HoleAktuelleNCZeileS),
    SUITE_EXPORT("_HoleDatenAufS@8", &HoleDatenAufOld),
    SUITE_EXPORT("_HoleEinstellAufS@8", &HoleEinstellAufS),
    SUITE_EXPORT("_HoleStatusAufS@8", &HoleStatusAufS),
    SUITE_EXPORT("_IniAufzeichnungS@12", &IniAufzeichnungS),
    SUITE_EXPORT("_KurvenDefHolenS@8", &KurvenDefHolenOld),
    SUITE_EXPORT("_KurvenDefPunkteHolenS@8", &KurvenDefPunkteHolenOld),
    SUITE_EXPORT("_KurvenSendenS@20", &KurvenSendenOld),
    SUITE_EXPORT("_ParaListeSchreibenS@16", &ParaListeSchreibenS),
    SUITE_EXPORT("_ParameterLesenS@16", &ParameterLesenS),
    SUITE_EXPORT("_ParameterSchreibenS@20", &ParameterSchreibenS),
    SUITE_EXPORT("_ProjektKennungHolenS@8", &ProjektKennungHolenS),
    SUITE_EXPORT("_ProjektKennungSendenS@12", &ProjektKennungSendenOld),
    SUITE_EXPORT("_Protokoll@12", &Protokoll),
    SUITE_EXPORT("_RMDefSendenS@24", &RMDefSendenOld),
    SUITE_EXPORT("_RMWerteHolenS@24", &RMWerteHolenOld),
    SUITE_EXPORT("_RMWerteSendenS@24", &RMWerteSendenOld),
    SUITE_EXPORT("_SendeNCProgrammS@16", &SendeNCProgrammS),
    SUITE_EXPORT("_SendeProzessMaskeS@12", &SendeProzessMaskeS),
    SUITE_EXPORT("_SendeStoermDialogmS@12", &SendeStoermDialogmS),
    SUITE_EXPORT("_SetzenEinAusSchalten@12", &SetzenEinAusSchalten),
    SUITE_EXPORT("_SoftwareResetS@8", &SoftwareResetS),
    SUITE_EXPORT("_StartEndeInitS@16", &StartEndeInitOld),
    SUITE_EXPORT("_StatusHolenS@8", &StatusHolenS),
};
static_assert(std::size(kExports) == 27, "the older build exports 27 names");

}  // namespace

extern "C" __attribute__((visibility("default"))) const platform::dynlib::ExportEntry* suite_export_table(
    std::size_t* count) {
  *count = std::size(kExports);
  return kExports;
}
