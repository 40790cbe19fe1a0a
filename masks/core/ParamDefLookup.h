#pragma once
// Definition lookups of the mask engine on the panel tables of a family
// (panel p is table p of an array of count tables).

#include <string>

#include "records/CParamDefTabelle.h"

namespace masks {

// Null when the panel is outside 0 .. count - 1, there are no tables or the
// table has no such number.
const ParamDefEintrag* FindParamDef(int number, int panel, int count, const CParamDefTabelle* tables);
// 101 when unknown; else 0 with the definition's text and unit.
int GetParamDefTexts(int number, int panel, int count, const CParamDefTabelle* tables, std::string& text,
                     std::string& unit);
// 2 for "ST", else 1.
int GetParamDefType(const ParamDefEintrag& definition);
// 101 (type 0) when unknown; else 0 with the type.
int GetParamTypeByNumber(int number, int panel, int count, const CParamDefTabelle* tables, int& type);

}  // namespace masks
