#pragma once
// Named blocks of the controller: the bus table ("BUS_TAB_", its bytes
// passed through unchanged) and the synchronous-run settings ("GLF_EIN_",
// converted to and from the controller's 764-byte block).

#include <cstdint>

#include "iflib/contract/ProtoRequest.h"
#include "records/GleichlaufDaten.h"

namespace iflib::selvar {

int BustabelleSendenS(const std::uint8_t* table, int length, int waitOption, ProtoRequest* request,
                      int build);
// The host's result: a byte buffer, resultSize in bytes.
int BustabelleHolenS(ProtoRequest* request, int build);
int GleichlaufEinstellungenSendenS(const GleichlaufDaten& group, int ownAddress, ProtoRequest* request,
                                   int build);
// The host's result: one GleichlaufDaten, resultSize sizeof(GleichlaufDaten).
int GleichlaufEinstellungenHolenS(ProtoRequest* request, int build);

}  // namespace iflib::selvar
