/*
 * Reads the catalogue into two lists, flags and parameters, and replaces the state's variables
 * with zeros for the numbers their entries cover. An identifier found among the flags is left out
 * of the parameters.
 */
#include "tools/kvxsim/SimDiagCatalogue.h"

#include <set>
#include <vector>

#include "masks/core/CParaListeDlg.h"
#include "platform/fs/Fs.h"

namespace tools::kvxsim {

namespace {

// Arrays with more indices than this are held only up to it.
constexpr std::int64_t kMaxArrayIndices = 4096;

// An array with base 100, low 0 and high 2 yields 100, 101 and 102. Other entries yield their
// options' numbers, or low alone when they have none.
std::vector<std::uint32_t> numbersOf(const masks::diag::BusObjektDef& e) {
  std::vector<std::uint32_t> out;
  if (e.isArray) {
    for (std::int64_t i = e.low; i <= e.high && i - e.low < kMaxArrayIndices; ++i)
      out.push_back(static_cast<std::uint32_t>(e.base + i));
    return out;
  }
  if (e.options.empty()) return {static_cast<std::uint32_t>(e.low)};
  for (const auto& o : e.options) out.push_back(static_cast<std::uint32_t>(o.number));
  return out;
}

}  // namespace

bool loadDiagCatalogue(const std::string& path, SimState& state, std::string& error) {
  if (!platform::fs::exists(path)) {
    error = "no such file";
    return false;
  }
  masks::diag::DiagContext context;
  context.definitionPath = path;
  masks::diag::CParaListeDlg flags(context), all(context);
  if (all.LoadCatalogue("PARA") != 0 || all.Catalogue().empty()) {
    error = "its [PARA] section cannot be read";
    return false;
  }
  // An unreadable flag section is no error; the controller then simply has no flag words.
  if (flags.ReadCatalogueEntries("DGEA") != 0) flags.FreeCatalogue();
  std::set<std::uint16_t> flagIds;
  // Cleared only once the parameters have loaded, so a failed call leaves the state as it was.
  state.parameters.clear();
  state.flagWords.clear();
  for (const auto& e : flags.Catalogue()) {
    const auto id = static_cast<std::uint16_t>(e.identifier);
    flagIds.insert(id);
    // Flags 1 to 32 share word 0 and flag 33 opens word 1. Number 0 is caught because n - 1 would
    // wrap round.
    for (std::uint32_t n : numbersOf(e)) state.flagWords[{id, n == 0 ? 0 : (n - 1) / 32}] = 0;
  }
  for (const auto& e : all.Catalogue()) {
    const auto id = static_cast<std::uint16_t>(e.identifier);
    if (flagIds.count(id) != 0) continue;
    for (std::uint32_t n : numbersOf(e)) state.parameters[{id, n}] = 0.0;
  }
  return true;
}

}  // namespace tools::kvxsim
