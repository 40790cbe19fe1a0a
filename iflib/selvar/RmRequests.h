#pragma once
// R-parameter (kind "R") and machine-data (kind "M") requests: values
// fetched and sent as text telegrams, definitions sent to the controller
// and fetched from it into a definition file. Records whose transferMark
// is '2' are left out of every telegram of the current build.
//
// The value fetch fills the records of the list: the host sets `result` to
// the same RecordList.

#include <string>
#include <vector>

#include "iflib/contract/ProtoRequest.h"
#include "records/ParamDefEintrag.h"

namespace iflib::selvar {

using RecordList = std::vector<ParamDefEintrag*>;

int RMWerteHolenS(const char* kind, const RecordList& records, const std::string& fileName, int set,
                  ProtoRequest* request, int build);
int RMWerteSendenS(const char* kind, const RecordList& records, const std::string& fileName, int set,
                   ProtoRequest* request, int build);
int RMDefSendenS(const char* kind, const RecordList& records, const std::string& fileName, int set, int mode,
                 ProtoRequest* request, int build);
// Writes the fetched definitions to `path`; the host's result receives the
// record count as one 32-bit word.
int RMDefHolenS(const char* kind, int set, const std::string& path, ProtoRequest* request, int build);

// The older build: every record takes part and is handled as a number;
// a string record travels with its text.
int RMWerteHolenOld(const char* kind, const RecordList& records, const std::string& fileName, int set,
                    ProtoRequest* request, int build);
int RMWerteSendenOld(const char* kind, const RecordList& records, const std::string& fileName, int set,
                     ProtoRequest* request, int build);
int RMDefSendenOld(const char* kind, const RecordList& records, const std::string& fileName, int set,
                   ProtoRequest* request, int build);

}  // namespace iflib::selvar
