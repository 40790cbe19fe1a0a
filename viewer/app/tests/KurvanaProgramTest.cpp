// The program Kurvana as a setup script runs it: registering and
// unregistering as automation server where there is no display. And its
// start up to the first paint of its window, which waits for nothing but
// itself.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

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
  int run(const std::vector<std::string>& args, std::vector<std::string> env = {}) {
    const std::string program = SUITE_PROG_DIR "/Kurvana";
    env.insert(env.end(), {"HOME=" + home_.path(), "XDG_DATA_HOME=" + home_ / "data",
                           "XDG_CONFIG_HOME=" + home_ / "config", "PATH=/usr/bin:/bin"});
    if (const char* asan = ::getenv("ASAN_OPTIONS")) env.push_back(std::string("ASAN_OPTIONS=") + asan);
    const pid_t pid = ::fork();
    if (pid == 0) {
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
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
