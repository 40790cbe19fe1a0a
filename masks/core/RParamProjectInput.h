#pragma once
// The generator's input for the current controller of a project.

#include "masks/core/CRParamFensterGenerator.h"

namespace project::model {
class CProjKonfig;
}

namespace masks {

// Controller folder, axis list with display names; the main frame's client
// size is the caller's (0 when there is none).
RParamGeneratorInput RParamInputFromProject(const project::model::CProjKonfig& config, int clientWidth = 0,
                                            int clientHeight = 0);

}  // namespace masks
