#include "project/model/ProjectRecords.h"

namespace shell::model {

void InitSteuerungsDaten(SteuerungsDaten& record) { record = SteuerungsDaten{}; }

}  // namespace shell::model
