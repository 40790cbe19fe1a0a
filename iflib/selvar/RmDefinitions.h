#pragma once
// Parameter definitions on the wire: one record as the definitions send
// writes it, and the definitions fetch into a definition file.

#include <string>

#include "iflib/contract/ProtoRequest.h"
#include "records/ParamDefEintrag.h"

namespace iflib::selvar {

// One record of a definitions send. The older build writes every record in
// the number layout, a string record with its text as the value.
std::string definitionText(const ParamDefEintrag& r, bool older);

}  // namespace iflib::selvar
