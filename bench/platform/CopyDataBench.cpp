// Packets between two processes: a receiver in a child process with its
// event loop, the sender here. Goal: median round trip (send, receiver takes
// and answers) under 0.5 ms over 10,000 packets of 16 bytes. The floor,
// measured in the same run: the same packets (with their 8-byte header) over
// a bare socket pair to a child process that reads each whole and answers one
// byte, the sender looking for the answer without going to sleep; its median
// round trip is printed with the ratio to it.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <sched.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

double medianOf(std::vector<double>& figures) {
  std::nth_element(figures.begin(), figures.begin() + static_cast<long>(figures.size() / 2), figures.end());
  return figures[figures.size() / 2];
}

// Reads exactly size bytes; false at the end or on an error.
bool readWhole(int fd, char* into, std::size_t size) {
  for (std::size_t got = 0; got < size;) {
    const ssize_t n = ::read(fd, into + got, size - got);
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

// The answer looked for until it comes, the processor offered to others
// between looks; false when the peer closed.
bool awaitByte(int fd, char& answer) {
  for (;;) {
    const ssize_t n = ::recv(fd, &answer, 1, MSG_DONTWAIT);
    if (n >= 0) return n == 1;
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return false;
    ::sched_yield();
  }
}

// The floor's round trips in microseconds: packets of wireBytes to a child
// that answers each with one byte. Empty when the child could not start.
std::vector<double> bareRoundTripsUs(std::size_t wireBytes) {
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    std::vector<char> packet(wireBytes);
    const char ack = 1;
    while (readWhole(fds[1], packet.data(), packet.size()) && ::write(fds[1], &ack, 1) == 1) {}
    ::_exit(0);
  }
  ::close(fds[1]);
  std::vector<double> micros;
  if (pid > 0) {
    const std::string wire(wireBytes, '7');
    micros.reserve(kPackets);
    char answer = 0;
    for (int i = 0; i < kPackets; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      if (::write(fds[0], wire.data(), wire.size()) != static_cast<ssize_t>(wire.size()) ||
          !awaitByte(fds[0], answer)) {
        micros.clear();
        break;
      }
      micros.push_back(
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
  }
  ::close(fds[0]);
  if (pid > 0) ::waitpid(pid, nullptr, 0);
  return micros;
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
  std::vector<double> floor = bareRoundTripsUs(8 + bytes.size());
  if (floor.empty()) {
    state.SkipWithError("floor not measured");
    return;
  }
  const double median = medianOf(micros);
  const double floorUs = medianOf(floor);
  state.counters["median_us"] = median;
  state.counters["floor_ms"] = floorUs / 1000.0;
  state.counters["ratio"] = median / floorUs;
  state.SetItemsProcessed(state.iterations() * kPackets);
}
BENCHMARK(BM_CopyDataRoundTrip)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
