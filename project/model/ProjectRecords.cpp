/*
 * Resets a controller record by assigning a freshly value-initialised one over it.
 */
#include "project/model/ProjectRecords.h"

namespace project::model {

void InitSteuerungsDaten(SteuerungsDaten& record) { record = SteuerungsDaten{}; }

}  // namespace project::model
