// kvxsim: serves the simulated controller on a pseudo-terminal. Prints the
// device path that a link opens as its serial port, then answers until it
// is terminated (SIGTERM, SIGINT) or its standard input is closed.
//
//   kvxsim [--station N] [--trickle]

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/kvxsim/SimController.h"

namespace {

volatile sig_atomic_t g_stop = 0;  // set by the signal handler only

void onSignal(int) { g_stop = 1; }

struct Options {
  int station = 1;
  bool trickle = false;
};

bool parseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--trickle") {
      o.trickle = true;
    } else if (arg == "--station" && i + 1 < argc) {
      char* end = nullptr;
      const long v = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || v < 0 || v > 255) return false;
      o.station = static_cast<int>(v);
    } else {
      return false;
    }
  }
  return true;
}

// Opens the master side raw; the slave is held open by us as well so that
// the pair survives a host that closes and reopens the port.
int openPty(int& slaveFd, std::string& path) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return -1;
  const char* name = ptsname(master);
  if (name == nullptr) return -1;
  path = name;
  slaveFd = open(name, O_RDWR | O_NOCTTY);
  if (slaveFd < 0) return -1;
  termios t{};
  tcgetattr(slaveFd, &t);
  cfmakeraw(&t);
  tcsetattr(slaveFd, TCSANOW, &t);
  return master;
}

bool writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

void serve(int master, tools::kvxsim::SimController& sim) {
  pollfd fds[2] = {{master, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
  char buf[4096];
  while (!g_stop) {
    if (poll(fds, 2, 200) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents & (POLLIN | POLLHUP)) {
      if (read(STDIN_FILENO, buf, sizeof buf) <= 0) return;  // controlling side gone
    }
    if (!(fds[0].revents & POLLIN)) continue;
    const ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) continue;
    for (const std::string& chunk : sim.receive(std::string_view(buf, static_cast<std::size_t>(n)))) {
      if (!writeAll(master, chunk)) return;
      usleep(2000);  // lets each chunk reach the host as a chunk of its own
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parseOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: kvxsim [--station N] [--trickle]\n");
    return 2;
  }
  signal(SIGTERM, onSignal);
  signal(SIGINT, onSignal);
  int slave = -1;
  std::string path;
  const int master = openPty(slave, path);
  if (master < 0) {
    std::fprintf(stderr, "kvxsim: cannot open a pseudo-terminal: %s\n", std::strerror(errno));
    return 1;
  }
  tools::kvxsim::SimState state;
  state.station = static_cast<std::uint8_t>(options.station);
  tools::kvxsim::SimController sim(state);
  if (options.trickle) sim.setDelivery(tools::kvxsim::SimDelivery::Trickle);
  std::printf("%s\n", path.c_str());
  std::fflush(stdout);
  serve(master, sim);
  close(slave);
  close(master);
  return 0;
}
