// The archive step after an error-free compile, on a controller folder of
// its own: sizes into "pj.ini", the archive, the memory report and the
// messages of its failures.
#include "nc/core/NcArchiveStep.h"

#include <gtest/gtest.h>

#include "nc/core/NcCompilerConstants.h"
#include "nc/core/tests/ToolOutput.h"
#include "platform/profile/Profile.h"
#include "platform/testing/TempFolder.h"
#include "project/model/ArchivEinstellungen.h"

namespace nc {
namespace {

// Writes a small controller folder, loads the settings from it and runs the step for the program
// in slot 1. The files must exist before the settings load, so tests call controller() before
// run().
class ArchiveStepTest : public ::testing::Test {
 protected:
  void controller(const std::string& memory, const std::string& active, bool withText = true) {
    dir.put("ctl/version.txt", "[Archivierung]\r\nSpeicher=" + memory + "\r\nR-Parameter=6\r\n");
    dir.put("ctl/pj.ini", "[Archivierung]\r\nAktiv=" + active + "\r\nNC-Quelle=1\r\n");
    dir.put("ctl/1k4.ncp", "G01 X=1\r\nM02\r\n");
    // The size matters: 64 * 7 / 8 is the 56 expected under "1cod".
    dir.put("ctl/1k4.cod", std::string(64, '\x80'));
    if (withText) dir.put("ctl/e_1k4.txf", "1\r\nR001 Weg\r\n");
    settings.Load(dir / "ctl", 2, [](int slot) { return slot == 1; });
  }
  NcArchiveOutcome run() { return RunArchiveStep(&settings, program, "Axis 1", 3); }
  std::string pj(const std::string& key) {
    return platform::profile::getString(dir / "ctl/pj.ini", "Archivierung", key, "-", 32);
  }

  // Declared before program, whose initializer already needs the folder's path.
  suite::testing::TempFolder dir{"nc-archive-step"};
  project::model::CArchivEinstellungen settings;
  NcProgramEntry program{
      "1k4.ncp", "Axis 1", "1k4.cod", "e_1k4.txf", "1k4.zip", "1k4.fhr", dir.path() + "/ctl/", 1};
};

TEST_F(ArchiveStepTest, ACleanCompilePacksTheArchiveAndReports) {
  controller("131072", "1");
  const NcArchiveOutcome out = run();
  EXPECT_TRUE(out.report);
  EXPECT_FALSE(out.saveDocument);
  EXPECT_TRUE(out.message.parts.empty());
  EXPECT_FALSE(out.reportLines.empty());
  // The tool lists names in stored order, so this also pins the text file ahead of the source.
  EXPECT_EQ(nc::testing::runTool("unzip -Z1 '" + dir / "ctl/1k4.zip" + "'").output, "e_1k4.txf\n1k4.ncp\n");
  EXPECT_EQ(pj("1cod"), "56") << "seven eighths of the code file";
  // The 3 definitions passed by run() times 6 give 18.
  EXPECT_EQ(pj("1fhr"), "18") << "definitions times the record size";
  EXPECT_NE(pj("1zip"), "-");
}

TEST_F(ArchiveStepTest, FailuresNameTheirFileAndStillReportWhereReached) {
  // A text of 0 stands for no message. The report flag is independent of it: a failure can still
  // report, and the round without archive memory ends silently without one.
  const struct {
    const char* name;
    const char* memory;
    const char* active;
    bool withText;
    bool withCode;
    int text;
    bool report;
  } cases[] = {
      {"no code file", "131072", "1", true, false, archive::kTextNoFileStatus, false},
      {"no text file to pack", "131072", "1", false, true, archive::kTextNotPacked, true},
      {"does not fit", "40", "1", true, true, archive::kTextDoesNotFit, true},
      {"no archive memory", "0", "1", true, true, 0, false},
      {"archiving off", "131072", "0", true, true, 0, true},
  };
  for (const auto& c : cases) {
    controller(c.memory, c.active, c.withText);
    // The folder is shared by the rounds, and controller() merely skips writing the text file; one
    // left by an earlier round has to be removed.
    if (!c.withText) std::remove((dir / "ctl/e_1k4.txf").c_str());
    if (!c.withCode) std::remove((dir / "ctl/1k4.cod").c_str());
    const NcArchiveOutcome out = run();
    EXPECT_EQ(out.message.ids(), c.text ? std::vector<int>{c.text} : std::vector<int>{}) << c.name;
    EXPECT_EQ(out.report, c.report) << c.name;
    // Saving is expected just when a message and a report come together: "does not fit" saves,
    // while "no code file" lacks the report and "archiving off" the message.
    EXPECT_EQ(out.saveDocument, c.text != 0 && c.report) << c.name;
  }
}

}  // namespace
}  // namespace nc
