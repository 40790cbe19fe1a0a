// Sending a 74,903-character NC program to the in-process simulator and
// fetching the program back, as the NC window does. The simulator answers
// at once, so the time is the library's own cost plus the simulator's.
// Goal: under 50 ms for the send and the fetch together.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

#include "iflib/selvar/NcTransfer.h"
#include "iflib/tests/support/BuiltRequest.h"
#include "iflib/tests/support/ScriptedHost.h"
#include "tools/kvxsim/SimController.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

namespace {

namespace fs = std::filesystem;
constexpr std::size_t kProgramChars = 74903;

bool runRequest(iflib::testing::BuiltRequest& built, tools::kvxsim::SimController& sim) {
  iflib::testing::ScriptedHost host(built.request, [&sim](std::string_view s) { return sim.receive(s); });
  return host.run() && host.resultCode() == 0;
}

void BM_NcSendAndFetch(benchmark::State& state) {
  const suite::testing::TempFolder dir("selvar_bench");
  const std::string program = dir / "B.cod", fetched = dir / "F.cod";
  std::mt19937 random(1);
  std::string code(kProgramChars, '\0');
  for (char& c : code) c = static_cast<char>(0x80 | random());
  suite::testing::writeBytes(program, code);

  tools::kvxsim::SimController sim;
  for (auto _ : state) {
    auto send = iflib::testing::BuiltRequest::make([&](iflib::ProtoRequest* r, int b) {
      return iflib::selvar::SendeNCProgrammZipS(program, 0, 0, "", 1, r, b);
    });
    auto fetch = iflib::testing::BuiltRequest::make([&](iflib::ProtoRequest* r, int b) {
      return iflib::selvar::HoleNCProgrammZipS(fetched, "", 1, r, b);
    });
    std::uint32_t result[2] = {};
    fetch.request.result = result;
    fetch.request.resultSize = 2;
    if (!runRequest(send, sim) || !runRequest(fetch, sim)) {
      state.SkipWithError("transfer failed");
      break;
    }
    benchmark::DoNotOptimize(result[0]);
  }
}
BENCHMARK(BM_NcSendAndFetch)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
