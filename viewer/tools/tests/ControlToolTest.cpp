// The viewer's command-line client as a script runs it: wrong use told at
// once, a command that finds no viewer reported with the status for it, and
// a program folder without its commands library named in the message.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

namespace {

class ControlToolTest : public ::testing::Test {
 protected:
  // Runs the client on a session bus that is not there; its exit code, its
  // standard output and error in output.
  int run(const std::string& tool, std::vector<std::string> args, std::string& output) {
    const std::string out = dir_ / "output.txt";
    std::vector<std::string> env{"HOME=" + dir_.path(), "PATH=/usr/bin:/bin",
                                 "DBUS_SESSION_BUS_ADDRESS=unix:path=" + dir_ / "no-bus"};
    if (const char* asan = ::getenv("ASAN_OPTIONS")) env.push_back(std::string("ASAN_OPTIONS=") + asan);
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(fd, 1);
      ::dup2(fd, 2);
      std::vector<char*> argv{const_cast<char*>(tool.c_str())};
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      std::vector<char*> envp;
      for (std::string& e : env) envp.push_back(e.data());
      envp.push_back(nullptr);
      ::execve(tool.c_str(), argv.data(), envp.data());
      ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    output = suite::testing::readBytes(out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  const std::string installed_ = std::string(SUITE_PROG_DIR) + "/kurvanactl";
  suite::testing::TempFolder dir_{"kurvanactl"};
};

TEST_F(ControlToolTest, WrongUseAndAMissingViewerEndWithStatusTwo) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* shown;
  } const cases[] = {
      {"no command", {}, "usage: kurvanactl"},
      {"unknown verb", {"frobnicate"}, "usage: kurvanactl"},
      {"no viewer on the bus", {"close", "1"}, "kurvanactl: "},
  };
  for (const Case& c : cases) {
    std::string output;
    EXPECT_EQ(run(installed_, c.args, output), 2) << c.name << ": " << output;
    EXPECT_EQ(output.rfind(c.shown, 0), 0u) << c.name << ": " << output;
    EXPECT_EQ(output.find("kurvanactl_commands"), std::string::npos) << c.name << ": " << output;
  }
}

TEST_F(ControlToolTest, AProgramFolderWithoutTheCommandsLibraryNamesIt) {
  std::filesystem::create_directory(dir_ / "prog");
  const std::string alone = dir_ / "prog/kurvanactl";
  std::filesystem::copy_file(installed_, alone);
  std::string output;
  EXPECT_EQ(run(alone, {}, output), 2);
  EXPECT_EQ(output.rfind("usage: kurvanactl", 0), 0u) << output;
  EXPECT_EQ(run(alone, {"close", "1"}, output), 2);
  EXPECT_NE(output.find(dir_ / "prog/kurvanactl_commands.so"), std::string::npos) << output;
}

}  // namespace
