#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <set>
#include <string>

#include "iflib/contract/ProtoRequest.h"
#include "platform/dynlib/ExportTable.h"

namespace {

// The export names of a built library of the program folder.
std::set<std::string> exportsOf(const char* file) {
  void* handle = dlopen((std::string(SUITE_PROG_DIR) + "/" + file).c_str(), RTLD_NOW | RTLD_LOCAL);
  EXPECT_NE(handle, nullptr) << dlerror();
  std::set<std::string> names;
  if (handle == nullptr) return names;
  auto table = reinterpret_cast<SuiteExportTableFn>(dlsym(handle, SUITE_EXPORT_TABLE_SYMBOL));
  std::size_t count = 0;
  const platform::dynlib::ExportEntry* entries = table != nullptr ? table(&count) : nullptr;
  for (std::size_t i = 0; i < count; ++i) names.insert(entries[i].name);
  dlclose(handle);
  return names;
}

TEST(OlderBuild, ExportsExactlyItsReducedSet) {
  const std::set<std::string> expected = {
      "_AufzeichEndeS@8",          "_EAMerkerLesenS@16",      "_EAMerkerSchreibenS@16",
      "_HoleAktuelleNCZeileS@12",  "_HoleDatenAufS@8",        "_HoleEinstellAufS@8",
      "_HoleStatusAufS@8",         "_IniAufzeichnungS@12",    "_KurvenDefHolenS@8",
      "_KurvenDefPunkteHolenS@8",  "_KurvenSendenS@20",       "_ParaListeSchreibenS@16",
      "_ParameterLesenS@16",       "_ParameterSchreibenS@20", "_ProjektKennungHolenS@8",
      "_ProjektKennungSendenS@12", "_Protokoll@12",           "_RMDefSendenS@24",
      "_RMWerteHolenS@24",         "_RMWerteSendenS@24",      "_SendeNCProgrammS@16",
      "_SendeProzessMaskeS@12",    "_SendeStoermDialogmS@12", "_SetzenEinAusSchalten@12",
      "_SoftwareResetS@8",         "_StartEndeInitS@16",      "_StatusHolenS@8"};
  EXPECT_EQ(exportsOf("selvar_alt.so"), expected);
}

TEST(OlderBuild, NewerExportsAreMissingThereAndPresentInTheCurrentBuild) {
  const std::set<std::string> older = exportsOf("selvar_alt.so");
  const std::set<std::string> current = exportsOf("selvar.so");
  for (const char* name :
       {"_BustabelleHolenS@8", "_BustabelleSendenS@20", "_GleichlaufEinstellungenHolenS@8",
        "_GleichlaufEinstellungenSendenS@16", "_HoleNCProgrammZipS@20", "_SendeNCProgrammZipS@28",
        "_MonitorKommandoAusfuehrenS@12", "_PruefenObSteuerungVorhanden@8", "_PruefenProtokoll@12",
        "_RMDefHolenS@20", "_SetzeBaudrateS@16", "_ProjektKennungSendenS@20", "_RMDefSendenS@28"}) {
    EXPECT_EQ(older.count(name), 0u) << name;
    EXPECT_EQ(current.count(name), 1u) << name;
  }
  for (const char* name : {"_SendeNCProgrammS@16", "_RMDefSendenS@24", "_ProjektKennungSendenS@12"})
    EXPECT_EQ(current.count(name), 0u) << name;
  EXPECT_EQ(current.size(), 37u);
}

}  // namespace
