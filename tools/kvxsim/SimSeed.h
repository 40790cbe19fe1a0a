#pragma once
// Seeds the simulator's R-parameter and machine-data values from a
// controller folder of a project: each axis's definition tables give the
// numbers, types and values of their set (the controller-wide table set 0,
// axis i set i).

#include <string>

#include "tools/kvxsim/SimState.h"

namespace tools::kvxsim {

// folder: the controller folder inside its project folder (the project file
// "*._pr" beside it names its tables). 0, or -1 with a reason in error.
int seedFromController(SimState& state, const std::string& folder, std::string& error);

}  // namespace tools::kvxsim
