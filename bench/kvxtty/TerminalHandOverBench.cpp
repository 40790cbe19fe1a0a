// The link's bus-table fetch through the real terminal program: tarvos32's
// link, on an interface library without the bus-table exports, closes its
// port, starts kvxtty from the program folder with the sample fetch script,
// kvxtty starts the simulator's firmware monitor on a pseudo-terminal (a
// quiet line of 1 s first), fetches the table's memory and sends it to the
// link, which decodes it and opens its port again. Goal: median under
// 1.5 s. Each pass checks the result code and the decoded table against the
// simulator's memory. The wait for the result sleeps in the event loop, so
// that the benchmark takes no core from the programs it waits for.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/HandOverLink.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "records/BusTabelle.h"
#include "tools/kvxsim/SimOnPty.h"

namespace {

constexpr std::uint32_t kDone = 0x7A0;
constexpr std::uint32_t kTableAddress = 0xA0000;
constexpr int kWaitLimitMs = 20000;

void BM_TerminalHandOver(benchmark::State& state) {
  bench::support::ensureCoreApplication("bench_kvxtty_handover");

  suite::testing::TempFolder root("kvxtty-handover-bench");
  std::filesystem::create_directories(root / "run");
  std::filesystem::permissions(root / "run", std::filesystem::perms::owner_all);
  ::setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::filesystem::create_directories(root / "ctrl");
  std::filesystem::copy_file(SUITE_SOURCE_DIR "/progdata/Beispiele/Demo/Presse/BustabelleHolen.script",
                             root / "ctrl/BustabelleHolen.script");

  tools::kvxsim::SimOnPty sim;
  // The table as the controller holds it: the header length in the
  // controller's byte order, a text part of one pattern.
  std::string table(fieldbus::kBusTableBytes, '\0');
  table[0] = '\x00';
  table[1] = '\x00';
  table[2] = '\x02';
  table[3] = '\xF4';
  std::fill(table.begin() + fieldbus::kBusHeaderBytes, table.end(), '\x11');
  sim.with([&](tools::kvxsim::SimController& s) {
    s.monitor().flash().write(kTableAddress, table);
    return 0;
  });
  const std::string ini = root / "config/Zandrel/Suite/TARVOS.ini";
  suite::testing::writeBytes(ini, "[Ports]\r\nCOM1=" + sim.device() + "\r\n");

  platform::setProgramFolder(SUITE_PROG_DIR);
  bench::support::HandOverLink link(kDone, ini, root / "ctrl");
  if (link.connect() != 0) {
    state.SkipWithError("no connection to the simulator");
    return;
  }
  std::vector<std::uint8_t> decoded(fieldbus::kBusTableBytes);
  for (auto _ : state) {
    if (!link.requestTable(decoded)) {
      state.SkipWithError("not queued");
      break;
    }
    link.waitForCode(kWaitLimitMs);
    if (!link.succeededOnce() || decoded[2] != 0x02 || decoded[3] != 0xF4 ||
        decoded[fieldbus::kBusTableBytes - 1] != 0x11) {
      state.SkipWithError("the table did not come back whole");
      break;
    }
  }
  link.disconnect();
  platform::setProgramFolder("");
}

BENCHMARK(BM_TerminalHandOver)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
