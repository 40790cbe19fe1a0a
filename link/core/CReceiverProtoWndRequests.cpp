// Request wrappers: each looks its export up by decorated name in the loaded
// library (at every call: the library may change with every connection),
// builds the request in two phases, lets the user accept a warning, fills
// the host's fields and queues it.

#include "iflib/contract/ExportNames.h"
#include "link/core/CBusTableFallback.h"
#include "link/core/CReceiverProtoWnd.h"
#include "link/core/LinkConstants.h"
#include "records/GleichlaufDaten.h"

namespace exports = iflib::exports;

namespace ctrllink {

using iflib::ProtoRequest;
namespace ProtoKind = iflib::ProtoKind;

// Runs the library's two-phase protocol for one export. The call with build 0 returns how many
// bytes the request needs, and the call with build 1 fills them and returns a code. The result is
// 0 when out can be queued, otherwise a LinkResult value or the library's own code. The two early
// returns leave out as it was passed in, while a refused build empties it. A built request still
// lacks window, message, result, kind and station, so FillHostFields has to run before it is
// queued.
template <class Fn, class Call>
int CReceiverProtoWnd::Build(const char* exportName, Call&& call, OwnedRequest& out) {
  if (!library_.isOpen()) return LinkResult::kNoLibrary;
  const Fn fn = library_.function<Fn>(exportName);
  if (!fn) return LinkResult::kNoExport;
  // Clears anything left from an earlier use, so that the sizing call starts from an empty
  // request.
  out = OwnedRequest{};
  const int size = call(fn, &out.rq, 0);
  // A size of 40 gives 40 zeroed bytes with rq.buffer pointing at them. A size of zero or less
  // allocates nothing, yet the build call below is still made. Because rq.buffer is a raw pointer
  // into out.buffer, resizing the buffer after this point would leave it dangling.
  if (size > 0) {
    out.buffer.assign(static_cast<std::size_t>(size), 0);
    out.rq.buffer = out.buffer.data();
  }
  const int code = call(fn, &out.rq, 1);
  if (code == 0) return 0;
  // An accepted warning comes back as 0, and the request that this same build call produced is
  // then kept as it stands; it is not built a second time.
  const int answer = AskWarning(code);
  if (answer != 0) out = OwnedRequest{};  // frees the buffer; nothing is queued
  return answer;
}

// Sets the part of the request that the host owns. It runs after the build, so these values
// replace whatever the library may have left in the same fields.
void CReceiverProtoWnd::FillHostFields(OwnedRequest& request, Hwnd target, std::uint32_t message,
                                       void* result, std::uint32_t resultSize, int kind,
                                       std::uint8_t station) {
  request.rq.targetWindow = static_cast<std::uintptr_t>(target);
  request.rq.completionMessage = message;
  // Only the address is kept. The caller's result storage therefore has to stay alive until the
  // queued request has finished, well after the wrapper has returned.
  request.rq.result = result;
  request.rq.resultSize = resultSize;
  // The kind is narrowed to one byte, so values must lie within 0 to 255 to arrive unchanged.
  request.rq.kind = static_cast<std::uint8_t>(kind);
  request.rq.station = station;
}

// Takes over a request that Build has already accepted, which is why it has no failure path. The 0
// that the wrappers pass on means "queued", not "carried out"; completion is reported through the
// message posted for target.
int CReceiverProtoWnd::QueueBuilt(OwnedRequest request, Hwnd target, std::uint32_t message, void* result,
                                  std::uint32_t resultSize, int kind, std::uint8_t station) {
  FillHostFields(request, target, message, result, resultSize, kind, station);
  QueueRequest(std::move(request));
  return 0;
}

// Queues two built requests as one unit, first before second. Both carry the same window and
// message, and their kinds decide which of them reports, so the caller does not get a separate
// success message for the first half.
int CReceiverProtoWnd::QueueBuiltGroup(OwnedRequest first, void* firstResult, std::uint32_t firstSize,
                                       OwnedRequest second, void* secondResult, std::uint32_t secondSize,
                                       Hwnd target, std::uint32_t message) {
  // Read once, so that both halves are addressed to the same station.
  const std::uint8_t station = CurrentStation();
  // Kind 3 reports only its error; kind 4 reports the group's end.
  FillHostFields(first, target, message, firstResult, firstSize, ProtoKind::kNotifyOnErrorOnly, station);
  FillHostFields(second, target, message, secondResult, secondSize, ProtoKind::kOneShotAlt, station);
  // Filled by moving rather than from an initialiser list, whose elements could only be copied,
  // buffers included.
  std::vector<OwnedRequest> group;
  group.push_back(std::move(first));
  group.push_back(std::move(second));
  QueueRequestGroup(std::move(group));
  return 0;
}

// The usual path for a single request: build, then fill and queue for the current station. A
// non-zero code from Build is returned unchanged and nothing is queued. Wrappers that take the
// station from their caller use Build and QueueBuilt directly instead.
template <class Fn, class Call>
int CReceiverProtoWnd::Wrap(const char* exportName, Call&& call, Hwnd target, std::uint32_t message,
                            void* result, std::uint32_t resultSize, int kind) {
  OwnedRequest request;
  if (const int code = Build<Fn>(exportName, call, request); code != 0) return code;
  return QueueBuilt(std::move(request), target, message, result, resultSize, kind, CurrentStation());
}

namespace {
// Build calls its callable as (fn, request, phase). This adapter serves exports that take nothing
// else; exports with further arguments get a lambda that binds them and puts them in the order the
// export expects.
const auto plain = [](iflib::ProtoBuildPlain fn, ProtoRequest* rq, int build) { return fn(rq, build); };
}  // namespace

// A missing status export is not treated as an error: the text goes to the sink if one is set, and
// 0 is returned although no request was queued, so no completion message follows from this call.
// With no library open the first test is false and Wrap reports kNoLibrary as usual.
int CReceiverProtoWnd::StatusHolen(Hwnd target, std::uint32_t message, void* result, std::uint32_t size,
                                   int kind) {
  if (library_.isOpen() && !library_.find(exports::kStatusHolenS)) {
    // Without a status export the status window says so instead of polling.
    if (statusTextSink_) statusTextSink_(LinkText::kNoStatusExport);
    return 0;
  }
  return Wrap<iflib::ProtoBuildPlain>(exports::kStatusHolenS, plain, target, message, result, size, kind);
}

// Does not go through Wrap, because Wrap would address the current station and this request is
// meant for the station the caller names.
int CReceiverProtoWnd::ProjektKennungHolen(Hwnd target, std::uint32_t message, void* result,
                                           std::uint32_t size, int kind, std::uint8_t station) {
  OwnedRequest request;
  if (const int code = Build<iflib::ProtoBuildPlain>(exports::kProjektKennungHolenS, plain, request);
      code != 0)
    return code;
  return QueueBuilt(std::move(request), target, message, result, size, kind, station);
}

// Asks the given station, which need not be the current one, so the station is passed on
// explicitly. The presence word must outlive the call, since the answer is written to it when the
// queued request runs.
int CReceiverProtoWnd::PruefenObSteuerungVorhanden(Hwnd target, std::uint32_t message, std::uint8_t station,
                                                   std::uint32_t* presence) {
  OwnedRequest request;
  if (const int code = Build<iflib::ProtoBuildPlain>(exports::kPruefenObSteuerungVorhanden, plain, request);
      code != 0)
    return code;
  // The whole word: the library writes a 32-bit presence value, and a
  // result size of one byte would leave the caller's upper bytes stale.
  return QueueBuilt(std::move(request), target, message, presence, sizeof *presence,
                    iflib::ProtoKind::kOneShot, station);
}

// Nothing is read back, hence the null result with size 0; the caller learns of the outcome only
// through the message, as far as kind asks for one.
int CReceiverProtoWnd::SoftwareReset(Hwnd target, std::uint32_t message, int kind) {
  return Wrap<iflib::ProtoBuildPlain>(exports::kSoftwareResetS, plain, target, message, nullptr, 0, kind);
}

int CReceiverProtoWnd::HoleAktuelleNCZeile(Hwnd target, std::uint32_t message, void* result,
                                           std::uint32_t size, int axis, int kind) {
  // The axis comes first in this export's argument list, ahead of the request and the phase. It is
  // bound here, so both phases see the same axis.
  const auto call = [axis](iflib::ProtoBuildNumber fn, ProtoRequest* rq, int build) {
    return fn(axis, rq, build);
  };
  return Wrap<iflib::ProtoBuildNumber>(exports::kHoleAktuelleNCZeileS, call, target, message, result, size,
                                       kind);
}

// The size is fixed here rather than taken from the caller, so result has to point at four
// writable bytes.
int CReceiverProtoWnd::HoleStatusAuf(Hwnd target, std::uint32_t message, void* result, int kind) {
  // One signed 32-bit status: the library stores it only where it fits.
  return Wrap<iflib::ProtoBuildPlain>(exports::kHoleStatusAufS, plain, target, message, result,
                                      sizeof(std::int32_t), kind);
}

int CReceiverProtoWnd::AufzeichEnde(Hwnd target, std::uint32_t message, int kind) {
  return Wrap<iflib::ProtoBuildPlain>(exports::kAufzeichEndeS, plain, target, message, nullptr, 0, kind);
}

int CReceiverProtoWnd::HoleEinstellAuf(Hwnd target, std::uint32_t message, void* result, int kind) {
  return Wrap<iflib::ProtoBuildPlain>(exports::kHoleEinstellAufS, plain, target, message, result, 0, kind);
}

int CReceiverProtoWnd::HoleDatenAuf(Hwnd target, std::uint32_t message, void* result, int kind) {
  return Wrap<iflib::ProtoBuildPlain>(exports::kHoleDatenAufS, plain, target, message, result, 0, kind);
}

int CReceiverProtoWnd::KurvenDefHolen(Hwnd target, std::uint32_t message, KurvenDaten* curves,
                                      std::uint32_t count, int kind) {
  return Wrap<iflib::ProtoBuildPlain>(exports::kKurvenDefHolenS, plain, target, message, curves, count, kind);
}

int CReceiverProtoWnd::KurvenDefPunkteHolen(Hwnd target, std::uint32_t message, KurvenDaten* curves,
                                            std::uint32_t count, int kind) {
  return Wrap<iflib::ProtoBuildPlain>(exports::kKurvenDefPunkteHolenS, plain, target, message, curves, count,
                                      kind);
}

int CReceiverProtoWnd::KurvenSenden(Hwnd target, std::uint32_t message, int mode, KurvenDaten* curves,
                                    int count, int kind) {
  // Both phases have to describe the same curves, otherwise the size from the first would not fit
  // what the second writes. The capture copies the curves pointer, not the array behind it, so the
  // array must stay unchanged during both calls.
  const auto call = [=](iflib::ProtoBuildCurveSend fn, ProtoRequest* rq, int build) {
    return fn(mode, curves, count, rq, build);
  };
  return Wrap<iflib::ProtoBuildCurveSend>(exports::kKurvenSendenS, call, target, message, nullptr, 0, kind);
}

// Where the open library lacks the fetch export, the request is handed to the bus fallback, which
// receives this window, the transfer direction and the current warning setting. A closed library
// does not take that path; it falls through to Wrap and yields kNoLibrary.
int CReceiverProtoWnd::BustabelleHolen(Hwnd target, std::uint32_t message, void* result, std::uint32_t size,
                                       int kind) {
  if (library_.isOpen() && !library_.find(exports::kBustabelleHolenS))
    return busFallback_->Queue(*this, BusTransfer::Fetch, target, message, result, size, kind, askBeforeWarnings_);
  return Wrap<iflib::ProtoBuildPlain>(exports::kBustabelleHolenS, plain, target, message, result, size, kind);
}

int CReceiverProtoWnd::BustabelleSenden(Hwnd target, std::uint32_t message, const std::uint8_t* table,
                                        int length, int option, int kind) {
  if (library_.isOpen() && !library_.find(exports::kBustabelleSendenS))
    return busFallback_->Queue(*this, BusTransfer::Send, target, message, nullptr, 0, kind, askBeforeWarnings_);
  // Only the address of the table is captured, so its bytes have to remain valid and unchanged
  // through both the sizing and the build call.
  const auto call = [=](iflib::ProtoBuildBusSend fn, ProtoRequest* rq, int build) {
    return fn(table, length, option, rq, build);
  };
  return Wrap<iflib::ProtoBuildBusSend>(exports::kBustabelleSendenS, call, target, message, nullptr, 0, kind);
}

// The caller passes no size. The request announces a whole GleichlaufDaten, so result must have
// room for one.
int CReceiverProtoWnd::GleichlaufEinstellungenHolen(Hwnd target, std::uint32_t message, void* result,
                                                    int kind) {
  return Wrap<iflib::ProtoBuildPlain>(exports::kGleichlaufEinstellungenHolenS, plain, target, message, result,
                                      sizeof(GleichlaufDaten), kind);
}

int CReceiverProtoWnd::SetzenEinAusSchalten(Hwnd target, std::uint32_t message, int on, int kind) {
  // The flag travels as a plain int, exactly as passed in; nothing here reduces it to 0 or 1.
  const auto call = [on](iflib::ProtoBuildFlag fn, ProtoRequest* rq, int build) { return fn(on, rq, build); };
  return Wrap<iflib::ProtoBuildFlag>(exports::kSetzenEinAusSchalten, call, target, message, nullptr, 0, kind);
}

// The list has two roles: it tells the library what to read while the request is built, and its
// address becomes the result target. It must therefore stay alive, and should not be altered,
// until the request has completed.
int CReceiverProtoWnd::ParameterLesen(Hwnd target, std::uint32_t message, iflib::ProtoKanalListe& list,
                                      int withVL, int kind) {
  const auto call = [&list, withVL](iflib::ProtoBuildListRead fn, ProtoRequest* rq, int build) {
    // In this export withVL follows the phase argument, unlike most of the others here, where
    // request and phase come last. Both are ints, so the compiler would not notice if they were
    // swapped.
    return fn(list, rq, build, withVL);
  };
  return Wrap<iflib::ProtoBuildListRead>(exports::kParameterLesenS, call, target, message, &list, 0, kind);
}

int CReceiverProtoWnd::ParameterSchreiben(Hwnd target, std::uint32_t message,
                                          const AufzeichnungsKanalDef& parameter, double value, int kind) {
  // The parameter is captured by reference, which is enough because the lambda runs only inside
  // Build, before this method returns. The value is fixed at this point for both phases.
  const auto call = [&parameter, value](iflib::ProtoBuildParameterWrite fn, ProtoRequest* rq, int build) {
    return fn(parameter, value, rq, build);
  };
  return Wrap<iflib::ProtoBuildParameterWrite>(exports::kParameterSchreibenS, call, target, message, nullptr,
                                               0, kind);
}

// The list and the values go to the library as two separate containers. No length check takes
// place here, so matching them up is left to the caller.
int CReceiverProtoWnd::ParaListeSchreiben(Hwnd target, std::uint32_t message,
                                          const iflib::ProtoKanalListe& list,
                                          const std::vector<double>& values, int kind) {
  const auto call = [&list, &values](iflib::ProtoBuildListWrite fn, ProtoRequest* rq, int build) {
    return fn(list, values, rq, build);
  };
  return Wrap<iflib::ProtoBuildListWrite>(exports::kParaListeSchreibenS, call, target, message, nullptr, 0,
                                          kind);
}

// Uses the same function type as ParameterLesen, but the answer goes into a separate array of
// words, so the list itself can be const.
int CReceiverProtoWnd::EAMerkerLesen(Hwnd target, std::uint32_t message, const iflib::ProtoKanalListe& list,
                                     std::uint32_t* words, std::uint32_t wordCount, int withVL, int kind) {
  const auto call = [&list, withVL](iflib::ProtoBuildListRead fn, ProtoRequest* rq, int build) {
    return fn(list, rq, build, withVL);
  };
  return Wrap<iflib::ProtoBuildListRead>(exports::kEAMerkerLesenS, call, target, message, words, wordCount,
                                         kind);
}

// The flag to change is identified by its channel definition, and setFlag gives the new state. As
// nothing is read back, a caller that wants to see the effect has to issue EAMerkerLesen
// afterwards.
int CReceiverProtoWnd::EAMerkerSchreiben(Hwnd target, std::uint32_t message,
                                         const AufzeichnungsKanalDef& flag, int setFlag, int kind) {
  const auto call = [&flag, setFlag](iflib::ProtoBuildFlagWrite fn, ProtoRequest* rq, int build) {
    return fn(flag, setFlag, rq, build);
  };
  return Wrap<iflib::ProtoBuildFlagWrite>(exports::kEAMerkerSchreibenS, call, target, message, nullptr, 0,
                                          kind);
}

int CReceiverProtoWnd::IniAufzeichnung(Hwnd target, std::uint32_t message, const AufzeichnungsVorgabe& setup,
                                       int kind) {
  // Captured by reference, so that the setup is not copied for the two short calls that need it.
  const auto call = [&setup](iflib::ProtoBuildRecordingSetup fn, ProtoRequest* rq, int build) {
    return fn(setup, rq, build);
  };
  return Wrap<iflib::ProtoBuildRecordingSetup>(exports::kIniAufzeichnungS, call, target, message, nullptr, 0,
                                               kind);
}

// The records are handed to the export and are also registered as the result target, so the
// caller's list has to live until completion. RMWerteSenden uses the same function type; the
// export name alone decides the direction.
int CReceiverProtoWnd::RMWerteHolen(Hwnd target, std::uint32_t message, const char* rmKind,
                                    iflib::ProtoRecordList& records, const std::string& name, int set,
                                    int kind) {
  const auto call = [&](iflib::ProtoBuildRm fn, ProtoRequest* rq, int build) {
    return fn(rmKind, records, name, set, rq, build);
  };
  return Wrap<iflib::ProtoBuildRm>(exports::kRMWerteHolenS, call, target, message, &records, 0, kind);
}

int CReceiverProtoWnd::RMWerteSenden(Hwnd target, std::uint32_t message, const char* rmKind,
                                     const iflib::ProtoRecordList& records, const std::string& name, int set,
                                     int kind) {
  // The same argument order as in RMWerteHolen, but the list is const and no result target is set.
  const auto call = [&](iflib::ProtoBuildRm fn, ProtoRequest* rq, int build) {
    return fn(rmKind, records, name, set, rq, build);
  };
  return Wrap<iflib::ProtoBuildRm>(exports::kRMWerteSendenS, call, target, message, nullptr, 0, kind);
}

// Both requests are built before either is queued; the second only once the
// first built (or its warning was accepted). Any failure leaves nothing
// queued. The exports are checked first so that no warning is asked for a
// group that cannot be queued anyway.
int CReceiverProtoWnd::SendeNCProgramm(Hwnd target, std::uint32_t message, const std::string& program,
                                       const iflib::ProtoRecordList& definitions,
                                       const std::string& definitionName, int definitionMode, int programType,
                                       int archiveFlag, int sourceFlag, const std::string& archive) {
  // Tested here because the export checks below come before any Build call; without it a closed
  // library would be reported as a missing export.
  if (!library_.isOpen()) return LinkResult::kNoLibrary;
  OwnedRequest nc, defs;
  int code = 0;
  // The zip export decides which pair is used, and the pairs are not mixed. A library that has the
  // zip export but lacks kRMDefSendenS gets kNoExport, even if both older exports are present.
  if (library_.find(exports::kSendeNCProgrammZipS)) {
    if (!library_.find(exports::kRMDefSendenS)) return LinkResult::kNoExport;
    code = Build<iflib::ProtoBuildNcSendZip>(
        exports::kSendeNCProgrammZipS,
        [&](iflib::ProtoBuildNcSendZip fn, ProtoRequest* rq, int build) {
          return fn(program, archiveFlag, sourceFlag, archive, programType, rq, build);
        },
        nc);
    // The definitions are built only if the program was. If they then fail, or their warning is
    // declined, nc is simply destroyed on return, so the controller never receives a program
    // without its definitions.
    if (code == 0)
      code = Build<iflib::ProtoBuildRmDefSend>(
          exports::kRMDefSendenS,
          [&](iflib::ProtoBuildRmDefSend fn, ProtoRequest* rq, int build) {
            // programType takes the place that RMDefSenden fills with its axis; definitionMode
            // follows as the extra argument that only this newer export has.
            return fn("R", definitions, definitionName, programType, definitionMode, rq, build);
          },
          defs);
  } else {
    // The older pair has no parameters for archiveFlag, sourceFlag, archive or definitionMode, so
    // those four have no effect on this branch.
    if (!library_.find(exports::kSendeNCProgrammS) || !library_.find(exports::kRMDefSendenSOlder))
      return LinkResult::kNoExport;
    code = Build<iflib::ProtoBuildNcSend>(
        exports::kSendeNCProgrammS,
        [&](iflib::ProtoBuildNcSend fn, ProtoRequest* rq, int build) {
          return fn(program, programType, rq, build);
        },
        nc);
    if (code == 0)
      code = Build<iflib::ProtoBuildRm>(
          exports::kRMDefSendenSOlder,
          [&](iflib::ProtoBuildRm fn, ProtoRequest* rq, int build) {
            return fn("R", definitions, definitionName, programType, rq, build);
          },
          defs);
  }
  if (code != 0) return code;
  // The program goes first and reports only an error; the definitions go second and report the
  // end. The caller can therefore take the success message as covering both.
  return QueueBuiltGroup(std::move(nc), nullptr, 0, std::move(defs), nullptr, 0, target, message);
}

int CReceiverProtoWnd::HoleNCProgrammZip(Hwnd target, std::uint32_t message, const std::string& programPath,
                                         const std::string& archivePath, const std::string& definitionsFile,
                                         std::uint32_t* result, std::uint32_t size,
                                         std::uint32_t* definitionsResult, int programType) {
  // The same scheme as SendeNCProgramm, with both exports checked before any warning can be shown,
  // but with no older pair to fall back on: if either export is missing, the fetch is refused.
  if (!library_.isOpen()) return LinkResult::kNoLibrary;
  if (!library_.find(exports::kHoleNCProgrammZipS) || !library_.find(exports::kRMDefHolenS))
    return LinkResult::kNoExport;
  OwnedRequest nc, defs;
  int code = Build<iflib::ProtoBuildNcFetchZip>(
      exports::kHoleNCProgrammZipS,
      [&](iflib::ProtoBuildNcFetchZip fn, ProtoRequest* rq, int build) {
        return fn(programPath, archivePath, programType, rq, build);
      },
      nc);
  if (code == 0)
    code = Build<iflib::ProtoBuildRmDefFetch>(
        exports::kRMDefHolenS,
        [&](iflib::ProtoBuildRmDefFetch fn, ProtoRequest* rq, int build) {
          return fn("R", programType, definitionsFile, rq, build);
        },
        defs);
  if (code != 0) return code;
  // Each half writes to its own target, result for the program and definitionsResult for the
  // definitions. Both have to stay valid until the group has ended.
  return QueueBuiltGroup(std::move(nc), result, size, std::move(defs), definitionsResult, 1, target, message);
}

// --- the initialisation program's requests ---------------------------------

int CReceiverProtoWnd::SetzeBaudrate(Hwnd target, std::uint32_t message, const std::string& baudRate,
                                     char mode) {
  // The baud rate is passed on as text; it is neither parsed nor checked here, so an unsuitable
  // value can only be rejected by the library or later.
  const auto call = [&baudRate, mode](iflib::ProtoBuildTextChar fn, ProtoRequest* rq, int build) {
    return fn(baudRate, mode, rq, build);
  };
  return Wrap<iflib::ProtoBuildTextChar>(exports::kSetzeBaudrateS, call, target, message, nullptr, 0,
                                         ProtoKind::kOneShot);
}

int CReceiverProtoWnd::StartEndeInit(Hwnd target, std::uint32_t message, int mode, int axisCount) {
  // Both numbers go to the export unchecked. The kind is fixed to one-shot, as it is for most of
  // the initialisation requests, so the caller cannot choose another.
  const auto call = [mode, axisCount](iflib::ProtoBuildInit fn, ProtoRequest* rq, int build) {
    return fn(mode, axisCount, rq, build);
  };
  return Wrap<iflib::ProtoBuildInit>(exports::kStartEndeInitS, call, target, message, nullptr, 0,
                                     ProtoKind::kOneShot);
}

namespace {
// A request whose only argument is a text (a path or a monitor command).
auto textCall(const std::string& text) {
  // The lambda refers to the caller's string rather than holding a copy. That works because each
  // use passes it straight to Wrap within one expression; kept in a variable, it must not outlive
  // the string.
  return [&text](iflib::ProtoBuildText fn, ProtoRequest* rq, int build) { return fn(text, rq, build); };
}
}  // namespace

int CReceiverProtoWnd::SendeStoermDialogm(Hwnd target, std::uint32_t message, const std::string& path) {
  return Wrap<iflib::ProtoBuildText>(exports::kSendeStoermDialogmS, textCall(path), target, message, nullptr,
                                     0, ProtoKind::kOneShot);
}

int CReceiverProtoWnd::SendeProzessMaske(Hwnd target, std::uint32_t message, const std::string& path) {
  return Wrap<iflib::ProtoBuildText>(exports::kSendeProzessMaskeS, textCall(path), target, message, nullptr,
                                     0, ProtoKind::kOneShot);
}

int CReceiverProtoWnd::ProjektKennungSenden(Hwnd target, std::uint32_t message,
                                            const std::string& dateIdentifier,
                                            const std::string& controllerType,
                                            const std::string& folderName) {
  // The older export is taken only where the newer one is missing.
  if (library_.isOpen() && !library_.find(exports::kProjektKennungSendenS))
    return Wrap<iflib::ProtoBuildText>(exports::kProjektKennungSendenSOlder, textCall(dateIdentifier), target,
                                       message, nullptr, 0, ProtoKind::kOneShot);
  // The newer export receives all three texts, whereas the older path above transmits only
  // dateIdentifier. If neither export exists, the older path ends with kNoExport.
  const auto call = [&](iflib::ProtoBuildIdentSend fn, ProtoRequest* rq, int build) {
    return fn(dateIdentifier, controllerType, folderName, rq, build);
  };
  return Wrap<iflib::ProtoBuildIdentSend>(exports::kProjektKennungSendenS, call, target, message, nullptr, 0,
                                          ProtoKind::kOneShot);
}

// Supports two exports for the same job and binds arguments for both up front. The extra argument
// reaches only the newer one; when the older is chosen it is dropped.
int CReceiverProtoWnd::RMDefSenden(Hwnd target, std::uint32_t message, const char* rmKind,
                                   const iflib::ProtoRecordList& table, const std::string& fileName, int axis,
                                   int extra) {
  const auto older = [&](iflib::ProtoBuildRm fn, ProtoRequest* rq, int build) {
    return fn(rmKind, table, fileName, axis, rq, build);
  };
  const auto newer = [&](iflib::ProtoBuildRmDefSend fn, ProtoRequest* rq, int build) {
    return fn(rmKind, table, fileName, axis, extra, rq, build);
  };
  const bool olderFirst = x_definitionsOrder == DefinitionsExport::OlderFirst;
  const char* first = olderFirst ? exports::kRMDefSendenSOlder : exports::kRMDefSendenS;
  // Takes the preferred export if it is there and otherwise the other one. With OlderFirst and a
  // library that has only the newer export, the lookup fails and useOlder becomes false; with both
  // present it stays true. If neither exists, or no library is open, Build reports that for the
  // export chosen here.
  const bool useOlder = library_.isOpen() && library_.find(first) ? olderFirst : !olderFirst;
  if (useOlder)
    return Wrap<iflib::ProtoBuildRm>(exports::kRMDefSendenSOlder, older, target, message, nullptr, 0,
                                     ProtoKind::kOneShot);
  return Wrap<iflib::ProtoBuildRmDefSend>(exports::kRMDefSendenS, newer, target, message, nullptr, 0,
                                          ProtoKind::kOneShot);
}

int CReceiverProtoWnd::GleichlaufEinstellungenSenden(Hwnd target, std::uint32_t message,
                                                     const GleichlaufDaten& group, int kind) {
  // This export wants the station as an argument of its own, in addition to the station field that
  // Wrap fills in for the host.
  const std::uint8_t station = CurrentStation();
  const auto call = [&group, station](iflib::ProtoBuildSyncSend fn, ProtoRequest* rq, int build) {
    return fn(group, station, rq, build);
  };
  return Wrap<iflib::ProtoBuildSyncSend>(exports::kGleichlaufEinstellungenSendenS, call, target, message,
                                         nullptr, 0, kind);
}

// The command is needed only while the request is built, but reply is written later, so the buffer
// must stay valid, with at least size bytes, until completion.
int CReceiverProtoWnd::MonitorKommandoAusfuehren(Hwnd target, std::uint32_t message, const std::string& command,
                                                 char* reply, std::uint32_t size) {
  return Wrap<iflib::ProtoBuildText>(exports::kMonitorKommandoAusfuehrenS, textCall(command), target, message,
                                     reply, size, ProtoKind::kOneShot);
}

}  // namespace ctrllink
