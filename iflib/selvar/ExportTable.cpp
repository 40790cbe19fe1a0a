// The current build's exports, looked up by their decorated names.

#include "platform/dynlib/ExportTable.h"

#include <iterator>

#include "iflib/selvar/BusRequests.h"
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
    SUITE_EXPORT("_Protokoll@12", &Protokoll),
    SUITE_EXPORT("_PruefenProtokoll@12", &PruefenProtokoll),
    SUITE_EXPORT("_PruefenObSteuerungVorhanden@8", &PruefenObSteuerungVorhanden),
    SUITE_EXPORT("_StatusHolenS@8", &StatusHolenS),
    SUITE_EXPORT("_ProjektKennungHolenS@8", &ProjektKennungHolenS),
    SUITE_EXPORT("_SetzeBaudrateS@16", &SetzeBaudrateS),
    SUITE_EXPORT("_SoftwareResetS@8", &SoftwareResetS),
    SUITE_EXPORT("_MonitorKommandoAusfuehrenS@12", &MonitorKommandoAusfuehrenS),
    SUITE_EXPORT("_HoleAktuelleNCZeileS@12", &HoleAktuelleNCZeileS),
    SUITE_EXPORT("_ParameterLesenS@16", &ParameterLesenS),
    SUITE_EXPORT("_ParameterSchreibenS@20", &ParameterSchreibenS),
    SUITE_EXPORT("_ParaListeSchreibenS@16", &ParaListeSchreibenS),
    SUITE_EXPORT("_EAMerkerLesenS@16", &EAMerkerLesenS),
    SUITE_EXPORT("_EAMerkerSchreibenS@16", &EAMerkerSchreibenS),
    SUITE_EXPORT("_SetzenEinAusSchalten@12", &SetzenEinAusSchalten),
    SUITE_EXPORT("_SendeNCProgrammZipS@28", &SendeNCProgrammZipS),
    SUITE_EXPORT("_HoleNCProgrammZipS@20", &HoleNCProgrammZipS),
    SUITE_EXPORT("_KurvenDefHolenS@8", &KurvenDefHolenS),
    SUITE_EXPORT("_KurvenDefPunkteHolenS@8", &KurvenDefPunkteHolenS),
    SUITE_EXPORT("_KurvenSendenS@20", &KurvenSendenS),
    SUITE_EXPORT("_IniAufzeichnungS@12", &IniAufzeichnungS),
    SUITE_EXPORT("_HoleStatusAufS@8", &HoleStatusAufS),
    SUITE_EXPORT("_AufzeichEndeS@8", &AufzeichEndeS),
    SUITE_EXPORT("_HoleEinstellAufS@8", &HoleEinstellAufS),
    SUITE_EXPORT("_HoleDatenAufS@8", &HoleDatenAufS),
    SUITE_EXPORT("_RMWerteHolenS@24", &RMWerteHolenS),
    SUITE_EXPORT("_RMWerteSendenS@24", &RMWerteSendenS),
    SUITE_EXPORT("_RMDefSendenS@28", &RMDefSendenS),
    SUITE_EXPORT("_RMDefHolenS@20", &RMDefHolenS),
    SUITE_EXPORT("_BustabelleSendenS@20", &BustabelleSendenS),
    SUITE_EXPORT("_BustabelleHolenS@8", &BustabelleHolenS),
    SUITE_EXPORT("_GleichlaufEinstellungenSendenS@16", &GleichlaufEinstellungenSendenS),
    SUITE_EXPORT("_GleichlaufEinstellungenHolenS@8", &GleichlaufEinstellungenHolenS),
    SUITE_EXPORT("_StartEndeInitS@16", &StartEndeInitS),
    SUITE_EXPORT("_SendeStoermDialogmS@12", &SendeStoermDialogmS),
    SUITE_EXPORT("_ProjektKennungSendenS@20", &ProjektKennungSendenS),
    SUITE_EXPORT("_SendeProzessMaskeS@12", &SendeProzessMaskeS),
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const platform::dynlib::ExportEntry* suite_export_table(
    std::size_t* count) {
  *count = std::size(kExports);
  return kExports;
}
