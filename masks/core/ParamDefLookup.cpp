/*
 * Finds a parameter's definition by panel and number and reports its texts or type; the lookups by
 * number share FindParamDef, which checks the panel before it indexes the tables.
 */
#include "masks/core/ParamDefLookup.h"

#include "masks/core/MaskConstants.h"

namespace masks {

const ParamDefEintrag* FindParamDef(int number, int panel, int count, const CParamDefTabelle* tables) {
  if (panel < 0 || panel >= count || !tables) return nullptr;
  return tables[panel].Find(number);
}

int GetParamDefTexts(int number, int panel, int count, const CParamDefTabelle* tables, std::string& text,
                     std::string& unit) {
  const ParamDefEintrag* def = FindParamDef(number, panel, count, tables);
  // Text and unit keep their old contents when there is no definition.
  if (!def) return MaskResult::kNoDefinition;
  text = def->text;
  unit = def->shortText;
  return MaskResult::kOk;
}

int GetParamDefType(const ParamDefEintrag& definition) { return definition.IsString() ? 2 : 1; }

int GetParamTypeByNumber(int number, int panel, int count, const CParamDefTabelle* tables, int& type) {
  const ParamDefEintrag* def = FindParamDef(number, panel, count, tables);
  // Written in both cases, so an old type does not survive a failed lookup.
  type = def ? GetParamDefType(*def) : 0;
  return def ? MaskResult::kOk : MaskResult::kNoDefinition;
}

}  // namespace masks
