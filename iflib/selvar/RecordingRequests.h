#pragma once
// Recording requests: set-up ("yv3"), status ("YS"), end ("YSE"), the
// set-up read ("YG0") and the read-out (block 0, then data blocks 1 to n).
// The reads fill the caller's AufzeichnungsErgebnis (the host's `result`);
// the status request writes one 32-bit value.

#include "iflib/contract/ProtoRequest.h"
#include "records/AufzeichnungsVorgabe.h"

namespace iflib::selvar {

int IniAufzeichnungS(const AufzeichnungsVorgabe& setup, ProtoRequest* request, int build);
int HoleStatusAufS(ProtoRequest* request, int build);
int AufzeichEndeS(ProtoRequest* request, int build);
int HoleEinstellAufS(ProtoRequest* request, int build);
int HoleDatenAufS(ProtoRequest* request, int build);
// The older build: scale kind '0' refused, time base always raw x 0.1.
int HoleDatenAufOld(ProtoRequest* request, int build);

}  // namespace iflib::selvar
