#pragma once
// Neighbours in the 1-2-5 sequence (..., 0.5, 1, 2, 5, 10, ...), for the up
// and down arrows of factor editors.

namespace viewer {

void StepUp(double& x);
void StepDown(double& x);

}  // namespace viewer
