// 100,000 status requests (poll, telegram, ACK, reply, parse) run as a
// cyclic request runs on the link: the same record started again and again.
// Goal: under 2 s for all of them, far below the wire time of one telegram.
// The floor, measured in the same run as often: the simulator answering the
// same byte blocks, which no host can save; printed with the ratio to it.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "iflib/selvar/StatusRequests.h"
#include "iflib/tests/support/BuiltRequest.h"
#include "iflib/tests/support/ScriptedHost.h"
#include "tools/kvxsim/SimController.h"

namespace {

constexpr int kRequests = 100000;

void BM_StatusRequests(benchmark::State& state) {
  tools::kvxsim::SimController sim;
  sim.state().statusBytes.assign(23, 0x11);
  auto built = iflib::testing::BuiltRequest::make(&iflib::selvar::StatusHolenS);
  std::vector<std::uint8_t> status(41);
  built.setResult(status, 41);
  iflib::testing::ScriptedHost host(built.request, [&sim](std::string_view s) { return sim.receive(s); });
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  for (auto _ : state) {
    for (int i = 0; i < kRequests; ++i) {
      if (!host.run() || host.resultCode() != 0) {
        state.SkipWithError("status request failed");
        return;
      }
    }
    benchmark::DoNotOptimize(status.data());
  }
  const std::chrono::duration<double, std::milli> figure = Clock::now() - start;
  const std::vector<std::string> blocks = host.sent();  // one request's
  const auto floorStart = Clock::now();
  for (benchmark::IterationCount n = 0; n < state.iterations(); ++n)
    for (int i = 0; i < kRequests; ++i)
      for (const std::string& block : blocks) benchmark::DoNotOptimize(sim.receive(block));
  const std::chrono::duration<double, std::milli> floor = Clock::now() - floorStart;
  state.counters["floor_ms"] = floor.count() / static_cast<double>(state.iterations());
  state.counters["ratio"] = floor.count() > 0 ? figure.count() / floor.count() : 0;
  state.SetItemsProcessed(state.iterations() * kRequests);
}
BENCHMARK(BM_StatusRequests)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
