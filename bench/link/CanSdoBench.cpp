// SDO exchanges through the link, the CAN transport and Qt's virtual bus
// against the simulator program's CANopen node:
//  - 1,000 expedited parameter reads (one value request of 1,000 entries);
//    each read timed from its upload request handed to the bus to the next
//    one, i.e. request, answer, check and the next request. Goal: median
//    under 1 ms.
//  - the whole identification (four objects, one of them segmented), from
//    its first frame to the completion message. Goal: under 10 ms.
// Every read's value is checked, and the identification's text.

#include <benchmark/benchmark.h>

#include <QProcess>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/FixtureMain.h"
#include "link/core/CKvxCan.h"
#include "link/core/CReceiverProtoWnd.h"
#include "link/core/LinkConstants.h"
#include "platform/msg/MessageWindow.h"
#include "platform/testing/FreePort.h"
#include "platform/testing/Floors.h"
#include "platform/testing/TempFolder.h"
#include "records/ParamDefEintrag.h"

namespace {

using Clock = std::chrono::steady_clock;
// Limit for a whole request as awaitDone waits for it, so in the read benchmark it covers all
// 1,000 reads together and not each one.
constexpr int kWaitLimitMs = 30000;
constexpr std::uint32_t kDone = 0x532;
constexpr std::uint8_t kNode = 3;
constexpr int kReads = 1000;

// The CAN transport, noting when each frame is handed to the bus.
class TimedCan : public ctrllink::CKvxCan {
 public:
  // The time is taken before the frame is passed on, so the cost of the base class's Write counts
  // towards the exchange that the frame opens.
  int Write(const std::uint8_t* data, std::uint32_t length) override {
    written.push_back(Clock::now());
    return CKvxCan::Write(data, length);
  }
  std::vector<Clock::time_point> written;
};

// The handler of target captures this and writes codes and doneAt. Both are declared before
// target, so they exist before it and outlive it, and a Bench must stay at one address.
struct Bench {
  QProcess sim;
  suite::testing::TempFolder dir{"can_sdo_bench"};
  ctrllink::CReceiverProtoWnd link;
  // Borrowed: the factory in start() sets it and the link receives the owning pointer. It is null
  // until the factory has run, and it may be used only while the link keeps that transport.
  TimedCan* can = nullptr;
  std::vector<std::uint32_t> codes;
  Clock::time_point doneAt;
  platform::msg::MessageWindow target{
      [this](platform::msg::UINT m, platform::msg::WParam w, platform::msg::LParam) {
        if (m == kDone) {
          codes.push_back(static_cast<std::uint32_t>(w));
          doneAt = Clock::now();
        }
        return platform::msg::LResult{0};
      }};

  // The simulator has to be up before the link connects, so the first line it prints is awaited as
  // the sign and then read away unexamined. False means that the program did not start, stayed
  // silent for 5 s or that Connect failed.
  bool start() {
    const std::string bus = "tcp://127.0.0.1:" + std::to_string(suite::testing::FreeLoopbackPort()) + "/can0";
    sim.start(QString(SUITE_PROG_DIR) + "/kvxsim",
              {"--can", QString::fromStdString("virtualcan:" + bus), "--node", QString::number(kNode)});
    if (!sim.waitForStarted(3000) || !sim.waitForReadyRead(5000)) return false;
    sim.readLine();
    // Two values here must agree with others: Interface carries the bus address given to the
    // simulator, and the section name 500K is the last argument of Set below.
    dir.put("can.ini",
            "[STATION]\r\nPortNr=378\r\nInterrupt=7\r\nHwTyp=HW-DONGLE-SJA\r\nPlugin=virtualcan\r\n"
            "Interface=" +
                bus + "\r\n[500K]\r\nBtr0Btr1=1C\r\n");
    // Must be installed before Connect, which needs the transport. The raw pointer is noted before
    // ownership leaves with the return value.
    link.SetTransportFactory([this](const ctrllink::LinkConnection& c) {
      auto t = std::make_unique<TimedCan>();
      t->ApplyConnection(c);
      can = t.get();
      return t;
    });
    link.SetStationProvider([] { return kNode; });
    ctrllink::LinkConnection c;
    c.Set(ctrllink::LinkType::kCanUsb, dir / "vintor.dll", platform::msg::Hwnd::Null, 0, "", "", "", "", "",
          "", "500K");
    return link.Connect(c) == 0;
  }
  bool awaitDone() { return bench::support::awaitSuccess(codes, kWaitLimitMs); }
  // Requests are cancelled while target still exists, and the link leaves the bus before the
  // simulator goes. Closing the write channel ends the simulator's input; if it has not finished
  // within 3 s it is killed.
  ~Bench() {
    link.CancelRequestsOfWindow(target.hwnd());
    link.Disconnect();
    sim.closeWriteChannel();
    if (!sim.waitForFinished(3000)) sim.kill();
  }
};

Bench* g_bench = nullptr;

void BM_ExpeditedReads(benchmark::State& state) {
  // entries owns the records and list only points at them, so entries must live until the last
  // request over list has ended.
  std::vector<std::unique_ptr<ParamDefEintrag>> entries;
  iflib::ProtoRecordList list;
  for (int i = 0; i < kReads; ++i) {
    entries.push_back(NewParamDefEintrag());
    std::strcpy(entries.back()->controllerText, "2002 00 10");
    entries.back()->number = '2';
    std::strcpy(entries.back()->minText, "-1");
    entries.back()->decimals = '1';
    list.push_back(entries.back().get());
  }
  std::vector<double> perRead;
  for (auto _ : state) {
    g_bench->codes.clear();
    g_bench->can->written.clear();
    // The text of the pass before would also be "15.0"; emptied, a value that was not fetched
    // again fails the comparison below.
    for (ParamDefEintrag* r : list) r->value[0] = '\0';
    g_bench->link.RMWerteHolen(g_bench->target.hwnd(), kDone, "M", list, "", 0, 0);
    if (!g_bench->awaitDone()) return state.SkipWithError("the value request failed");
    for (ParamDefEintrag* r : list)
      if (std::strcmp(r->value, "15.0") != 0) return state.SkipWithError("a value came back wrong");
    const auto& w = g_bench->can->written;
    // Each gap between two frames is one sample, and the last frame is closed by the completion.
    // Frames at 0, 0.4 and 0.9 ms with completion at 1.2 ms give 0.4, 0.5 and 0.3 ms. At least one
    // frame must have been noted, or back() is undefined.
    for (std::size_t i = 1; i < w.size(); ++i)
      perRead.push_back(std::chrono::duration<double, std::milli>(w[i] - w[i - 1]).count());
    perRead.push_back(std::chrono::duration<double, std::milli>(g_bench->doneAt - w.back()).count());
  }
  state.counters["median_read_ms"] = suite::testing::median(perRead);
}

void BM_Identification(benchmark::State& state) {
  std::vector<double> whole;
  for (auto _ : state) {
    // Zeroed in each pass, so that the text of an earlier identification cannot satisfy the search
    // below.
    char ident[200] = {};
    g_bench->codes.clear();
    g_bench->can->written.clear();
    g_bench->link.ProjektKennungHolen(g_bench->target.hwnd(), kDone, ident, sizeof ident, 0, kNode);
    if (!g_bench->awaitDone()) return state.SkipWithError("the identification failed");
    if (std::string(ident).find("@i5_22-CO-01@a3@I19250") == std::string::npos)
      return state.SkipWithError("the identification came back wrong");
    whole.push_back(
        std::chrono::duration<double, std::milli>(g_bench->doneAt - g_bench->can->written.front()).count());
  }
  state.counters["median_identification_ms"] = suite::testing::median(whole);
}

BENCHMARK(BM_ExpeditedReads)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Identification)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::support::runAgainstFixture(argc, argv, g_bench); }
