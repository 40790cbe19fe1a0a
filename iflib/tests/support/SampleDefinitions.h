#pragma once
// Records as the controller and the tests exchange them: an R-parameter
// definition (a float parameter with limits -10 .. 100.5 and the given
// value) and a reference to one controller variable.

#include <cstdint>
#include <cstring>
#include <memory>

#include "records/AufzeichnungsKanalDef.h"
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

inline AufzeichnungsKanalDef sampleVariable(std::uint32_t id, std::uint32_t number, std::int8_t axis = 0) {
  AufzeichnungsKanalDef e;
  e.identifier = id;
  e.number = number;
  e.axis = axis;
  return e;
}

}  // namespace testing
