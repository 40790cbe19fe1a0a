/*
 * Loads the two built libraries and compares the names in their export tables with what callers
 * rely on. The older library must offer exactly a fixed set; the current one must have the newer
 * names, lack three that only the older one carries, and reach a fixed total. Adding or removing
 * an export therefore means changing the expectations here as well.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <set>
#include <string>

#include "iflib/contract/ExportNames.h"
#include "iflib/contract/ProtoRequest.h"
#include "platform/dynlib/ExportTable.h"

namespace exports = iflib::exports;

namespace {

// The export names of a built library of the program folder.
std::set<std::string> exportsOf(const char* file) {
  // RTLD_NOW resolves all symbols at once, so a library with an unresolved one fails here and not
  // at some later call. RTLD_LOCAL keeps its symbols from serving libraries loaded afterwards.
  void* handle = dlopen((std::string(SUITE_PROG_DIR) + "/" + file).c_str(), RTLD_NOW | RTLD_LOCAL);
  // ASSERT_NE cannot be used in a function that returns a value, so the null check below does the
  // early return.
  EXPECT_NE(handle, nullptr) << dlerror();
  std::set<std::string> names;
  if (handle == nullptr) return names;
  auto table = reinterpret_cast<SuiteExportTableFn>(dlsym(handle, SUITE_EXPORT_TABLE_SYMBOL));
  std::size_t count = 0;
  // Without a table the count stays 0 and the result is an empty set, which the callers'
  // comparisons then report.
  const platform::dynlib::ExportEntry* entries = table != nullptr ? table(&count) : nullptr;
  // The set stores its own strings. The entries belong to the library and are gone after dlclose.
  for (std::size_t i = 0; i < count; ++i) names.insert(entries[i].name);
  dlclose(handle);
  return names;
}

// Comparing whole sets catches an export too many as well as one missing; the set holds 27 names.
TEST(OlderBuild, ExportsExactlyItsReducedSet) {
  const std::set<std::string> expected = {exports::kAufzeichEndeS,
                                          exports::kEAMerkerLesenS,
                                          exports::kEAMerkerSchreibenS,
                                          exports::kHoleAktuelleNCZeileS,
                                          exports::kHoleDatenAufS,
                                          exports::kHoleEinstellAufS,
                                          exports::kHoleStatusAufS,
                                          exports::kIniAufzeichnungS,
                                          exports::kKurvenDefHolenS,
                                          exports::kKurvenDefPunkteHolenS,
                                          exports::kKurvenSendenS,
                                          exports::kParaListeSchreibenS,
                                          exports::kParameterLesenS,
                                          exports::kParameterSchreibenS,
                                          exports::kProjektKennungHolenS,
                                          exports::kProjektKennungSendenSOlder,
                                          exports::kProtokoll,
                                          exports::kRMDefSendenSOlder,
                                          exports::kRMWerteHolenS,
                                          exports::kRMWerteSendenS,
                                          exports::kSendeNCProgrammS,
                                          exports::kSendeProzessMaskeS,
                                          exports::kSendeStoermDialogmS,
                                          exports::kSetzenEinAusSchalten,
                                          exports::kSoftwareResetS,
                                          exports::kStartEndeInitS,
                                          exports::kStatusHolenS};
  EXPECT_EQ(exportsOf("selvar_alt.so"), expected);
}

TEST(OlderBuild, NewerExportsAreMissingThereAndPresentInTheCurrentBuild) {
  const std::set<std::string> older = exportsOf("selvar_alt.so");
  const std::set<std::string> current = exportsOf("selvar.so");
  for (const char* name :
       {exports::kBustabelleHolenS, exports::kBustabelleSendenS, exports::kGleichlaufEinstellungenHolenS,
        exports::kGleichlaufEinstellungenSendenS, exports::kHoleNCProgrammZipS, exports::kSendeNCProgrammZipS,
        exports::kMonitorKommandoAusfuehrenS, exports::kPruefenObSteuerungVorhanden,
        exports::kPruefenProtokoll, exports::kRMDefHolenS, exports::kSetzeBaudrateS,
        exports::kProjektKennungSendenS, exports::kRMDefSendenS}) {
    EXPECT_EQ(older.count(name), 0u) << name;
    EXPECT_EQ(current.count(name), 1u) << name;
  }
  for (const char* name :
       {exports::kSendeNCProgrammS, exports::kRMDefSendenSOlder, exports::kProjektKennungSendenSOlder})
    EXPECT_EQ(current.count(name), 0u) << name;
  // The 27 older names less the 3 dropped above plus the 13 newer ones make 37.
  EXPECT_EQ(current.size(), 37u);
}

}  // namespace
