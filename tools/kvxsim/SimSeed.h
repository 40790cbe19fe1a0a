#pragma once
// Seeds the simulator with what a controller of a project holds, from its
// controller folder: the identification of its project-file record; each
// axis's definition tables give the numbers, types, values and definitions
// of their set (the controller-wide table set 0, axis i set i); its active
// NC programs with a code file (and archive); its bus table, curve tables,
// the synchronous-run settings of the project's group, and the monitor's
// replies that the folder's check script expects.

#include <string>

#include "tools/kvxsim/SimState.h"

namespace tools::kvxsim {

// folder: the controller folder inside its project folder (the project file
// "*._pr" beside it names its tables). 0, or -1 with a reason in error.
int seedFromController(SimState& state, const std::string& folder, std::string& error);

}  // namespace tools::kvxsim
