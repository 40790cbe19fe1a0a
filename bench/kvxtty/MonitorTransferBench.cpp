// Transfers against the simulator's monitor on a pseudo-terminal: a 256 KB
// binary image in checksummed blocks and a 64 KB S-record send into RAM.
// Goal: the elapsed time of each stays under 5 % of the time the same bytes
// need on the wire at 115200 baud (10 bits per character); the counter
// "wire_percent" reports it.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "bench/kvxtty/BenchRecords.h"
#include "kvxtty/core/CKvxTty.h"
#include "kvxtty/core/Checksum.h"
#include "kvxtty/core/CKvxTtyKom.h"
#include "kvxtty/core/KvxTtyConstants.h"
#include "tools/kvxsim/SimOnPty.h"
#include "platform/msg/MessageWindow.h"
#include "platform/profile/Profile.h"
#include "platform/testing/TempFolder.h"

namespace {

using platform::msg::LParam;
using platform::msg::UINT;
using platform::msg::WParam;

constexpr UINT kDone = 0x4CC;
constexpr double kWireSecondsPerByte = 10.0 / 115200.0;

struct Bench {
  tools::kvxsim::SimOnPty sim;
  suite::testing::TempFolder dir{"kvxtty-bench"};
  kvxtty::CKvxTty tty;
  kvxtty::CKvxTtyKom kom{tty};
  int done = 0;
  long code = 0;
  platform::msg::MessageWindow view{[this](UINT m, WParam w, LParam) {
    if (m == kDone) {
      ++done;
      code = static_cast<long>(static_cast<LParam>(w));
    }
    return platform::msg::LResult{0};
  }};

  Bench() {
    const std::string ini = dir / "TARVOS.ini";
    platform::profile::writeString(ini, "Ports", "COM1", sim.device());
    tty.SetMainIni(ini);
    tty.Open(view.hwnd(), platform::msg::Hwnd::Null, "COM1");
  }
  // Handles messages until the next completion (the engine's own time-out
  // ends every transfer); its code.
  long wait() {
    const int before = done;
    while (done == before) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return code;
  }
};

Bench& bench() {
  static int argc = 1;
  static char name[] = "kvxtty_bench";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  static Bench b;
  return b;
}

// The first start waits for the line to be quiet, as the monitor start does.
bool monitorReady(Bench& b) {
  if (b.kom.GetMonitorVersion() > 0) return true;
  return b.kom.StartMonitor(b.view.hwnd(), kDone) == 0 && b.wait() == 0;
}

void BM_MonitorTransfer(benchmark::State& state, bool binary) {
  Bench& b = bench();
  if (!monitorReady(b)) {
    state.SkipWithError("monitor start failed");
    return;
  }
  const std::string data = kvxtty::bench::firmwareBytes(binary ? 0x40000 : 0x10000, 3);
  const std::string file =
      binary ? b.dir.put("image.bin", data) : b.dir.put("ram.abs", kvxtty::bench::s2Records(0x200000, data));
  const double wireBytes =
      binary ? data.size() + 6 * kvxtty::kBlockHeaderBytes : static_cast<double>(data.size()) * 77 / 32;
  double seconds = 0;
  for (auto _ : state) {
    b.sim.with([](tools::kvxsim::SimController& s) {
      s.monitor().ram().erase(0, 0xFFFFFF);
      return 0;
    });
    QElapsedTimer t;
    t.start();
    const int started = binary ? b.kom.SendBinaryFile(file, "lb 200000", b.view.hwnd(), kDone)
                               : b.kom.SendSRecordFile(file, "lo", b.view.hwnd(), kDone);
    if (started != 0 || b.wait() != 0) {
      state.SkipWithError("transfer failed");
      return;
    }
    seconds += t.nsecsElapsed() / 1e9;
    const std::string got = b.sim.with(
        [&](tools::kvxsim::SimController& s) { return s.monitor().ram().read(0x200000, data.size()); });
    if (got != data) {
      state.SkipWithError("simulator image differs from the file");
      return;
    }
  }
  const double perRun = seconds / static_cast<double>(state.iterations());
  state.counters["wire_percent"] = 100.0 * perRun / (wireBytes * kWireSecondsPerByte);
}
BENCHMARK_CAPTURE(BM_MonitorTransfer, binary_256k, true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_MonitorTransfer, srecords_64k, false)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
