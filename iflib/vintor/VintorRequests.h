#pragma once
// The five requests of the CANopen library, as the host builds them: build
// 0 returns the size of the job buffer, build 1 fills the request.

#include <string>

#include "iflib/contract/ProtoBuilders.h"

namespace iflib::vintor {

int ProjektKennungHolenS(ProtoRequest* request, int build);
// The kind, file name and set are not used: the records name their objects.
int RMWerteHolenS(const char* kind, const ProtoRecordList& records, const std::string& fileName, int set,
                  ProtoRequest* request, int build);
int RMWerteSendenS(const char* kind, const ProtoRecordList& records, const std::string& fileName, int set,
                   ProtoRequest* request, int build);
int SoftwareResetS(ProtoRequest* request, int build);
int PruefenObSteuerungVorhanden(ProtoRequest* request, int build);

}  // namespace iflib::vintor
