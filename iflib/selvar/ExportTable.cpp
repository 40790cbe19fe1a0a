// The current build's exports, looked up by their decorated names.

#include "platform/dynlib/ExportTable.h"

#include <iterator>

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
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const platform::dynlib::ExportEntry*
suite_export_table(std::size_t* count) {
  *count = std::size(kExports);
  return kExports;
}
