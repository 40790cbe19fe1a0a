// Packets between two processes: a receiver in a child process with its
// event loop, the sender here. Goal: median round trip (send, receiver takes
// and answers) under 0.5 ms over 10,000 packets of 16 bytes.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <vector>

#include "platform/copydata/CopyData.h"
#include "platform/copydata/CopyDataEndpoint.h"
#include "platform/testing/TempFolder.h"

namespace {

constexpr int kPackets = 10000;
constexpr std::uint32_t kData = 0x03834864;

// Runs a receiver in a child process; its handle comes back through a pipe.
pid_t StartReceiver(std::uint32_t& handle) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    int argc = 1;
    char name[] = "receiver";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    platform::copydata::CopyDataEndpoint endpoint([](const platform::copydata::Packet&) {});
    const std::uint32_t h = endpoint.IsOpen() ? endpoint.Handle() : 0;
    if (::write(fds[1], &h, sizeof h) != sizeof h) ::_exit(1);
    ::close(fds[1]);
    app.exec();
    ::_exit(0);
  }
  ::close(fds[1]);
  const bool read = ::read(fds[0], &handle, sizeof handle) == sizeof handle;
  ::close(fds[0]);
  return read ? pid : -1;
}

void BM_CopyDataRoundTrip(benchmark::State& state) {
  suite::testing::TempFolder runtime("bench-copydata");
  ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  std::uint32_t handle = 0;
  const pid_t receiver = StartReceiver(handle);
  if (receiver <= 0 || handle == 0) {
    state.SkipWithError("receiver not started");
    return;
  }
  const std::string bytes(16, '7');
  std::vector<double> micros;
  micros.reserve(kPackets);
  for (auto _ : state) {
    micros.clear();
    for (int i = 0; i < kPackets; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      if (platform::copydata::Send(handle, kData, bytes) != platform::copydata::SendResult::Delivered) {
        state.SkipWithError("packet not delivered");
        break;
      }
      micros.push_back(
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
  }
  ::kill(receiver, SIGTERM);
  ::waitpid(receiver, nullptr, 0);
  if (micros.empty()) return;
  std::nth_element(micros.begin(), micros.begin() + static_cast<long>(micros.size() / 2), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.SetItemsProcessed(state.iterations() * kPackets);
}
BENCHMARK(BM_CopyDataRoundTrip)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
