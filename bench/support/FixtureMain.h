#pragma once
// The main of a benchmark program whose benchmarks share one fixture with a
// started link, and the fixture's wait for a completion code.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdint>
#include <vector>

#include "platform/progdir/ProgramFolder.h"

namespace bench::support {

// Runs the event loop until a completion code has come or limitMs are up;
// true when the last code reports success.
inline bool awaitSuccess(const std::vector<std::uint32_t>& codes, int limitMs) {
  QElapsedTimer t;
  t.start();
  while (codes.empty() && t.elapsed() < limitMs)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
  return !codes.empty() && codes.back() == 0;
}

// Starts a Fixture (its start() true when ready), points current at it while
// the benchmarks run and ends it before the library shuts down. Returns the
// program's exit code: 1 when the fixture did not start.
template <class Fixture>
int runAgainstFixture(int argc, char** argv, Fixture*& current) {
  QCoreApplication app(argc, argv);
  platform::setProgramFolder(SUITE_PROG_DIR);
  benchmark::Initialize(&argc, argv);
  {
    Fixture fixture;
    if (!fixture.start()) return 1;
    current = &fixture;
    benchmark::RunSpecifiedBenchmarks();
    current = nullptr;
  }
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench::support
