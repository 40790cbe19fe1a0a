#include "tools/kvxsim/SimOnCan.h"

#include <poll.h>
#include <unistd.h>

#include <QCoreApplication>

#include <chrono>
#include <cstdio>

#include "platform/can/CanConstants.h"
#include "platform/can/CanDriver.h"
#include "tools/kvxsim/SimCanNode.h"

namespace tools::kvxsim {

namespace {

namespace can = platform::can;

can::CanMsg toMsg(const SimCanFrame& f) {
  can::CanMsg m;
  m.id = f.id;
  m.length = f.length;
  std::copy(f.data, f.data + 8, m.data.begin());
  return m;
}

SimCanFrame fromMsg(const can::CanMsg& m) {
  SimCanFrame f;
  f.id = m.id;
  f.length = m.length;
  std::copy(m.data.begin(), m.data.end(), f.data);
  return f;
}

// Takes the fault lines waiting on standard input; false once it is closed.
bool takeControl(SimCanNode& node, std::string& pending) {
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  if (poll(&fd, 1, 0) <= 0) return true;
  char buf[256];
  const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
  if (n <= 0) return false;
  pending.append(buf, static_cast<std::size_t>(n));
  for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
    const std::string line = pending.substr(0, end);
    if (node.SetFault(line))
      std::printf("%s\n", line.substr(0, line.find(' ')).c_str());
    else
      std::printf("unknown %s\n", line.c_str());
    std::fflush(stdout);
  }
  return true;
}

}  // namespace

int ServeCanNode(int argc, char** argv, const std::string& bus, int node, const volatile int& stop) {
  QCoreApplication app(argc, argv);  // the bus plugins are found through it
  const std::size_t colon = bus.find(':');
  if (colon == std::string::npos) {
    std::fprintf(stderr, "kvxsim: --can needs PLUGIN:INTERFACE\n");
    return 2;
  }
  can::CanSettings settings;
  settings.plugin = bus.substr(0, colon);
  settings.interfaceName = bus.substr(colon + 1);
  can::CanDriver driver;
  if (const int code = driver.CAN_Init(settings); code != 0) {
    std::fprintf(stderr, "kvxsim: cannot reach the CAN bus %s (code %d)\n", bus.c_str(), code);
    return 1;
  }
  std::printf("can ready\n");
  std::fflush(stdout);
  SimCanNode sim = SimCanNode::Sample(static_cast<std::uint8_t>(node));
  const auto start = std::chrono::steady_clock::now();
  const auto now = [start] {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count());
  };
  std::string pending;
  while (!stop && takeControl(sim, pending)) {
    can::CanMsg in;
    const int read = driver.CAN_Read(in, can::kMaxReadWaitMs);
    if (read == 0) {
      for (const SimCanFrame& answer : sim.Receive(fromMsg(in), now())) driver.CAN_Write(toMsg(answer));
    } else if (read & can::CanStatus::kBusOff) {
      std::fprintf(stderr, "kvxsim: the CAN bus is lost\n");
      return 1;
    }
    if (const auto bootUp = sim.Tick(now())) driver.CAN_Write(toMsg(*bootUp));
  }
  driver.CAN_Close();
  return 0;
}

}  // namespace tools::kvxsim
