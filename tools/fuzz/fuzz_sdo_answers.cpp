// A CANopen node's answers to vintor's SDO requests. The first byte picks
// the request; the rest answers each frame vintor sends in turn: a count
// byte (0 to 2 frames), then per frame a flag byte and either a whole
// 13-byte frame record (flag bit 0) or 8 data bytes that go out from the
// request's node with the length the flag's upper bits give. The request
// must finish, with a timeout at the latest, and stay inside every buffer it
// was given.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "iflib/tests/support/BuiltRequest.h"
#include "iflib/tests/support/ScriptedHost.h"
#include "iflib/vintor/VintorRequests.h"
#include "records/ParamDefEintrag.h"
#include "tools/fuzz/FuzzInput.h"

namespace {

using iflib::ProtoRecordList;
using iflib::ProtoRequest;
using iflib::testing::BuiltRequest;
using iflib::testing::ScriptedHost;

constexpr std::uint8_t kNode = 5;
constexpr std::size_t kFrameRecord = 13;
constexpr int kMaxEvents = 4000;

std::unique_ptr<ParamDefEintrag> entry(const char* address, char size, const char* minimum, bool text,
                                       unsigned char maximum = 20) {
  auto r = NewParamDefEintrag();
  std::strcpy(r->controllerText, address);
  r->number = size;
  std::strcpy(r->minText, minimum);
  std::strcpy(r->value, "1");
  if (text) {
    std::strcpy(r->type, "ST");
    r->format = maximum;
  }
  return r;
}

// Records of every kind a value request converts.
struct Records {
  std::unique_ptr<ParamDefEintrag> u8 = entry("2001 00 1", '1', "0", false),
                                   scaled = entry("2002 00 10", '2', "-5", false),
                                   wide = entry("2003 00 1000", '3', "-1", false),
                                   text = entry("2004 00 1", '1', "0", true),
                                   longText = entry("2005 01 1", '1', "0", true, 255);
  ProtoRecordList list{u8.get(), scaled.get(), wide.get(), text.get(), longText.get()};
};

std::string frames(fuzz::InputReader& in) {
  std::string out;
  const int count = in.below(3);
  for (int i = 0; i < count && !in.empty(); ++i) {
    const std::uint8_t flag = in.byte();
    std::string record(kFrameRecord, '\0');
    if (flag & 1) {
      for (char& c : record) c = static_cast<char>(in.byte());
    } else {
      const std::uint32_t id = 0x580u + kNode;
      std::memcpy(record.data(), &id, 4);
      record[4] = static_cast<char>((flag >> 1) % 9);
      for (std::size_t k = 5; k < kFrameRecord; ++k) record[k] = static_cast<char>(in.byte());
    }
    out += record;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace iflib::vintor;
  if (size == 0) return 0;
  Records records;
  std::vector<char> identification(200);
  std::uint8_t presence = 0;
  BuiltRequest built;
  switch (data[0] % 6) {
    case 0:
    case 1:
      built = BuiltRequest::make(&ProjektKennungHolenS, kNode);
      built.setResult(identification, data[0] % 6 == 0 ? 200 : 20);
      break;
    case 2:
      built = BuiltRequest::make(
          [&](ProtoRequest* r, int b) { return RMWerteHolenS("M", records.list, "", 0, r, b); }, kNode);
      built.request.result = &records.list;
      break;
    case 3:
      built = BuiltRequest::make(
          [&](ProtoRequest* r, int b) { return RMWerteSendenS("M", records.list, "", 0, r, b); }, kNode);
      break;
    case 4:
      built = BuiltRequest::make(&SoftwareResetS, kNode);
      break;
    default:
      built = BuiltRequest::make(&PruefenObSteuerungVorhanden, kNode);
      built.request.result = &presence;
      built.request.resultSize = 1;
      break;
  }
  if (built.size <= 0 || built.buildCode != 0) return 0;
  auto in = std::make_shared<fuzz::InputReader>(data + 1, size - 1);
  ScriptedHost host(built.request, [in](std::string_view) -> std::vector<std::string> {
    std::string answer = frames(*in);
    if (answer.empty()) return {};
    return {std::move(answer)};
  });
  host.setReceiveUnit(kFrameRecord);
  // A request that neither finishes nor keeps a timer running would hang
  // the link for good.
  if (!host.run(kMaxEvents)) std::abort();
  return 0;
}
