#pragma once
// R-parameter definitions made from the definition templates of a syntax
// definition: what the compile take-over and the definition editor add to a
// program's parameter file for a name such as "R012".
//
// A template is one entry of ncRParamDefault[], indexed by definition kind;
// its markers "@T_" (kind digit), "@F_" (type) and "@K_" (decimals) give the
// record's fields, everything else takes the values of a new record.

#include <memory>
#include <string>

#include "records/ParamDefEintrag.h"

namespace nc {

class NcSyntaxDefinition;

// The template of a definition kind. A kind outside ncRParamDefault[] takes
// entry 0; without any entry the template is empty (all defaults).
const std::string& RParamTemplateForKind(const NcSyntaxDefinition& definition, int kind);

// A new record for name from templateText: identifier = the first ten
// characters of the name, text = the name, parameter number = the name's
// first decimal number, compiler mark '0' (the take-over sets '1').
std::unique_ptr<ParamDefEintrag> ParamDefFromTemplate(const std::string& name,
                                                      const std::string& templateText);

}  // namespace nc
