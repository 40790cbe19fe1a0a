// An interface library for the initialisation requests: the older
// identification export only, both definitions-send exports, and a process
// mask whose build ends in warning 0x8002. Every build logs its export and
// arguments; the monitor command answers "OK <command>" in its reply.

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "iflib/contract/ExportNames.h"
#include "iflib/contract/ProtoBuilders.h"
#include "iflib/contract/ProtoHostServices.h"
#include "iflib/contract/ProtoRequest.h"
#include "platform/dynlib/ExportTable.h"
#include "records/GleichlaufDaten.h"

namespace exports = iflib::exports;

namespace {

// Shared by all builds and never cleared here: entries pile up, each closed by ";", until the test
// empties the string through probe_log.
std::string g_log;
std::string g_lastCommand;

// Ends the request at its first step call with both result values 0.
int finish(void* host, const iflib::ProtoHostServices* s, int) {
  s->SetResult(host, 0, 0);
  return iflib::kProtoFinished;
}

// Runs after the build, when the command argument is gone, so it reads the copy in g_lastCommand.
int answerCommand(void* host, const iflib::ProtoHostServices* s, int) {
  std::uint32_t size = 0;
  auto* reply = static_cast<char*>(s->GetResultBuffer(host, &size));
  const std::string text = "OK " + g_lastCommand;
  if (reply && size > 0) {
    // Cuts the text to leave room for the terminator: with size 8, "OK abcdef" (9 characters)
    // gives n = 7 and the reply "OK abcd". The size check above keeps size - 1 from wrapping round
    // at 0.
    const std::size_t n = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(reply, text.data(), n);
    reply[n] = '\0';
  }
  s->SetResult(host, 0, 0);
  return iflib::kProtoFinished;
}

// Build 0 asks for a small buffer; build 1 logs and fills the request.
int built(iflib::ProtoRequest* rq, int build, const std::string& entry, int code = 0,
          iflib::ProtoStepFunction step = &finish) {
  // Returns before the log and the request are touched, so a size query followed by a build leaves
  // one entry.
  if (build == 0) return 4;
  g_log += entry + ";";
  rq->step = step;
  rq->timeoutMs = 100;
  // The request is complete by now whatever the code, so a build that ends in a warning can still
  // be run.
  return code;
}

int SetzeBaudrate(const std::string& rate, char mode, iflib::ProtoRequest* rq, int build) {
  // `mode` is a char and is appended as a character: rate "9600" with mode 'A' logs "baud 9600
  // A;".
  return built(rq, build, "baud " + rate + " " + mode);
}
int StartEndeInit(int mode, int axes, iflib::ProtoRequest* rq, int build) {
  return built(rq, build, "init " + std::to_string(mode) + " " + std::to_string(axes));
}
int SendeStoermDialogm(const std::string& path, iflib::ProtoRequest* rq, int build) {
  return built(rq, build, "faults " + path);
}
int ProjektKennungSendenOld(const std::string& date, iflib::ProtoRequest* rq, int build) {
  return built(rq, build, "ident@12 " + date);
}
int SendeProzessMaske(const std::string& path, iflib::ProtoRequest* rq, int build) {
  // The warning comes from the filling build only; build 0 still returns the size 4.
  return built(rq, build, "mask " + path, 0x8002);
}
int RMDefSenden24(const char* kind, const iflib::ProtoRecordList& records, const std::string& file, int axis,
                  iflib::ProtoRequest* rq, int build) {
  // Two records of kind "K" with file "f" and axis 3 log "defs@24 K 2 f 3;". The records
  // themselves are not logged, just their number.
  return built(rq, build,
               std::string("defs@24 ") + kind + " " + std::to_string(records.size()) + " " + file + " " +
                   std::to_string(axis));
}
int RMDefSenden28(const char* kind, const iflib::ProtoRecordList& records, const std::string& file, int axis,
                  int extra, iflib::ProtoRequest* rq, int build) {
  // The other mark and the trailing `extra` show in the log which of the two definitions exports
  // was called.
  return built(rq, build,
               std::string("defs@28 ") + kind + " " + std::to_string(records.size()) + " " + file + " " +
                   std::to_string(axis) + " " + std::to_string(extra));
}
int GleichlaufSenden(const GleichlaufDaten& group, int own, iflib::ProtoRequest* rq, int build) {
  return built(rq, build, "group " + std::to_string(group.anzahlTeilnehmer) + " " + std::to_string(own));
}
int MonitorKommando(const std::string& command, iflib::ProtoRequest* rq, int build) {
  // One slot serves all monitor requests: a second build before the first one's step would change
  // the first one's answer.
  if (build == 1) g_lastCommand = command;
  return built(rq, build, "monitor " + command, 0, &answerCommand);
}

// The test reads and clears the log through this entry.
std::string* ProbeLog() { return &g_log; }

const platform::dynlib::ExportEntry kExports[] = {
    SUITE_EXPORT(exports::kSetzeBaudrateS, &SetzeBaudrate),
    SUITE_EXPORT(exports::kStartEndeInitS, &StartEndeInit),
    SUITE_EXPORT(exports::kSendeStoermDialogmS, &SendeStoermDialogm),
    SUITE_EXPORT(exports::kProjektKennungSendenSOlder, &ProjektKennungSendenOld),
    SUITE_EXPORT(exports::kSendeProzessMaskeS, &SendeProzessMaske),
    SUITE_EXPORT(exports::kRMDefSendenSOlder, &RMDefSenden24),
    SUITE_EXPORT(exports::kRMDefSendenS, &RMDefSenden28),
    SUITE_EXPORT(exports::kGleichlaufEinstellungenSendenS, &GleichlaufSenden),
    SUITE_EXPORT(exports::kMonitorKommandoAusfuehrenS, &MonitorKommando),
    SUITE_EXPORT("probe_log", &ProbeLog),
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const platform::dynlib::ExportEntry* suite_export_table(
    std::size_t* count) {
  *count = std::size(kExports);
  // The table has static storage, so the pointer stays valid while the library is loaded.
  return kExports;
}
