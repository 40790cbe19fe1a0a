/*
 * Builds parameter definition tables in memory: an entry is added under its number, then filled in
 * place through the pointer found for it, and the tables are indexed by group once they are
 * complete.
 */
#include "masks/core/tests/MaskTestSupport.h"

#include <cstring>

namespace masks::testing {

void Define(CParamDefTabelle& table, int number, const char* type, const char* min, const char* max,
            const char* text, const char* unit, int group) {
  table.Add(nullptr, number, nullptr);
  ParamDefEintrag* d = table.Find(number);
  std::strncpy(d->type, type, 2);
  std::strncpy(d->minText, min, 16);
  std::strncpy(d->maxText, max, 16);
  std::strncpy(d->text, text, 80);
  std::strncpy(d->shortText, unit, 9);
  // Group 1 is stored as "01".
  std::snprintf(d->group, sizeof d->group, "%02d", group);
}

std::vector<CParamDefTabelle> SampleTables() {
  std::vector<CParamDefTabelle> tables(3);
  for (int n = 1; n <= 20; ++n)
    Define(tables[0], n, "FL", "0", "100", ("P" + std::to_string(n)).c_str(), "mm");
  Define(tables[0], 30, "ST", "0", "0", "Name", "");
  for (int p = 1; p <= 2; ++p)
    for (int n = 1; n <= 5; ++n) Define(tables[p], n, "FL", "-10", "10", "A", "s");
  // Indexing comes after the last Define, so every entry's group text is already in place.
  for (auto& t : tables) t.BuildGroupIndex();
  return tables;
}

}  // namespace masks::testing
