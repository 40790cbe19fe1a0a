#pragma once
// Fills the simulated controller with exactly the variables of a diagnosis
// catalogue: the parameters of its [PARA] section and the flag words of its
// [DGEA] section, all 0. Built into the kvxsim program when the mask engine
// is part of the build.

#include <string>

#include "tools/kvxsim/SimState.h"

namespace tools::kvxsim {

// False (with the reason) when the catalogue cannot be read.
bool loadDiagCatalogue(const std::string& path, SimState& state, std::string& error);

}  // namespace tools::kvxsim
