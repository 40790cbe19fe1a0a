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

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/HandOverLink.h"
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
constexpr int kStandInRefusal = 3;  // the stand-in's exit code for a command line not the link's

void BM_TerminalHandOver(benchmark::State& state) {
  bench::support::ensureCoreApplication("bench_terminal_handover");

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
  platform::setProgramFolder(SUITE_PROG_DIR);
  bench::support::HandOverLink link(kDone, ini, root / "ctrl");
  if (link.connect() != 0) {
    state.SkipWithError("no connection to the simulator");
    return;
  }
  platform::setProgramFolder(root / "prog");
  std::vector<std::uint8_t> table(fieldbus::kBusTableBytes);
  const std::string standIn = root / "prog/kvxtty";
  std::vector<double> handOvers, floors;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!link.requestTable(table)) {
      state.SkipWithError("not queued");
      break;
    }
    link.waitForCode(kWaitLimitMs);
    handOvers.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    state.PauseTiming();
    floors.push_back(suite::testing::processRunMs(standIn, {}, kStandInRefusal));
    state.ResumeTiming();
    if (!link.succeededOnce() || table[2] != 0x02 || table[3] != 0xF4 || table[2995] != 0x11) {
      state.SkipWithError("the table did not come back whole");
      break;
    }
  }
  link.disconnect();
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
