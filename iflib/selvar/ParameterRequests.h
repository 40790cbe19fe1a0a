#pragma once
// Parameter and I/O flag requests: values fetched and written as armoured
// "VA3" / "va3" telegrams; a list registered with the controller is then
// fetched with the short "VL1" / "VL2" telegram.
//
// Reads take the list as the request's result as well: the host sets
// `result` to the same KanalDefListe (parameters) or to the caller's word
// buffer with `resultSize` in 32-bit words (I/O flags).

#include <vector>

#include "iflib/contract/ProtoRequest.h"
#include "records/AufzeichnungsKanalDef.h"

namespace iflib::selvar {

// Note the order: `build` comes before the register flag.
int ParameterLesenS(const KanalDefListe& list, ProtoRequest* request, int build, int registerFlag);
int ParameterSchreibenS(const AufzeichnungsKanalDef& entry, double value, ProtoRequest* request, int build);
// One value per list element, in list order.
int ParaListeSchreibenS(const KanalDefListe& list, const std::vector<double>& values, ProtoRequest* request,
                        int build);
int EAMerkerLesenS(const KanalDefListe& list, ProtoRequest* request, int build, int registerFlag);
int EAMerkerSchreibenS(const AufzeichnungsKanalDef& entry, int setFlag, ProtoRequest* request, int build);
int SetzenEinAusSchalten(int onFlag, ProtoRequest* request, int build);

}  // namespace iflib::selvar
