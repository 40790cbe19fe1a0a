// The program brixel from the program folder as an unattended caller starts
// it: hidden, converting the sample's controller, answering the caller's
// window with the result packet.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/copydata/CopyDataEndpoint.h"
#include "platform/profile/Profile.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

namespace brixel {
namespace {

using platform::copydata::CopyDataEndpoint;
using platform::copydata::Packet;

constexpr std::uint32_t kResultPacket = 0x03834864;

class BrixelProgramTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "brixel_program_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }
  void SetUp() override {
    ::setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
    std::filesystem::copy(std::string(SUITE_SOURCE_DIR) + "/progdata/Beispiele/Demo", dir_ / "Demo",
                          std::filesystem::copy_options::recursive);
    // The desktop's text viewer, which the report is offered to.
    suite::testing::writeBytes(dir_ / "bin/xdg-open",
                               "#!/bin/sh\necho \"$1\" >> \"" + (dir_ / "viewer") + "\"\n");
    std::filesystem::permissions(dir_ / "bin/xdg-open", std::filesystem::perms::owner_all);
    caller_ = std::make_unique<CopyDataEndpoint>([this](const Packet& p) { packets_.push_back(p); });
  }

  // Runs the program to its end; its exit code (-1: it did not end in time).
  int run(const std::vector<std::string>& arguments) {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", QString::fromStdString(dir_.path()));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(dir_ / "config"));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime_.path()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("PATH", QString::fromStdString(dir_ / "bin") + ":" + env.value("PATH"));
    program.setProcessEnvironment(env);
    QStringList args;
    for (const std::string& a : arguments) args << QString::fromStdString(a);
    program.start(QStringLiteral(SUITE_PROG_DIR "/brixel"), args);
    caller_->AcceptOnlyFrom(static_cast<pid_t>(program.processId()));
    QElapsedTimer t;
    t.start();
    while (program.state() != QProcess::NotRunning && t.elapsed() < 60000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      program.waitForFinished(5);
    }
    QCoreApplication::processEvents();
    stderr_ = program.readAllStandardError().toStdString();
    if (program.state() != QProcess::NotRunning) {
      program.kill();
      program.waitForFinished();
      return -1;
    }
    return program.exitCode();
  }

  // Puts the project's first controller on an older firmware than the
  // newest installed and converts it hidden, its result sent to caller_.
  int convertHidden(const std::string& project) {
    platform::profile::writeString(project, "Steuerung1", "SW-VersionsNr.", "5_07");
    platform::profile::writeString(project, "Steuerung1", "Hauptvers", "5_07");
    char handle[16];
    std::snprintf(handle, sizeof handle, "%x", caller_->Handle());
    return run({"/p:\"" + project + "\"", "/n:0", "/s:e", "/w:0", "/f:f", std::string("/h:") + handle});
  }

  suite::testing::TempFolder dir_{"brixel-program"};
  suite::testing::TempFolder runtime_{"brixel-runtime"};
  std::unique_ptr<CopyDataEndpoint> caller_;
  std::vector<Packet> packets_;
  std::string stderr_;
};

TEST_F(BrixelProgramTest, AHiddenRunConvertsTheSampleControllerAndAnswersZero) {
  // The sample's press runs an older firmware than the newest installed.
  const std::string project = dir_ / "Demo/Demo._pr";
  ASSERT_EQ(convertHidden(project), 0) << stderr_;
  ASSERT_EQ(packets_.size(), 1u) << stderr_;
  EXPECT_EQ(packets_[0].dwData, kResultPacket);
  EXPECT_EQ(packets_[0].bytes, "0") << stderr_;
  EXPECT_EQ(platform::profile::getString(project, "Steuerung1", "Hauptvers", ""), "5_22");
  EXPECT_TRUE(std::filesystem::exists(dir_ / "Demo/Presse/convert.txt"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "Demo/Presse/bilder/presse.jpg"));
  for (const char* work : {"Original", "tempneu", "tempori", "tempalt"})
    EXPECT_FALSE(std::filesystem::exists(dir_ / ("Demo/" + std::string(work)))) << work;
  // Hidden, it declined the offer of the report: the text viewer never
  // started, and no setting of the user's was written.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "viewer"));
  EXPECT_NE(stderr_.find("convert.txt"), std::string::npos) << stderr_;
  EXPECT_FALSE(std::filesystem::exists(dir_ / "config")) << stderr_;
}

// The project file names the folder in Windows-1252, the disk in UTF-8.
TEST_F(BrixelProgramTest, AControllerInAFolderWithAnUmlautConverts) {
  const std::string project = dir_ / "Demo/Demo._pr";
  const std::string disk =
      "Presse S\xC3\xBC"
      "d";
  std::filesystem::rename(dir_ / "Demo/Presse", dir_ / ("Demo/" + disk));
  platform::profile::writeString(project, "Steuerung1", "Name Inhaltsverzeichnis",
                                 "Presse S\xFC"
                                 "d");
  ASSERT_EQ(convertHidden(project), 0) << stderr_;
  ASSERT_EQ(packets_.size(), 1u) << stderr_;
  EXPECT_EQ(packets_[0].bytes, "0") << stderr_;
  EXPECT_EQ(platform::profile::getString(project, "Steuerung1", "Hauptvers", ""), "5_22");
  EXPECT_EQ(
      platform::profile::getString(dir_ / ("Demo/" + disk + "/version.txt"), "Version", "HauptVers", ""),
      "5_22");
  std::vector<std::string> entries;
  for (const auto& e : std::filesystem::directory_iterator(dir_ / "Demo"))
    entries.push_back(e.path().filename());
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"Demo._pr", "Foerder", disk, "pj.ini"}));
}

}  // namespace
}  // namespace brixel
