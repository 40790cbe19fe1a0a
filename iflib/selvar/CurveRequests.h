#pragma once
// Curve table requests: point counts ("KD0"), definitions and points
// ("KD1"), and the send of curves as definitions ("kd") or points ("kp").
// The reads fill the caller's KurvenDaten array: the host sets `result` to
// the array and `resultSize` to the number of curves it holds.

#include "iflib/contract/ProtoRequest.h"
#include "records/KurvenDaten.h"

namespace iflib::selvar {

// What the older library build does differently.
enum class CurveDialect {
  Current,
  Older,  // 16-bit point counts without EEPROM flag, truncated coordinates, 10000 ms
};

int KurvenDefHolenS(ProtoRequest* request, int build);
int KurvenDefPunkteHolenS(ProtoRequest* request, int build);
int KurvenSendenS(int mode, KurvenDaten* curves, int count, ProtoRequest* request, int build);

int KurvenDefHolenOld(ProtoRequest* request, int build);
int KurvenDefPunkteHolenOld(ProtoRequest* request, int build);
int KurvenSendenOld(int mode, KurvenDaten* curves, int count, ProtoRequest* request, int build);

}  // namespace iflib::selvar
