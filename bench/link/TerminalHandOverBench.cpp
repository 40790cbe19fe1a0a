// The port's hand-over to the terminal program for a bus-table fetch with an
// older interface library, against the simulator on a pseudo-terminal: the
// link closes the port, starts the program (a stand-in that answers at once
// with the table's S-records and "0"), takes the answer, decodes the table
// and opens the port again. Each pass checks the result code and the
// decoded table. The floor, measured in the same run between the passes, is
// the stand-in's own start to exit (refusing an empty command line): no
// hand-over can take less than starting that program, and that start alone
// takes 9 to 12 ms on the development machine. Goal: median at most 6 ms
// above the floor (over_floor_ms: closing and opening the port, the answer
// and its decoding). The wait for the result blocks in the event loop, so
// the processor time is the link's, not a polling loop's.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "link/core/CBusTableFallback.h"
#include "link/core/CKvxTty.h"
#include "link/core/CReceiverProtoWnd.h"
#include "link/core/HeadlessLinkUi.h"
#include "platform/msg/ManualClock.h"
#include "platform/msg/MessageWindow.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/Floors.h"
#include "platform/testing/TempFolder.h"
#include "records/BusTabelle.h"
#include "records/CSRecordCodec.h"
#include "tools/kvxsim/SimOnPty.h"

namespace {

constexpr std::uint32_t kDone = 0x7A0;
constexpr int kWaitLimitMs = 5000;
constexpr int kWakeMs = 50;         // the blocking wait looks at its time limit this often
constexpr int kStandInRefusal = 3;  // the stand-in's exit code for a command line not the link's

// Runs the event loop until a completion code has come or the time is up,
// sleeping between events.
bool waitForCode(const std::vector<platform::msg::WParam>& codes) {
  QTimer wake;
  wake.start(kWakeMs);
  QElapsedTimer t;
  t.start();
  while (codes.empty() && t.elapsed() < kWaitLimitMs)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  return !codes.empty();
}

void BM_TerminalHandOver(benchmark::State& state) {
  static int argc = 1;
  static char name[] = "bench_terminal_handover";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);

  suite::testing::TempFolder root("handover-bench");
  ::setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
  std::filesystem::create_directories(root / "run");
  std::filesystem::create_directories(root / "prog");
  std::filesystem::copy_file(std::string(TERMINAL_STANDIN), root / "prog/kvxtty");
  // The table's file as the controller's monitor would hand it out.
  std::vector<std::uint8_t> header(fieldbus::kBusHeaderBytes, 0), data(fieldbus::kBusTextBytes, 0x11);
  header[0] = 0xF4;
  header[1] = 0x02;
  std::filesystem::create_directories(root / "ctrl");
  CSRecordCodec().WriteBusTableFile(root / "ctrl/table.s28", header.data(), data.data());
  suite::testing::writeBytes(root / "ctrl/BustabelleHolen.script", "records table.s28\nresult 0\n");

  tools::kvxsim::SimOnPty sim;
  const std::string ini = root / "TARVOS.ini";
  suite::testing::writeBytes(ini, "[Ports]\r\nCOM1=" + sim.device() + "\r\n");
  platform::msg::ManualClock clock(0);
  ctrllink::HeadlessLinkUi ui;
  std::vector<platform::msg::WParam> codes;
  platform::msg::MessageWindow window(
      [&](platform::msg::UINT m, platform::msg::WParam w, platform::msg::LParam) {
        if (m == kDone) codes.push_back(w);
        return platform::msg::LResult{0};
      },
      &clock);
  platform::setProgramFolder(SUITE_PROG_DIR);
  ctrllink::CReceiverProtoWnd link(&ui, &clock);
  link.SetAskBeforeWarnings(0);
  link.SetTransportFactory([&](const ctrllink::LinkConnection& c) {
    auto tty = std::make_unique<ctrllink::CKvxTty>();
    tty->ApplyConnection(c);
    tty->SetMainIni(ini);
    return tty;
  });
  link.BusTableFallback().SetControllerFolderLocator([&] { return root / "ctrl"; });
  ctrllink::LinkConnection c;
  c.Set(1, "selvar_alt.dll", platform::msg::Hwnd::Null, 0, "1", "9600", "8", "e", "1", "0", "");
  if (link.Connect(c) != 0) {
    state.SkipWithError("no connection to the simulator");
    return;
  }
  platform::setProgramFolder(root / "prog");
  std::vector<std::uint8_t> table(fieldbus::kBusTableBytes);
  clock.advance(100);  // the queue is idle: the next request starts at once
  const std::string standIn = root / "prog/kvxtty";
  std::vector<double> handOvers, floors;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    codes.clear();
    std::fill(table.begin(), table.end(), 0);
    if (link.BustabelleHolen(window.hwnd(), kDone, table.data(), static_cast<std::uint32_t>(table.size()),
                             0) != 0) {
      state.SkipWithError("not queued");
      break;
    }
    clock.advance(100);
    waitForCode(codes);
    handOvers.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    state.PauseTiming();
    floors.push_back(suite::testing::processRunMs(standIn, {}, kStandInRefusal));
    state.ResumeTiming();
    if (codes.size() != 1 || codes[0] != 0 || table[2] != 0x02 || table[3] != 0xF4 || table[2995] != 0x11) {
      state.SkipWithError("the table did not come back whole");
      break;
    }
  }
  link.Disconnect();
  platform::setProgramFolder("");
  const double floor = suite::testing::median(floors);
  state.counters["handover_ms"] = suite::testing::median(handOvers);
  state.counters["floor_ms"] = floor;
  state.counters["ratio"] = floor > 0 ? suite::testing::median(handOvers) / floor : 0;
  state.counters["over_floor_ms"] = suite::testing::median(handOvers) - floor;
}

BENCHMARK(BM_TerminalHandOver)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
