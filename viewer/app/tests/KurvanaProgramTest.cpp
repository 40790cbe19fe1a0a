// The program Kurvana as a setup script runs it: registering and
// unregistering as automation server where there is no display. And its
// start up to the first paint of its window, which waits for nothing but
// itself.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cstring>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

namespace {

class KurvanaProgramTest : public ::testing::Test {
 protected:
  // Runs the program with its arguments in an environment without display
  // and with the user's data folder in the test's folder; its exit code,
  // -1 when it did not end normally (an abort, or still running after a
  // minute).
  int run(const std::vector<std::string>& args, std::vector<std::string> env = {}, std::string* out = nullptr,
          const std::string& program = SUITE_PROG_DIR "/Kurvana") {
    env.insert(env.end(), {"HOME=" + home_.path(), "XDG_DATA_HOME=" + home_ / "data",
                           "XDG_CONFIG_HOME=" + home_ / "config", "PATH=/usr/bin:/bin"});
    if (const char* asan = ::getenv("ASAN_OPTIONS")) env.push_back(std::string("ASAN_OPTIONS=") + asan);
    int pipe[2] = {-1, -1};
    if (out && ::pipe(pipe) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (out) ::dup2(pipe[1], STDOUT_FILENO);
      std::vector<char*> envp;
      for (std::string& e : env) envp.push_back(e.data());
      envp.push_back(nullptr);
      std::vector<char*> argv{const_cast<char*>(program.c_str())};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::alarm(kLimitS);  // outlives the exec: a start that hangs ends the test
      ::execve(program.c_str(), argv.data(), envp.data());
      ::_exit(127);
    }
    if (out) {
      ::close(pipe[1]);
      *out = readAll(pipe[0]);
      ::close(pipe[0]);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
      text.append(buffer, static_cast<std::size_t>(n));
    return text;
  }
  std::string serviceFile() const {
    return home_ / "data/dbus-1/services/de.zandrel.Kurvana.V2_3_1_0.service";
  }

  static constexpr unsigned kLimitS = 60;
  suite::testing::TempFolder home_{"kurvana-program"};
};

// A socket that takes connections without waiting for them.
class ListeningSocket {
 public:
  explicit ListeningSocket(const std::string& path) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    listening_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                 ::listen(fd_, 8) == 0;
  }
  ~ListeningSocket() {
    if (fd_ >= 0) ::close(fd_);
  }
  ListeningSocket(const ListeningSocket&) = delete;
  ListeningSocket& operator=(const ListeningSocket&) = delete;
  bool listening() const { return listening_; }
  bool someoneConnected() const {
    const int peer = ::accept(fd_, nullptr, nullptr);
    if (peer < 0) return false;
    ::close(peer);
    return true;
  }

 private:
  int fd_ = -1;
  bool listening_ = false;
};

TEST_F(KurvanaProgramTest, RegistersAndUnregistersWithoutADisplay) {
  ASSERT_EQ(run({"-REGSERVER"}), 0);
  const std::string service = suite::testing::readBytes(serviceFile());
  EXPECT_NE(service.find("Exec=" SUITE_PROG_DIR "/Kurvana -AUTOMATION\n"), std::string::npos) << service;
  ASSERT_EQ(run({"/unregserver"}), 0);
  EXPECT_FALSE(std::filesystem::exists(serviceFile()));
}

// A session bus of the test's own, started before anything is registered:
// its service folder does not exist yet, as on a first registration.
class OwnSessionBus {
 public:
  OwnSessionBus(const std::string& folder, const std::string& serviceFolder) {
    const std::string config = folder + "/bus.conf";
    suite::testing::writeBytes(
        config,
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig>\n  <type>session</type>\n  <listen>unix:path=" +
            folder + "/bus</listen>\n  <auth>EXTERNAL</auth>\n  <servicedir>" + serviceFolder +
            "</servicedir>\n  <policy context=\"default\">\n"
            "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
            "    <allow eavesdrop=\"true\"/>\n    <allow own=\"*\"/>\n"
            "  </policy>\n</busconfig>\n");
    int pipe[2] = {-1, -1};
    if (::pipe(pipe) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(pipe[1], STDOUT_FILENO);
      const std::string file = "--config-file=" + config;
      ::alarm(60);
      ::execl("/usr/bin/dbus-daemon", "dbus-daemon", "--nofork", "--print-address=1", file.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(pipe[1]);
    // The daemon prints its address once it listens.
    std::string line;
    char c = 0;
    while (::read(pipe[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(pipe[0]);
    address_ = line;
  }
  ~OwnSessionBus() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  OwnSessionBus(const OwnSessionBus&) = delete;
  OwnSessionBus& operator=(const OwnSessionBus&) = delete;
  const std::string& address() const { return address_; }

 private:
  pid_t pid_ = -1;
  std::string address_;
};

// A session bus that already runs can start the program as soon as it is
// registered (the hand-over of tarvos32 asks the bus for the names it can
// start), and no longer once it is unregistered.
TEST_F(KurvanaProgramTest, RegisteringTellsTheRunningSessionBus) {
  if (::access("/usr/bin/dbus-daemon", X_OK) != 0 || ::access("/usr/bin/dbus-send", X_OK) != 0)
    GTEST_SKIP() << "no dbus-daemon";
  const OwnSessionBus bus(home_.path(), home_ / "data/dbus-1/services");
  ASSERT_FALSE(bus.address().empty());
  const std::vector<std::string> env = {"DBUS_SESSION_BUS_ADDRESS=" + bus.address()};
  const auto activatable = [&] {
    std::string names;
    run({"--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
         "org.freedesktop.DBus.ListActivatableNames"},
        env, &names, "/usr/bin/dbus-send");
    return names.find("de.zandrel.Kurvana.V2_3_1_0") != std::string::npos;
  };
  ASSERT_FALSE(activatable());
  std::string said;
  ASSERT_EQ(run({"-REGSERVER"}, env, &said), 0);
  EXPECT_EQ(said, "Kurvana: service file " + serviceFile() +
                      " written.\nThe session bus read the service folders again.\n");
  EXPECT_TRUE(activatable());
  ASSERT_EQ(run({"-UNREGSERVER"}, env, &said), 0);
  EXPECT_FALSE(activatable());
}

// The print system is asked for its printers when the user prints, not
// before the window shows: a print server that is slow to answer or far
// away must not hold up the start.
TEST_F(KurvanaProgramTest, ShowsItsWindowWithoutAskingThePrintSystem) {
  home_.put("config/Zandrel/Kurvana/V1.0.ini", "[Options]\nExtensionLinkQuery=1\n");
  home_.put("run/.keep", "");
  ListeningSocket printServer(home_ / "print.sock");
  ASSERT_TRUE(printServer.listening());
  ASSERT_EQ(run({}, {"QT_QPA_PLATFORM=offscreen", "SUITE_EXIT_AFTER_FIRST_PAINT=1",
                     "CUPS_SERVER=" + home_ / "print.sock", "XDG_RUNTIME_DIR=" + home_ / "run",
                     "DBUS_SESSION_BUS_ADDRESS=unix:path=" + home_ / "no-bus"}),
            0);
  EXPECT_FALSE(printServer.someoneConnected());
}

}  // namespace
