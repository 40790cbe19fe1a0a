/*
 * Starts a small helper program through Process and hands text files to showTextFile, then checks
 * the states, exit codes, errors and exact bytes that result. Each test gets a fresh temporary
 * program folder, which SetUp registers for the whole test process and TearDown takes away again
 * together with any viewer hook. Some viewer checks put shell scripts named xdg-open on PATH; PATH
 * belongs to the whole process too, and those tests save and restore it themselves.
 */
#include "platform/process/Process.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/process/TextViewer.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

namespace sfs = std::filesystem;
using platform::process::Process;
using platform::process::StartError;
using platform::process::State;

namespace {

// A program folder with the test program and a file that is not executable.
class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = tmp_.path();
    prog_ = root_ / "prog";
    sfs::create_directories(prog_);
    sfs::copy_file(sfs::path(PROCESS_TEST_PROG) / "arg_echo", prog_ / "arg_echo");
    // Gets no execute permission: StartFailuresAreDistinct needs a file that exists and still
    // counts as ProgramMissing.
    std::ofstream(prog_ / "notes") << "plain text\n";
    platform::setProgramFolder(prog_.string());
  }
  void TearDown() override {
    platform::setProgramFolder("");
    // A hook may capture a test's locals by reference, so it must not outlive the test, even one
    // that an ASSERT ended early.
    platform::process::setTextViewerHook({});
  }
  suite::testing::TempFolder tmp_{"process_test"};
  sfs::path root_;
  sfs::path prog_;
};

TEST_F(ProcessTest, ArgumentVectorArrivesUnchangedAndTheExitCodeIsRead) {
  const std::string out = (root_ / "args out.bin").string();
  // The first two steer arg_echo (output file, exit code 42); the rest are what a shell would
  // split, expand or drop.
  const std::vector<std::string> args = {
      out,     "42", "with blank", "quote\"inside", "",         "  lead and trail  ",
      "$HOME", "*",  "a;b|c&&d",   "back\\slash",   "'single'", "\xE4\xF6\xFC"};
  Process p;
  ASSERT_EQ(p.start("arg_echo.exe", args), StartError::None);
  EXPECT_EQ(p.path(), (prog_ / "arg_echo").string());
  ASSERT_TRUE(p.wait(5000));
  EXPECT_EQ(p.state(), State::Exited);
  EXPECT_EQ(p.exitCode(), 42);

  std::string expected;
  // arg_echo writes from argv[1] on, so the file name comes first, and the empty argument leaves a
  // lone NUL.
  for (const std::string& a : args) expected += a + '\0';
  EXPECT_EQ(suite::testing::readBytes(out), expected);
}

TEST_F(ProcessTest, WaitTimesOutWhileRunningAndTerminateEndsIt) {
  Process p;
  ASSERT_EQ(p.start("arg_echo", {"--sleep", "10000"}), StartError::None);
  EXPECT_TRUE(p.isRunning());
  EXPECT_EQ(p.exitCode(), -1);
  // 30 ms against a sleep of 10 s: the wait has to give up by its limit.
  EXPECT_FALSE(p.wait(30));
  p.terminate();
  EXPECT_EQ(p.state(), State::Signalled);
  // SIGKILL is 9, so this is 137.
  EXPECT_EQ(p.exitCode(), 128 + SIGKILL);
  EXPECT_TRUE(p.wait(0));

  Process quick;
  ASSERT_EQ(quick.start("arg_echo", {"--sleep", "0"}), StartError::None);
  EXPECT_TRUE(quick.wait(-1));
  EXPECT_EQ(quick.exitCode(), 0);
}

TEST_F(ProcessTest, StartFailuresAreDistinct) {
  struct Case {
    std::string name;
    StartError expected;
  };
  // A backslash counts as a folder separator like a slash, and even the full path of the right
  // program is refused.
  const Case cases[] = {
      {"missing.exe", StartError::ProgramMissing},
      {"notes", StartError::ProgramMissing},
      {"../prog/arg_echo", StartError::OutsideProgramFolder},
      {"..\\prog\\arg_echo", StartError::OutsideProgramFolder},
      {(prog_ / "arg_echo").string(), StartError::OutsideProgramFolder},
      {"/bin/true", StartError::OutsideProgramFolder},
      {"..", StartError::OutsideProgramFolder},
      {"", StartError::OutsideProgramFolder},
  };
  for (const Case& c : cases) {
    Process p;
    EXPECT_EQ(p.start(c.name, {}), c.expected) << c.name;
    EXPECT_EQ(p.state(), State::NotStarted) << c.name;
    EXPECT_FALSE(p.wait(0)) << c.name;
  }
}

// An opener that finds no viewer for the file ends at once with an error:
// that is a failure the caller can say; one that succeeds is not.
TEST_F(ProcessTest, AnOpenerThatFindsNoViewerIsAFailure) {
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  for (const auto& [code, shown] : {std::pair{3, false}, std::pair{0, true}}) {
    // The temporary stream closes at the end of the statement, before the script is started; the
    // second round overwrites the first.
    std::ofstream(prog_ / "xdg-open") << "#!/bin/sh\nexit " << code << "\n";
    sfs::permissions(prog_ / "xdg-open", sfs::perms::owner_all);
    ::setenv("PATH", (prog_.string() + ":" + path).c_str(), 1);
    EXPECT_EQ(platform::process::showTextFile((prog_ / "notes").string()), shown) << code;
    ::setenv("PATH", path.c_str(), 1);
  }
}

TEST_F(ProcessTest, TextFileGoesToTheViewerAsOneArgument) {
  std::string seen;
  platform::process::setTextViewerHook([&](const std::string& path) {
    seen = path;
    return true;
  });
  EXPECT_TRUE(platform::process::showTextFile("/tmp/a report; rm -rf x.txt"));
  EXPECT_EQ(seen, "/tmp/a report; rm -rf x.txt");
  platform::process::setTextViewerHook({});
  const auto command = platform::process::textViewerCommand("-e report.txt");
  ASSERT_EQ(command.size(), 2u);
  EXPECT_EQ(command[1].front(), '/') << "never taken for an option";
  EXPECT_TRUE(command[1].ends_with("/-e report.txt"));

  // Without a hook the desktop opener is started with the path as its one
  // argument; a stand-in on PATH records what it got.
  const sfs::path bin = root_ / "bin";
  sfs::create_directories(bin);
  const sfs::path record = root_ / "opened";
  {
    // The script writes to a .tmp file and renames it, so that the record is complete once it
    // exists. It names /bin/mv in full because PATH holds only this folder by then.
    std::ofstream script(bin / "xdg-open");
    script << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << record.string() << ".tmp'\n/bin/mv '"
           << record.string() << ".tmp' '" << record.string() << "'\n";
  }
  sfs::permissions(bin / "xdg-open", sfs::perms::owner_all);
  const char* oldPath = std::getenv("PATH");
  // Copied, since setenv may invalidate the pointer that getenv returned.
  const std::string savedPath = oldPath ? oldPath : "";
  ::setenv("PATH", bin.c_str(), 1);
  const bool started = platform::process::showTextFile("/tmp/my \"report\".txt");
  ::setenv("PATH", (root_ / "nowhere").c_str(), 1);
  const bool startedWithoutOpener = platform::process::showTextFile("/tmp/x.txt");
  ::setenv("PATH", savedPath.c_str(), 1);

  EXPECT_TRUE(started);
  EXPECT_FALSE(startedWithoutOpener);
  // showTextFile can return while the opener still runs, so the record gets up to 400 * 5 ms = 2 s
  // to appear.
  for (int i = 0; i < 400 && !sfs::exists(record); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(suite::testing::readBytes(record), "1|/tmp/my \"report\".txt");
}

}  // namespace
