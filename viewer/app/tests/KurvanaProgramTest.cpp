// The program Kurvana as a setup script runs it: registering and
// unregistering as automation server where there is no display.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

namespace {

class KurvanaProgramTest : public ::testing::Test {
 protected:
  // Runs the program with one switch in an environment without display
  // and with the user's data folder in the test's folder; its exit code,
  // -1 when it did not end normally (an abort).
  int run(const std::string& option) {
    const std::string program = SUITE_PROG_DIR "/Kurvana";
    std::vector<std::string> env{"HOME=" + home_.path(), "XDG_DATA_HOME=" + home_ / "data",
                                 "XDG_CONFIG_HOME=" + home_ / "config", "PATH=/usr/bin:/bin"};
    if (const char* asan = ::getenv("ASAN_OPTIONS")) env.push_back(std::string("ASAN_OPTIONS=") + asan);
    const pid_t pid = ::fork();
    if (pid == 0) {
      std::vector<char*> envp;
      for (std::string& e : env) envp.push_back(e.data());
      envp.push_back(nullptr);
      std::string arg = option;
      char* argv[] = {const_cast<char*>(program.c_str()), arg.data(), nullptr};
      ::execve(program.c_str(), argv, envp.data());
      ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string serviceFile() const {
    return home_ / "data/dbus-1/services/de.zandrel.Kurvana.V2_3_1_0.service";
  }

  suite::testing::TempFolder home_{"kurvana-program"};
};

TEST_F(KurvanaProgramTest, RegistersAndUnregistersWithoutADisplay) {
  ASSERT_EQ(run("-REGSERVER"), 0);
  const std::string service = suite::testing::readBytes(serviceFile());
  EXPECT_NE(service.find("Exec=" SUITE_PROG_DIR "/Kurvana -AUTOMATION\n"), std::string::npos) << service;
  ASSERT_EQ(run("/unregserver"), 0);
  EXPECT_FALSE(std::filesystem::exists(serviceFile()));
}

}  // namespace
