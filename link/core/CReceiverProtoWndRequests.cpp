// Request wrappers: each looks its export up by decorated name in the loaded
// library (at every call: the library may change with every connection),
// builds the request in two phases, lets the user accept a warning, fills
// the host's fields and queues it.

#include "link/core/BuilderTypes.h"
#include "link/core/CReceiverProtoWnd.h"
#include "link/core/LinkConstants.h"

namespace ctrllink {

using iflib::ProtoRequest;

template <class Fn, class Call>
int CReceiverProtoWnd::Build(const char* exportName, Call&& call, OwnedRequest& out) {
  if (!library_.isOpen()) return LinkResult::kNoLibrary;
  const Fn fn = library_.function<Fn>(exportName);
  if (!fn) return LinkResult::kNoExport;
  out = OwnedRequest{};
  const int size = call(fn, &out.rq, 0);
  if (size > 0) {
    out.buffer.assign(static_cast<std::size_t>(size), 0);
    out.rq.buffer = out.buffer.data();
  }
  const int code = call(fn, &out.rq, 1);
  if (code == 0) return 0;
  const int answer = AskWarning(code);
  if (answer != 0) out = OwnedRequest{};  // frees the buffer; nothing is queued
  return answer;
}

int CReceiverProtoWnd::QueueBuilt(OwnedRequest request, Hwnd target, std::uint32_t message, void* result,
                                  std::uint32_t resultSize, int kind, std::uint8_t station) {
  request.rq.targetWindow = static_cast<std::uintptr_t>(target);
  request.rq.completionMessage = message;
  request.rq.result = result;
  request.rq.resultSize = resultSize;
  request.rq.kind = static_cast<std::uint8_t>(kind);
  request.rq.station = station;
  QueueRequest(std::move(request));
  return 0;
}

template <class Fn, class Call>
int CReceiverProtoWnd::Wrap(const char* exportName, Call&& call, Hwnd target, std::uint32_t message,
                            void* result, std::uint32_t resultSize, int kind) {
  OwnedRequest request;
  if (const int code = Build<Fn>(exportName, call, request); code != 0) return code;
  return QueueBuilt(std::move(request), target, message, result, resultSize, kind, CurrentStation());
}

namespace {
const auto plain = [](ProtoBuildPlain fn, ProtoRequest* rq, int build) { return fn(rq, build); };
}  // namespace

int CReceiverProtoWnd::StatusHolen(Hwnd target, std::uint32_t message, void* result, std::uint32_t size,
                                   int kind) {
  if (library_.isOpen() && !library_.find("_StatusHolenS@8")) {
    // Without a status export the status window says so instead of polling.
    if (statusTextSink_) statusTextSink_(LinkText::kNoStatusExport);
    return 0;
  }
  return Wrap<ProtoBuildPlain>("_StatusHolenS@8", plain, target, message, result, size, kind);
}

int CReceiverProtoWnd::ProjektKennungHolen(Hwnd target, std::uint32_t message, void* result,
                                           std::uint32_t size, int kind, std::uint8_t station) {
  OwnedRequest request;
  if (const int code = Build<ProtoBuildPlain>("_ProjektKennungHolenS@8", plain, request); code != 0) return code;
  return QueueBuilt(std::move(request), target, message, result, size, kind, station);
}

int CReceiverProtoWnd::PruefenObSteuerungVorhanden(Hwnd target, std::uint32_t message, std::uint8_t station,
                                                   std::uint32_t* presence) {
  OwnedRequest request;
  if (const int code = Build<ProtoBuildPlain>("_PruefenObSteuerungVorhanden@8", plain, request); code != 0)
    return code;
  return QueueBuilt(std::move(request), target, message, presence, 1, iflib::ProtoKind::kOneShot, station);
}

int CReceiverProtoWnd::SoftwareReset(Hwnd target, std::uint32_t message, int kind) {
  return Wrap<ProtoBuildPlain>("_SoftwareResetS@8", plain, target, message, nullptr, 0, kind);
}

int CReceiverProtoWnd::HoleAktuelleNCZeile(Hwnd target, std::uint32_t message, void* result,
                                           std::uint32_t size, int axis, int kind) {
  const auto call = [axis](ProtoBuildNumber fn, ProtoRequest* rq, int build) { return fn(axis, rq, build); };
  return Wrap<ProtoBuildNumber>("_HoleAktuelleNCZeileS@12", call, target, message, result, size, kind);
}

int CReceiverProtoWnd::HoleStatusAuf(Hwnd target, std::uint32_t message, void* result, int kind) {
  return Wrap<ProtoBuildPlain>("_HoleStatusAufS@8", plain, target, message, result, 0, kind);
}

int CReceiverProtoWnd::AufzeichEnde(Hwnd target, std::uint32_t message, int kind) {
  return Wrap<ProtoBuildPlain>("_AufzeichEndeS@8", plain, target, message, nullptr, 0, kind);
}

int CReceiverProtoWnd::HoleEinstellAuf(Hwnd target, std::uint32_t message, void* result, int kind) {
  return Wrap<ProtoBuildPlain>("_HoleEinstellAufS@8", plain, target, message, result, 0, kind);
}

int CReceiverProtoWnd::HoleDatenAuf(Hwnd target, std::uint32_t message, void* result, int kind) {
  return Wrap<ProtoBuildPlain>("_HoleDatenAufS@8", plain, target, message, result, 0, kind);
}

int CReceiverProtoWnd::KurvenDefHolen(Hwnd target, std::uint32_t message, KurvenDaten* curves,
                                      std::uint32_t count, int kind) {
  return Wrap<ProtoBuildPlain>("_KurvenDefHolenS@8", plain, target, message, curves, count, kind);
}

int CReceiverProtoWnd::KurvenDefPunkteHolen(Hwnd target, std::uint32_t message, KurvenDaten* curves,
                                            std::uint32_t count, int kind) {
  return Wrap<ProtoBuildPlain>("_KurvenDefPunkteHolenS@8", plain, target, message, curves, count, kind);
}

int CReceiverProtoWnd::KurvenSenden(Hwnd target, std::uint32_t message, int mode, KurvenDaten* curves,
                                    int count, int kind) {
  const auto call = [=](BuildCurveSend fn, ProtoRequest* rq, int build) {
    return fn(mode, curves, count, rq, build);
  };
  return Wrap<BuildCurveSend>("_KurvenSendenS@20", call, target, message, nullptr, 0, kind);
}

int CReceiverProtoWnd::BustabelleHolen(Hwnd target, std::uint32_t message, void* result, std::uint32_t size,
                                       int kind) {
  return Wrap<ProtoBuildPlain>("_BustabelleHolenS@8", plain, target, message, result, size, kind);
}

int CReceiverProtoWnd::BustabelleSenden(Hwnd target, std::uint32_t message, const std::uint8_t* table,
                                        int length, int option, int kind) {
  const auto call = [=](BuildTableSend fn, ProtoRequest* rq, int build) {
    return fn(table, length, option, rq, build);
  };
  return Wrap<BuildTableSend>("_BustabelleSendenS@20", call, target, message, nullptr, 0, kind);
}

int CReceiverProtoWnd::GleichlaufEinstellungenHolen(Hwnd target, std::uint32_t message, void* result,
                                                    int kind) {
  return Wrap<ProtoBuildPlain>("_GleichlaufEinstellungenHolenS@8", plain, target, message, result, 204, kind);
}

int CReceiverProtoWnd::SetzenEinAusSchalten(Hwnd target, std::uint32_t message, int on, int kind) {
  const auto call = [on](ProtoBuildNumber fn, ProtoRequest* rq, int build) { return fn(on, rq, build); };
  return Wrap<ProtoBuildNumber>("_SetzenEinAusSchalten@12", call, target, message, nullptr, 0, kind);
}

}  // namespace ctrllink
