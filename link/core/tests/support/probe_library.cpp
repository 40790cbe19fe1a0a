// A small interface library for the wrapper tests: a curve send whose build
// returns the code passed as its mode, and a reset whose request reports its
// station as result value. It has no status export, and an NC program send
// without the definitions send that belongs to it.

#include "iflib/contract/ExportNames.h"
#include "iflib/contract/ProtoHostServices.h"
#include "iflib/contract/ProtoRequest.h"
#include "platform/dynlib/ExportTable.h"

namespace exports = iflib::exports;

#include <iterator>
#include <string>

struct KurvenDaten;

namespace {

int reportStation(void* host, const iflib::ProtoHostServices* s, int) {
  s->SetResult(host, 0, s->GetStation(host));
  return iflib::kProtoFinished;
}

int fill(iflib::ProtoRequest* rq) {
  rq->step = &reportStation;
  rq->timeoutMs = 100;
  return 0;
}

int KurvenSenden(int mode, KurvenDaten*, int, iflib::ProtoRequest* rq, int build) {
  if (build == 0) return 8;
  fill(rq);
  return mode;
}

int SoftwareReset(iflib::ProtoRequest* rq, int build) { return build == 0 ? 6 : fill(rq); }

// Builds with a warning that has a text, so a question would show if the
// link built it before checking the group's other export.
int SendeNCProgrammZip(const std::string&, int, int, const std::string&, int, iflib::ProtoRequest* rq,
                       int build) {
  if (build == 0) return 8;
  fill(rq);
  return 0x8001;
}

const platform::dynlib::ExportEntry kExports[] = {
    SUITE_EXPORT(exports::kKurvenSendenS, &KurvenSenden),
    SUITE_EXPORT(exports::kSoftwareResetS, &SoftwareReset),
    SUITE_EXPORT(exports::kSendeNCProgrammZipS, &SendeNCProgrammZip),
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const platform::dynlib::ExportEntry* suite_export_table(
    std::size_t* count) {
  *count = std::size(kExports);
  return kExports;
}
