// 100,000 status requests (poll, telegram, ACK, reply, parse) run as a
// cyclic request runs on the link: the same record started again and again.
// Goal: under 2 s for all of them, far below the wire time of one telegram.

#include <benchmark/benchmark.h>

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
  for (auto _ : state) {
    for (int i = 0; i < kRequests; ++i) {
      if (!host.run() || host.resultCode() != 0) {
        state.SkipWithError("status request failed");
        return;
      }
    }
    benchmark::DoNotOptimize(status.data());
  }
  state.SetItemsProcessed(state.iterations() * kRequests);
}
BENCHMARK(BM_StatusRequests)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
