#include "tools/kvxsim/SimOnCan.h"

#include <poll.h>
#include <unistd.h>

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/can/CanConstants.h"
#include "platform/can/CanDriver.h"
#include "tools/kvxsim/SimCanNode.h"

namespace tools::kvxsim {

namespace {

namespace can = platform::can;

// While other nodes talk, the loop wakes this often to send what is due.
constexpr int kTrafficWaitMs = 5;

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

// Other nodes talking on the bus: frames of process data from node
// identifiers that are not the simulated node's, at a steady rate.
class BusTraffic {
 public:
  explicit BusTraffic(std::uint8_t node) : x_node(node) {}
  // "traffic N": N frames a second from now on (0: none).
  bool Take(const std::string& line) {
    if (line.rfind("traffic ", 0) != 0) return false;
    char* end = nullptr;
    const unsigned long rate = std::strtoul(line.c_str() + 8, &end, 10);
    if (end == line.c_str() + 8 || *end != '\0' || rate > kMaxFramesPerSecond) return false;
    x_rate = rate;
    x_sent = 0;
    x_since = std::chrono::steady_clock::now();
    return true;
  }
  bool Busy() const { return x_rate != 0; }
  // Frames sent since the last "traffic N".
  std::uint64_t Sent() const { return x_sent; }
  // The frames due by now, a burst at most, so that requests to the node
  // are answered between bursts.
  void Send(can::CanDriver& driver) {
    if (x_rate == 0) return;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - x_since).count();
    const auto due = static_cast<std::uint64_t>(seconds * static_cast<double>(x_rate));
    for (int burst = 0; x_sent < due && burst < kBurstFrames; ++x_sent, ++burst) {
      can::CanMsg m;
      // Nodes 1 to 127 in turn, the simulated one left out.
      std::uint32_t other = 1 + static_cast<std::uint32_t>(x_sent % 126);
      if (other >= x_node) ++other;
      m.id = kTransmitPdoBase + other;
      m.length = 8;
      m.data[0] = static_cast<std::uint8_t>(x_sent);
      driver.CAN_Write(m);
    }
  }

 private:
  static constexpr std::uint32_t kTransmitPdoBase = 0x180;
  static constexpr unsigned long kMaxFramesPerSecond = 20000;
  static constexpr int kBurstFrames = 100;
  std::uint8_t x_node;
  unsigned long x_rate = 0;
  std::uint64_t x_sent = 0;
  std::chrono::steady_clock::time_point x_since;
};

// Takes the fault lines waiting on standard input; false once it is closed.
bool takeControl(SimCanNode& node, BusTraffic& traffic, std::string& pending) {
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  if (poll(&fd, 1, 0) <= 0) return true;
  char buf[256];
  const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
  if (n <= 0) return false;
  pending.append(buf, static_cast<std::size_t>(n));
  for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
    const std::string line = pending.substr(0, end);
    if (line == "sent")
      std::printf("sent %llu\n", static_cast<unsigned long long>(traffic.Sent()));
    else if (traffic.Take(line) || node.SetFault(line))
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
  BusTraffic traffic(static_cast<std::uint8_t>(node));
  while (!stop && takeControl(sim, traffic, pending)) {
    traffic.Send(driver);
    can::CanMsg in;
    int read = driver.CAN_Read(in, traffic.Busy() ? kTrafficWaitMs : can::kMaxReadWaitMs);
    for (; read == 0; read = driver.CAN_Read(in, 0)) {  // every request waiting, before more traffic
      for (const SimCanFrame& answer : sim.Receive(fromMsg(in), now())) driver.CAN_Write(toMsg(answer));
    }
    if (read & can::CanStatus::kBusOff) {
      std::fprintf(stderr, "kvxsim: the CAN bus is lost\n");
      return 1;
    }
    if (const auto bootUp = sim.Tick(now())) driver.CAN_Write(toMsg(*bootUp));
  }
  driver.CAN_Close();
  return 0;
}

}  // namespace tools::kvxsim
