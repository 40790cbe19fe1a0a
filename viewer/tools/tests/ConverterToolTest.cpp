// The conversion tool as support runs it: GRA to GRF and back, the dump,
// and a clear failure for a file it cannot take.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include "viewer/core/tests/RecordingFileTestSupport.h"

namespace viewer {
namespace {

class ConverterToolTest : public test::RecordingFileTest {
 protected:
  // Runs the tool with stdout and stderr into a file; returns its exit code.
  int run(std::vector<std::string> args, std::string* output = nullptr,
          const std::string& tool = std::string(SUITE_PROG_DIR) + "/kurvconv") {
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
  // Values with full precision; the GRA reader's switches as read.
  EXPECT_NE(dump.find("4\t9.9999999999999995e-07\t-0.5"), std::string::npos) << dump;
  EXPECT_NE(dump.find("2\t3\t1000.125"), std::string::npos) << dump;
  EXPECT_NE(dump.find("Adresse anzeigen: 1  Achse anzeigen: 1"), std::string::npos) << dump;
}

TEST_F(ConverterToolTest, DumpShowsZeroBytesInTexts) {
  std::string gra = test::readBytes(copyIn("tmp_from_recorder.gra"));
  const auto at = gra.find("Geschwindigkeit");
  ASSERT_NE(at, std::string::npos);
  gra[at + 1] = '\0';
  test::writeBytes(path("zero.gra"), gra);
  std::string dump;
  ASSERT_EQ(run({"--dump", path("zero.gra")}, &dump), 0);
  EXPECT_NE(dump.find("\"G\\0schwindigkeit"), std::string::npos) << dump;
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

TEST_F(ConverterToolTest, DrawsChartAndLegendIntoAPicture) {
  const std::string png = path("chart.png");
  std::string out;
  ASSERT_EQ(run({"--png", test::dataFile("viewer_writer_layout.gra"), png, "640x400"}, &out), 0) << out;
  const std::string bytes = test::readBytes(png);
  ASSERT_GT(bytes.size(), 24u);
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  // Width and height stand big-endian in the header chunk.
  auto be32 = [&](std::size_t at) {
    return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
           (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
  };
  EXPECT_EQ(be32(16), 640);
  EXPECT_EQ(be32(20), 400);
  EXPECT_EQ(run({"--png", test::dataFile("truncated_values.grf"), path("bad.png")}, &out), 1);
  EXPECT_NE(out.find("k\xC3\xBCrzer"), std::string::npos) << out;
  EXPECT_FALSE(std::filesystem::exists(path("bad.png")));
  EXPECT_EQ(run({"--png", test::dataFile("viewer_writer_layout.gra"), png, "9x9"}), 2);
  EXPECT_EQ(run({"--png", test::dataFile("viewer_writer_layout.gra")}), 2);
}

// The toolkit's widgets come with the picture library alone: the tool
// converts in a program folder without it, and --png names what is missing.
TEST_F(ConverterToolTest, ConvertsWithoutThePictureLibrary) {
  std::filesystem::create_directory(path("prog"));
  const std::string tool = path("prog/kurvconv");
  std::filesystem::copy_file(std::string(SUITE_PROG_DIR) + "/kurvconv", tool);
  ASSERT_EQ(run({copyIn("tmp_from_recorder.gra"), path("rec.GRF")}, nullptr, tool), 0);
  EXPECT_TRUE(std::filesystem::exists(path("rec.GRF")));
  std::string out;
  EXPECT_EQ(run({"--png", path("rec.GRF"), path("chart.png")}, &out, tool), 1);
  EXPECT_NE(out.find(path("prog/kurvconv_picture.so")), std::string::npos) << out;
  EXPECT_FALSE(std::filesystem::exists(path("chart.png")));
}

}  // namespace
}  // namespace viewer
