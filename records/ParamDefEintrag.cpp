/*
 * Creates and frees definition records, and derives a record's value text and its table key.
 */
#include "records/ParamDefEintrag.h"

#include <cstdint>
#include <limits>

std::unique_ptr<ParamDefEintrag> NewParamDefEintrag() { return std::make_unique<ParamDefEintrag>(); }

void FreeParamDefEintrag(ParamDefEintrag* record) { delete record; }

std::string GetParamDefValueText(const ParamDefEintrag* record) {
  if (record == nullptr) return {};
  if (record->IsString()) return record->stringValue.GetText();
  return record->value;
}

std::int32_t ParamDefKeyFromId(std::int32_t paramNumber, const char* idText) {
  if (idText == nullptr) return paramNumber;
  // Skips to the first digit: "P012x7" gives 12, because the loop below stops at the "x".
  const char* p = idText;
  while (*p != '\0' && (*p < '0' || *p > '9')) ++p;
  // 64 bits leave room for the one step past the 32-bit limit before the test below catches it.
  std::int64_t result = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    result = result * 10 + (*p - '0');
    // A run of digits longer than any parameter number saturates.
    if (result > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(result);
}
