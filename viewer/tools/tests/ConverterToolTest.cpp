// The conversion tool as support runs it: GRA to GRF and back, the dump,
// and a clear failure for a file it cannot take.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include "viewer/core/tests/RecordingFileTestSupport.h"

namespace viewer {
namespace {

class ConverterToolTest : public test::TempFolder {
 protected:
  // Runs the tool with stdout and stderr into a file; returns its exit code.
  int run(std::vector<std::string> args, std::string* output = nullptr) {
    const std::string tool = std::string(SUITE_PROG_DIR) + "/kurvconv";
    const std::string out = path("output.txt");
    const pid_t pid = fork();
    if (pid == 0) {
      const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(fd, 1);
      dup2(fd, 2);
      std::vector<char*> argv{const_cast<char*>(tool.c_str())};
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(tool.c_str(), argv.data());
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (output) *output = test::readBytes(out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

TEST_F(ConverterToolTest, ConvertsBothWaysAndDumps) {
  const std::string gra = copyIn("tmp_from_recorder.gra");
  ASSERT_EQ(run({gra, path("rec.GRF")}), 0);
  ASSERT_EQ(run({path("rec.GRF"), path("back.gra")}), 0);
  std::string dump;
  ASSERT_EQ(run({"--dump", path("back.gra")}, &dump), 0);
  // Names are cut to the GRF's 18 characters on the way.
  EXPECT_NE(dump.find("Kanal 0: \"Geschwindigkeit \xC3\x96l\" [-] Achse 0"), std::string::npos) << dump;
  EXPECT_NE(dump.find("Kanal 1: \"Sollwert Druckregl\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("4\t1e-06\t-0.5"), std::string::npos) << dump;
  EXPECT_NE(dump.find("2\t3\t1000.125"), std::string::npos) << dump;
}

TEST_F(ConverterToolTest, ReportsFailuresWithTheirText) {
  std::string out;
  EXPECT_EQ(run({test::dataFile("truncated_values.grf"), path("x.gra")}, &out), 1);
  EXPECT_NE(out.find("Die Datei ist k\xC3\xBCrzer, als ihr Kopf angibt."), std::string::npos) << out;
  EXPECT_EQ(run({test::dataFile("writer_layout.grf"), path("x.csv")}, &out), 1);
  EXPECT_NE(out.find("F\xC3\xBCr diese Erweiterung existiert kein Dateifilter."), std::string::npos);
  EXPECT_EQ(run({"--help", "x"}), 2);
  EXPECT_FALSE(std::filesystem::exists(path("x.gra")));
}

}  // namespace
}  // namespace viewer
