// The port's hand-over to the terminal program for a bus-table fetch with an
// older interface library, against the simulator on a pseudo-terminal: the
// link closes the port, starts the program (a stand-in that answers at once
// with the table's S-records and "0"), takes the answer, decodes the table
// and opens the port again. Goal: median under 10 ms. Each pass checks the
// result code and the decoded table.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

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
#include "platform/testing/TempFolder.h"
#include "records/BusTabelle.h"
#include "records/CSRecordCodec.h"
#include "tools/kvxsim/SimOnPty.h"

namespace {

constexpr std::uint32_t kDone = 0x7A0;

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
  for (auto _ : state) {
    codes.clear();
    std::fill(table.begin(), table.end(), 0);
    if (link.BustabelleHolen(window.hwnd(), kDone, table.data(), static_cast<std::uint32_t>(table.size()),
                             0) != 0) {
      state.SkipWithError("not queued");
      break;
    }
    clock.advance(100);
    QElapsedTimer t;
    t.start();
    while (codes.empty() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    if (codes.size() != 1 || codes[0] != 0 || table[2] != 0x02 || table[3] != 0xF4 || table[2995] != 0x11) {
      state.SkipWithError("the table did not come back whole");
      break;
    }
  }
  link.Disconnect();
  platform::setProgramFolder("");
}

BENCHMARK(BM_TerminalHandOver)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
