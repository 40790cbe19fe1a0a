// Drives one request of the serial interface library through the scripted
// host. The first byte picks the request; the rest is what the controller
// sends, as chunks answering the library's sends in turn. A chunk is
//   flags, length (0xFF: two more bytes, little-endian), bytes
// where flag bit 0 puts an ACK in front and bit 1 frames the bytes as a
// reply text from the request's station (so that replies pass the block
// check and reach the parsers). The request must finish, with a timeout
// at the latest, and stay inside every buffer it was given.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "iflib/selvar/BusRequests.h"
#include "iflib/selvar/CurveRequests.h"
#include "iflib/selvar/InitRequests.h"
#include "iflib/selvar/NcTransfer.h"
#include "iflib/selvar/ParameterRequests.h"
#include "iflib/selvar/RecordingRequests.h"
#include "iflib/selvar/RmRequests.h"
#include "iflib/selvar/StatusRequests.h"
#include "iflib/tests/support/BuiltRequest.h"
#include "iflib/tests/support/SampleDefinitions.h"
#include "iflib/tests/support/ScriptedHost.h"
#include "records/AufzeichnungsVorgabe.h"
#include "records/KurvenDaten.h"
#include "records/ParamDefEintrag.h"
#include "tools/fuzz/FuzzTempDir.h"
#include "tools/kvxsim/SimFraming.h"

namespace {

using namespace iflib;
using namespace iflib::selvar;
using iflib::testing::BuiltRequest;
using iflib::testing::ScriptedHost;
using Build = std::function<int(ProtoRequest*, int)>;

constexpr std::uint8_t kStation = 1;
constexpr int kMaxEvents = 4000;

std::deque<std::string> chunksOf(const std::uint8_t* data, std::size_t size) {
  std::deque<std::string> chunks;
  std::size_t i = 0;
  while (i + 2 <= size) {
    const std::uint8_t flags = data[i];
    std::size_t length = data[i + 1];
    i += 2;
    if (length == 0xFF && i + 2 <= size) {
      length = data[i] | (data[i + 1] << 8);
      i += 2;
    }
    length = std::min(length, size - i);
    std::string bytes(reinterpret_cast<const char*>(data + i), length);
    i += length;
    if (flags & 2) bytes = tools::kvxsim::frameReply(kStation, bytes);
    if (flags & 1) bytes.insert(bytes.begin(), '\x06');
    chunks.push_back(std::move(bytes));
  }
  return chunks;
}

std::unique_ptr<ParamDefEintrag> record(int number, bool text) {
  auto r = ::testing::sampleRDefinition(number, "1");
  if (text) {
    std::strcpy(r->type, "ST");
    r->format = 10;
    r->stringValue.Allocate(10);
    r->stringValue.SetText("abc");
  }
  return r;
}

// Every buffer and record a request may fill, at the sizes the host passes.
struct Results {
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(1000, 0xEE);
  std::uint32_t words[8] = {};
  KurvenDaten curves[3];
  AufzeichnungsErgebnis recording;
  AufzeichnungsStatus status = 0;
  GleichlaufDaten sync{};
  AufzeichnungsKanalDef a, b, c;
  KanalDefListe params{&a, &b, &c};
  std::unique_ptr<ParamDefEintrag> fl = record(1, false), st = record(2, true), fl2 = record(3, false);
  RecordList rm{fl.get(), st.get(), fl2.get()};
  std::filesystem::path dir;

  Results() {
    a.identifier = 0x10012;
    a.number = 0x1000;
    b.identifier = 40;
    b.number = 1;
    b.bitMask = 1;
    c.identifier = 40;
    c.number = 33;
    recording.channelCount = 4;
    recording.valuesPerChannel = 50;
    recording.channels.assign(4, {});
    for (auto& ch : recording.channels) ch.values.assign(50, 0.0);
    dir = fuzz::scratch().path();  // removed when the process ends
  }
  std::string file(const char* name) const { return (dir / name).string(); }
};

struct Case {
  Build build;
  void* result;
  std::uint32_t resultSize;
};

std::vector<Case> cases(Results& r) {
  static const std::uint8_t table[64] = {1, 2, 3};
  return {
      {StatusHolenS, r.bytes.data(), 41},
      {ProjektKennungHolenS, r.bytes.data(), 64},
      {[](ProtoRequest* q, int b) { return SetzeBaudrateS("19200", '0', q, b); }, nullptr, 0},
      {SoftwareResetS, nullptr, 0},
      {[](ProtoRequest* q, int b) { return MonitorKommandoAusfuehrenS("v", q, b); }, r.bytes.data(), 32},
      {[](ProtoRequest* q, int b) { return HoleAktuelleNCZeileS(1, q, b); }, r.words, 4},
      {PruefenObSteuerungVorhanden, r.bytes.data(), 1},
      {[&r](ProtoRequest* q, int b) { return ParameterLesenS(r.params, q, b, 1); }, &r.params, 3},
      {[&r](ProtoRequest* q, int b) { return EAMerkerLesenS(r.params, q, b, 0); }, r.words, 3},
      {[&r](ProtoRequest* q, int b) { return ParameterSchreibenS(r.a, 2.5, q, b); }, nullptr, 0},
      {KurvenDefHolenS, r.curves, 3},
      {KurvenDefPunkteHolenS, r.curves, 3},
      {KurvenDefHolenOld, r.curves, 3},
      {KurvenDefPunkteHolenOld, r.curves, 3},
      {HoleStatusAufS, &r.status, 4},
      {HoleEinstellAufS, &r.recording, 1},
      {HoleDatenAufS, &r.recording, 1},
      {HoleDatenAufOld, &r.recording, 1},
      {AufzeichEndeS, nullptr, 0},
      {[&r](ProtoRequest* q, int b) { return RMWerteHolenS("R", r.rm, "PROG1", 1, q, b); }, &r.rm, 3},
      {[&r](ProtoRequest* q, int b) { return RMWerteHolenS("M", r.rm, "", 2, q, b); }, &r.rm, 3},
      {[&r](ProtoRequest* q, int b) { return RMWerteHolenOld("R", r.rm, "PROG1", 1, q, b); }, &r.rm, 3},
      {[&r](ProtoRequest* q, int b) { return RMDefHolenS("R", 1, r.file("P.fhr"), q, b); }, r.words, 1},
      {BustabelleHolenS, r.bytes.data(), 1000},
      {GleichlaufEinstellungenHolenS, &r.sync, sizeof r.sync},
      {[&r](ProtoRequest* q, int b) { return HoleNCProgrammZipS(r.file("p.cod"), "", 1, q, b); }, r.words, 2},
      {[&r](ProtoRequest* q, int b) { return HoleNCProgrammZipS(r.file("p.cod"), r.file("p.zip"), 2, q, b); },
       r.words, 2},
      {[](ProtoRequest* q, int b) { return StartEndeInitS(1, 2, q, b); }, nullptr, 0},
      {[](ProtoRequest* q, int b) { return ProjektKennungSendenS("P", "T", "N", q, b); }, nullptr, 0},
      {[](ProtoRequest* q, int b) { return SetzenEinAusSchalten(1, q, b); }, nullptr, 0},
      {[](ProtoRequest* q, int b) { return BustabelleSendenS(table, sizeof table, 1, q, b); }, nullptr, 0},
      {[&r](ProtoRequest* q, int b) { return RMDefSendenS("R", r.rm, "PROG1", 1, 0, q, b); }, nullptr, 0},
      {[&r](ProtoRequest* q, int b) {
         return ParaListeSchreibenS(r.params, {1.0, 2.0, 3.0}, q, b);
       },
       nullptr, 0},
  };
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Results results;
  const std::vector<Case> all = cases(results);
  const Case& c = all[data[0] % all.size()];
  BuiltRequest built = BuiltRequest::make(c.build, kStation);
  if (built.size <= 0 || (built.buildCode != 0 && built.buildCode < 0x8000)) return 0;
  built.request.result = c.result;
  built.request.resultSize = c.resultSize;

  auto chunks = std::make_shared<std::deque<std::string>>(chunksOf(data + 1, size - 1));
  ScriptedHost host(built.request, [chunks](std::string_view) -> std::vector<std::string> {
    if (chunks->empty()) return {};
    std::string next = std::move(chunks->front());
    chunks->pop_front();
    return {std::move(next)};
  });
  // A request that neither finishes nor keeps a timer running would hang
  // the link for good.
  if (!host.run(kMaxEvents)) std::abort();
  return 0;
}
