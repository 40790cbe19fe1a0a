#pragma once
// The decorated names under which the interface libraries export their
// functions. The export tables, the link's wrappers and the tests use
// these constants, so that a name cannot differ between the two sides and
// only show at run time as a missing export.

namespace iflib::exports {

// Both builds, or the current build only.
inline constexpr const char* kProtokoll = "_Protokoll@12";
inline constexpr const char* kPruefenProtokoll = "_PruefenProtokoll@12";
inline constexpr const char* kPruefenObSteuerungVorhanden = "_PruefenObSteuerungVorhanden@8";
inline constexpr const char* kStatusHolenS = "_StatusHolenS@8";
inline constexpr const char* kProjektKennungHolenS = "_ProjektKennungHolenS@8";
inline constexpr const char* kSetzeBaudrateS = "_SetzeBaudrateS@16";
inline constexpr const char* kSoftwareResetS = "_SoftwareResetS@8";
inline constexpr const char* kMonitorKommandoAusfuehrenS = "_MonitorKommandoAusfuehrenS@12";
inline constexpr const char* kHoleAktuelleNCZeileS = "_HoleAktuelleNCZeileS@12";
inline constexpr const char* kParameterLesenS = "_ParameterLesenS@16";
inline constexpr const char* kParameterSchreibenS = "_ParameterSchreibenS@20";
inline constexpr const char* kParaListeSchreibenS = "_ParaListeSchreibenS@16";
inline constexpr const char* kEAMerkerLesenS = "_EAMerkerLesenS@16";
inline constexpr const char* kEAMerkerSchreibenS = "_EAMerkerSchreibenS@16";
inline constexpr const char* kSetzenEinAusSchalten = "_SetzenEinAusSchalten@12";
inline constexpr const char* kSendeNCProgrammZipS = "_SendeNCProgrammZipS@28";
inline constexpr const char* kHoleNCProgrammZipS = "_HoleNCProgrammZipS@20";
inline constexpr const char* kKurvenDefHolenS = "_KurvenDefHolenS@8";
inline constexpr const char* kKurvenDefPunkteHolenS = "_KurvenDefPunkteHolenS@8";
inline constexpr const char* kKurvenSendenS = "_KurvenSendenS@20";
inline constexpr const char* kIniAufzeichnungS = "_IniAufzeichnungS@12";
inline constexpr const char* kHoleStatusAufS = "_HoleStatusAufS@8";
inline constexpr const char* kAufzeichEndeS = "_AufzeichEndeS@8";
inline constexpr const char* kHoleEinstellAufS = "_HoleEinstellAufS@8";
inline constexpr const char* kHoleDatenAufS = "_HoleDatenAufS@8";
inline constexpr const char* kRMWerteHolenS = "_RMWerteHolenS@24";
inline constexpr const char* kRMWerteSendenS = "_RMWerteSendenS@24";
inline constexpr const char* kRMDefSendenS = "_RMDefSendenS@28";
inline constexpr const char* kRMDefHolenS = "_RMDefHolenS@20";
inline constexpr const char* kBustabelleSendenS = "_BustabelleSendenS@20";
inline constexpr const char* kBustabelleHolenS = "_BustabelleHolenS@8";
inline constexpr const char* kGleichlaufEinstellungenSendenS = "_GleichlaufEinstellungenSendenS@16";
inline constexpr const char* kGleichlaufEinstellungenHolenS = "_GleichlaufEinstellungenHolenS@8";
inline constexpr const char* kStartEndeInitS = "_StartEndeInitS@16";
inline constexpr const char* kSendeStoermDialogmS = "_SendeStoermDialogmS@12";
inline constexpr const char* kProjektKennungSendenS = "_ProjektKennungSendenS@20";
inline constexpr const char* kSendeProzessMaskeS = "_SendeProzessMaskeS@12";

// The older build only: same function, older arguments, or a function the
// current build replaced.
inline constexpr const char* kProjektKennungSendenSOlder = "_ProjektKennungSendenS@12";
inline constexpr const char* kRMDefSendenSOlder = "_RMDefSendenS@24";
inline constexpr const char* kSendeNCProgrammS = "_SendeNCProgrammS@16";

}  // namespace iflib::exports
