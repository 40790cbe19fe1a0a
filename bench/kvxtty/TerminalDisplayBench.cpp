// The terminal window under a stream of controller output: 1 MB arriving in
// 4 KB chunks into the view (the window keeps at most 0x3FFF characters and
// drops its first 4096 beyond that). Goal: median under 1 ms per chunk. And
// the panel display decoding 72-byte frames: goal under 10 µs per frame.
// Each run checks the window's size and the decoded panel lines.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <cstdlib>

#include "kvxtty/core/PanelDisplay.h"
#include "kvxtty/core/TerminalDisplay.h"
#include "kvxtty/ui/CKvxttyView.h"
#include "kvxtty/ui/CMainFrame.h"
#include "platform/testing/TempFolder.h"
#include "bench/support/OffscreenApp.h"

namespace {

constexpr std::size_t kChunkBytes = 4096;
constexpr std::size_t kStreamBytes = 1 << 20;

std::string chunkOfLines() {
  std::string chunk;
  while (chunk.size() < kChunkBytes) chunk += "S214010000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFA\r\n";
  chunk.resize(kChunkBytes);
  return chunk;
}

void BM_TerminalDisplay(benchmark::State& state) {
  bench::support::ensureOffscreenApp("bench_terminal_display");
  suite::testing::TempFolder dir("kvxtty-display-bench");
  kvxtty::ui::CMainFrame frame(dir / "kvxtty.ini");
  kvxtty::ui::CKvxttyView* view = frame.CreateTerminal();
  const std::string chunk = chunkOfLines();
  std::chrono::steady_clock::duration showing{};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t sent = 0; sent < kStreamBytes; sent += kChunkBytes) view->ShowReceived(chunk);
    showing += std::chrono::steady_clock::now() - start;
    if (view->WindowText().size() > kvxtty::kDisplayMaxChars + kChunkBytes + kChunkBytes / 8) {
      state.SkipWithError("the window was not cut");
      break;
    }
  }
  const double chunks = static_cast<double>(state.iterations() * (kStreamBytes / kChunkBytes));
  state.counters["ms_per_chunk"] =
      chunks > 0 ? std::chrono::duration<double, std::milli>(showing).count() / chunks : 0.0;
}

void BM_PanelDecoder(benchmark::State& state) {
  std::string frame;
  const char markers[] = {'\x80', '\x90', '\xA0', '\xB0'};
  for (char m : markers) frame += std::string(1, m) + "Druck   123 bar";
  frame.resize(72, ' ');
  for (auto _ : state) {
    kvxtty::PanelDisplay panel;
    panel.Receive(frame);
    if (panel.Line(1) != "Druck   123 bar ") {
      state.SkipWithError("the panel lines are wrong");
      break;
    }
    benchmark::DoNotOptimize(panel);
  }
}

BENCHMARK(BM_TerminalDisplay)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PanelDecoder)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
