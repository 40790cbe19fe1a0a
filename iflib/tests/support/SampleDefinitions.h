#pragma once
// An R-parameter definition as the controller and the tests exchange it:
// a float parameter with limits -10 .. 100.5 and the given value.

#include <cstring>
#include <memory>

#include "records/ParamDefEintrag.h"

namespace testing {

inline std::unique_ptr<ParamDefEintrag> sampleRDefinition(int number, const char* value,
                                                          char transferMark = '1') {
  auto r = NewParamDefEintrag();
  r->idText[0] = 'R';
  r->paramNumber = number;
  std::strcpy(r->controllerText, "Vorschub");
  std::strcpy(r->group, "03");
  r->access = '1';
  r->format = 'E';
  r->decimals = '2';
  r->number = 48;
  r->transferMark = transferMark;
  r->extraMark = '0';
  std::strcpy(r->minText, "-10");
  std::strcpy(r->maxText, "100.5");
  std::strcpy(r->value, value);
  return r;
}

}  // namespace testing
