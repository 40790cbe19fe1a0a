/*
 * Checks which path UserSampleProject returns for a project: the given one if the program folder
 * is writable or the project lies outside it, otherwise that of a copy in the user's data folder.
 * Each test gets a small program folder of its own and switches its write permission with chmod,
 * giving it back before the temporary folder is cleaned up.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/fs/tests/FailureTools.h"
#include "platform/progdir/UserIni.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "project/model/SampleProjects.h"

namespace project::model {
namespace {

class SampleProjects : public ::testing::Test {
 protected:
  void SetUp() override {
    suite::testing::writeBytes(root_ / "prog/Beispiele/Demo/Demo._pr", "[Projekt]\n");
    suite::testing::writeBytes(root_ / "prog/Beispiele/Demo/Presse/pj.ini", "[PosWindows]\n");
    platform::setUserDataFolder(root_ / "data");
  }
  // The data folder is set outside the fixture, so it would otherwise stay in force for later
  // tests.
  void TearDown() override { platform::setUserDataFolder(""); }
  std::string prog() const { return root_ / "prog/"; }

  suite::testing::TempFolder root_{"samples"};
};

TEST_F(SampleProjects, WritableProgramFolderAndOtherProjectsStayWhereTheyAre) {
  EXPECT_EQ(UserSampleProject(prog(), prog() + "Beispiele/Demo/Demo._pr"),
            prog() + "Beispiele/Demo/Demo._pr");
  ::chmod((root_ / "prog").c_str(), 0555);
  // A read-only program folder alone is no reason to copy.
  EXPECT_EQ(UserSampleProject(prog(), root_ / "elsewhere/P._pr"), root_ / "elsewhere/P._pr");
  ::chmod((root_ / "prog").c_str(), 0755);
}

TEST_F(SampleProjects, ReadOnlyProgramFolderOpensTheUsersCopyMadeOnce) {
  ::chmod(root_.path().c_str(), 0777);
  ::mkdir((root_ / "data").c_str(), 0777);
  ::chmod((root_ / "data").c_str(), 0777);
  ::chmod((root_ / "prog").c_str(), 0555);
  const std::string copy = root_ / "data/Zandrel/Suite/Beispiele/Demo/Demo._pr";
  // Permission bits do not hold back root, so the check runs as another user, for whom the data
  // folder was opened above. The codes 1 to 3 tell which step failed.
  const int code = runAsNobody([&] {
    if (UserSampleProject(prog(), prog() + "Beispiele/Demo/Demo._pr") != copy) return 1;
    // The user's edits in the copy survive the next start.
    suite::testing::writeBytes(copy, "[Projekt]\nName=edited\n");
    if (UserSampleProject(prog(), prog() + "Beispiele/Demo/Demo._pr") != copy) return 2;
    return suite::testing::readBytes(copy) == "[Projekt]\nName=edited\n" ? 0 : 3;
  });
  ::chmod((root_ / "prog").c_str(), 0755);
  if (code == 200) GTEST_SKIP() << "cannot run as another user here";
  EXPECT_EQ(code, 0);
  // The copy includes the subfolders, not just the project file.
  EXPECT_EQ(suite::testing::readBytes(root_ / "data/Zandrel/Suite/Beispiele/Demo/Presse/pj.ini"),
            "[PosWindows]\n");
}

}  // namespace
}  // namespace project::model
