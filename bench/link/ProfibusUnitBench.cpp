// The Profibus transport on the stand-in master library with its simulated
// slave (a master that is not class 1, so answers come through the
// library's watch routine):
//  - one unit round trip through the link: a step function hands a data
//    unit and the request for its answer to SendBytes and awaits one unit;
//    timed from the hand-over to the step's call with the answer. Goal:
//    median under 0.5 ms.
//  - the start-up sequence (Open of the transport, master answering at
//    once). Goal: median under 20 ms.
// Every answer's bytes are checked, and every start-up's result.

#include <benchmark/benchmark.h>


#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "iflib/contract/ProtoRequest.h"
#include "bench/support/FixtureMain.h"
#include "link/core/CProfibusWnd.h"
#include "link/core/CReceiverProtoWnd.h"
#include "link/core/HeadlessLinkUi.h"
#include "link/core/LinkConstants.h"
#include "link/core/ProfibusConstants.h"
#include "platform/msg/MessageWindow.h"
#include "platform/testing/Floors.h"
#include "platform/testing/TempFolder.h"

namespace {

using Clock = std::chrono::steady_clock;
// Longer than the 1000 ms timeout of the request itself, so the link can report its own timeout
// before the benchmark gives up waiting.
constexpr int kWaitLimitMs = 5000;
constexpr std::uint32_t kDone = 0x533;
constexpr std::uint8_t kStation = 2;

// Adjacent literals are joined, so the section name 12 Mbit/s is whole although it is split over
// two of them. It must equal the last argument of Set in connection().
const char* const kProfiIni =
    "[STATION]\r\nAdresse=2\r\nKlasse=2\r\nIfakDll=ifakdp.dll\r\n[12 "
    "Mbit/s]\r\nKennBdr=9\r\nTslotInit=1000\r\n"
    "MinTsdr=11\r\nMaxTsdr=800\r\nTqui=9\r\nTset=16\r\nTtr=70000\r\nGap=10\r\nHsa=126\r\nMaxRetryLimit=4\r\n"
    "BpFlag=0\r\nMinSlaveInterval=1\r\nPollTimeout=10\r\nDataControlTime=120\r\n[SlavePara]\r\nS1Flag="
    "0x80\r\n"
    "SlaveTyp=0x0\r\nStationStatus=0x88\r\nWDFact1=0x2\r\nMinTsdr=0xb\r\nIdentNumber=0x4b32\r\nGroupIdent="
    "0x0\r\n"
    "UserPrmData=0x0\r\nCfgData=0xf1\r\nAddTab=0x2,0x0\r\nSlaveUserData=0x0\r\n";

// Globals, because the step is passed as a plain function pointer. They hold the latest round trip
// only and are to be read after its completion.
Clock::time_point g_sent;
Clock::time_point g_answered;
std::vector<std::uint8_t> g_answer;

// Called at least twice for a good round trip: kStart sends and returns 5, which leaves the
// request open, and the next event collects the answer and finishes it.
int roundTripStep(void* host, const iflib::ProtoHostServices* s, int event) {
  if (event == iflib::ProtoEvent::kStart) {
    // Two units in one buffer. The first carries the length in byte 2 and the data 0, 1, 2 and so
    // on from byte 3; the second has only its first two bytes set and asks for the answer.
    std::vector<std::uint8_t> units(2 * ctrllink::kProfibusUnitBytes, 0);
    units[0] = units[ctrllink::kProfibusUnitBytes] = 0x10;
    units[1] = units[ctrllink::kProfibusUnitBytes + 1] = kStation;
    units[2] = ctrllink::kProfibusUnitDataBytes;
    for (std::uint32_t i = 0; i < ctrllink::kProfibusUnitDataBytes; ++i)
      units[3 + i] = static_cast<std::uint8_t>(i);
    // Armed before sending: the answer may arrive at once, and clearing the receive side
    // afterwards could throw it away.
    s->ExpectReceive(host, 1, kStation, iflib::ProtoReceive::kClearAndArm);
    g_sent = Clock::now();
    if (s->SendBytes(host, units.data(), static_cast<std::uint32_t>(units.size())) != 0) {
      s->SetResult(host, 101, 0);
      return iflib::kProtoFinished;
    }
    return 5;
  }
  // Taken before the copy, so that copying is not timed. Every event except kStart ends up here,
  // and only an overflow gives a failing code. The answer is therefore zeroed first: if nothing
  // was received, its station byte stays 0 instead of 2 and answerIsSound refuses it.
  g_answered = Clock::now();
  g_answer.assign(ctrllink::kProfibusUnitBytes, 0);
  s->CopyReceived(host, g_answer.data(), ctrllink::kProfibusUnitBytes, 1);
  s->SetResult(host, event == iflib::ProtoEvent::kOverflow ? 108 : 0, 0);
  return iflib::kProtoFinished;
}

// Expects the data that roundTripStep sent to come back unchanged: byte 3 holds 0, byte 4 holds 1,
// and so on. Both sides narrow the counter to a byte in the same way.
bool answerIsSound() {
  if (g_answer.size() != ctrllink::kProfibusUnitBytes || g_answer[1] != kStation ||
      g_answer[2] != ctrllink::kProfibusUnitDataBytes)
    return false;
  for (std::uint32_t i = 0; i < ctrllink::kProfibusUnitDataBytes; ++i)
    if (g_answer[3 + i] != static_cast<std::uint8_t>(i)) return false;
  return true;
}

// The order of the members matters: link is given the address of ui, and the handler of target
// writes to codes, so each is declared after what it uses.
struct Bench {
  suite::testing::TempFolder dir{"profibus_bench"};
  ctrllink::HeadlessLinkUi ui;
  ctrllink::CReceiverProtoWnd link{&ui};
  std::vector<std::uint32_t> codes;
  platform::msg::MessageWindow target{
      [this](platform::msg::UINT m, platform::msg::WParam w, platform::msg::LParam) {
        if (m == kDone) codes.push_back(static_cast<std::uint32_t>(w));
        return platform::msg::LResult{0};
      }};

  // Also used by BM_StartUp for its own transports. The path leads into dir, where start() must
  // have written profi.ini first.
  ctrllink::LinkConnection connection() {
    ctrllink::LinkConnection c;
    c.Set(ctrllink::LinkType::kProfibus, dir / "selvar.dll", platform::msg::Hwnd::Null, 0, "", "", "", "", "",
          "", "12 Mbit/s");
    return c;
  }
  bool start() {
    dir.put("profi.ini", kProfiIni);
    return link.Connect(connection()) == 0;
  }
  bool awaitDone() { return bench::support::awaitSuccess(codes, kWaitLimitMs); }
  ~Bench() {
    link.CancelRequestsOfWindow(target.hwnd());
    link.Disconnect();
  }
};

Bench* g_bench = nullptr;

void BM_UnitRoundTrip(benchmark::State& state) {
  std::vector<double> times;
  for (auto _ : state) {
    g_bench->codes.clear();
    // Built anew in each pass, because QueueRequest takes it over by move.
    ctrllink::OwnedRequest r;
    r.buffer = {0};
    r.rq.step = &roundTripStep;
    r.rq.kind = iflib::ProtoKind::kOneShot;
    r.rq.timeoutMs = 1000;
    r.rq.targetWindow = static_cast<std::uintptr_t>(g_bench->target.hwnd());
    r.rq.completionMessage = kDone;
    g_bench->link.QueueRequest(std::move(r));
    // The completion is awaited before the globals are read: the step fills them before it
    // finishes the request, so by then they belong to this pass.
    if (!g_bench->awaitDone()) return state.SkipWithError("the round trip failed");
    if (!answerIsSound()) return state.SkipWithError("the answer came back wrong");
    times.push_back(std::chrono::duration<double, std::milli>(g_answered - g_sent).count());
  }
  state.counters["median_round_trip_ms"] = suite::testing::median(times);
}

void BM_StartUp(benchmark::State& state) {
  std::vector<double> times;
  ctrllink::HeadlessLinkUi ui;
  // Open needs a window to report to; this one accepts every message and does nothing with it.
  platform::msg::MessageWindow sink{[](platform::msg::UINT, platform::msg::WParam, platform::msg::LParam) {
    return platform::msg::LResult{0};
  }};
  for (auto _ : state) {
    ctrllink::CProfibusWnd transport(ui);
    transport.ApplyConnection(g_bench->connection());
    // Only Open lies between the two clock readings. Construction, ApplyConnection and Close are
    // left out of the counter, though the library's own time per iteration includes them. Close
    // lets the next pass start from a closed transport.
    const auto begin = Clock::now();
    if (transport.Open(sink.hwnd(), platform::msg::Hwnd::Null) != 0)
      return state.SkipWithError("no start-up");
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    transport.Close();
  }
  state.counters["median_start_up_ms"] = suite::testing::median(times);
}

// The unit applies to the library's time columns only; the counter stays in milliseconds, as its
// name says.
BENCHMARK(BM_UnitRoundTrip)->Iterations(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartUp)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::support::runAgainstFixture(argc, argv, g_bench); }
