/*
 * Plays program starts against a temporary tree in which prog is the program folder and config the
 * user's configuration folder. A start is a call of userIniPath, which seeds or merges the user's
 * copy and returns the path to use. get() makes such a call too, so reading a value can itself
 * trigger a merge. Between starts the tests change the user's copy or the shipped file and check
 * which value wins. Both folder overrides hold for the whole process, so TearDown takes them back.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/fs/tests/FailureTools.h"
#include "platform/profile/Profile.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/progdir/UserIni.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

namespace {

using suite::testing::readBytes;
using suite::testing::writeCrLf;

const char* const kShipped = "[Allgemeines]\nSprache=d_\n[HelpHandling]\nmain=1\npj=1\n";

class UserIniTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setProgramFolder(root_ / "prog");
    platform::setUserConfigFolder(root_ / "config");
    writeCrLf(root_ / "prog/TARVOS.ini", kShipped);
  }
  void TearDown() override {
    platform::setProgramFolder("");
    platform::setUserConfigFolder("");
    platform::profile::clearCache();
  }
  std::string userCopy() const { return root_ / "config/Zandrel/Suite/TARVOS.ini"; }
  // A start: every program asks for the main INI first.
  std::string start() const { return platform::userIniPath("TARVOS.ini"); }
  // Gives "leer" for a missing key, which is how the tests recognise a removed one.
  std::string get(const std::string& section, const std::string& key) const {
    return platform::profile::getString(start(), section, key, "leer");
  }

  suite::testing::TempFolder root_{"userini"};
};

TEST_F(UserIniTest, FirstStartCopiesTheProgramFolderFile) {
  EXPECT_EQ(start(), userCopy());
  EXPECT_EQ(readBytes(userCopy()), readBytes(root_ / "prog/TARVOS.ini"));
  ASSERT_EQ(platform::profile::writeString(start(), "Allgemeines", "Sprache", "e_"), 0);
  // The shipped text contains no "e_" of its own, so a hit could only come from the write above
  // reaching the program folder.
  EXPECT_EQ(readBytes(root_ / "prog/TARVOS.ini").find("e_"), std::string::npos);
}

TEST_F(UserIniTest, SecondStartKeepsWhatTheUserSet) {
  ASSERT_EQ(platform::profile::writeString(start(), "Allgemeines", "Sprache", "e_"), 0);
  // The shipped file has no section Ports, so this also covers entries that only the user has.
  ASSERT_EQ(platform::profile::writeString(start(), "Ports", "COM1", "/dev/pts/5"), 0);
  ASSERT_EQ(platform::profile::writeString(start(), "HelpHandling", "main", "0"), 0);
  // The build lays out the program folder again between the two starts.
  writeCrLf(root_ / "prog/TARVOS.ini", kShipped);
  EXPECT_EQ(get("Allgemeines", "Sprache"), "e_");
  EXPECT_EQ(get("Ports", "COM1"), "/dev/pts/5");
  EXPECT_EQ(get("HelpHandling", "main"), "0");
}

TEST_F(UserIniTest, NewerProgramFolderAddsItsNewKeysOnly) {
  ASSERT_EQ(platform::profile::writeString(start(), "Allgemeines", "Sprache", "e_"), 0);
  // Afterwards pj is missing from the user's copy but still present in the version last merged,
  // and that is why the merge does not count it as new.
  ASSERT_EQ(platform::profile::deleteKey(start(), "HelpHandling", "pj"), 0);
  writeCrLf(root_ / "prog/TARVOS.ini",
            "[Allgemeines]\nSprache=d_\n[HelpHandling]\nmain=1\npj=1\nku=1\n[Drives]\nA=/media/a\n");
  // This first read performs the merge: ku and the section Drives are in neither the merged
  // version nor the user's copy, so both are written. The later reads find the recorded version
  // equal to the shipped file and merge nothing.
  EXPECT_EQ(get("HelpHandling", "ku"), "1");
  EXPECT_EQ(get("Drives", "A"), "/media/a");
  EXPECT_EQ(get("Allgemeines", "Sprache"), "e_") << "a user value is never replaced";
  EXPECT_EQ(get("HelpHandling", "pj"), "leer") << "a key the user removed stays removed";
}

TEST_F(UserIniTest, ReadOnlyProgramFolderKeepsTheUsersChanges) {
  ::chmod(root_.path().c_str(), 0777);
  ::chmod((root_ / "prog").c_str(), 0555);
  ::chmod((root_ / "config").c_str(), 0777);
  // As a user who cannot write the program folder: change, then start again.
  const int code = runAsNobody([this] {
    // The result tells the failures apart: 1 for a failed write, 2 for a lost value. The cache is
    // cleared in between so that the value has to come from the file.
    if (platform::profile::writeString(start(), "Allgemeines", "Sprache", "e_") != 0) return 1;
    platform::profile::clearCache();
    return get("Allgemeines", "Sprache") == "e_" ? 0 : 2;
  });
  ::chmod((root_ / "prog").c_str(), 0755);
  if (code == 200) GTEST_SKIP() << "cannot run as another user here";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(platform::profile::getString(root_ / "prog/TARVOS.ini", "Allgemeines", "Sprache", ""), "d_");
}

TEST_F(UserIniTest, UnwritableConfigFolderGivesTheProgramFolderFile) {
  // A file where the folder should be: nothing can be created below it.
  suite::testing::writeBytes(root_ / "config/Zandrel", "not a folder");
  // The folder for the merged version cannot be made below a plain file, so userIniPath falls back
  // to the program folder's path, and reads still work.
  EXPECT_EQ(start(), root_ / "prog/TARVOS.ini");
  EXPECT_EQ(get("Allgemeines", "Sprache"), "d_");
}

TEST_F(UserIniTest, OtherProgramsHaveTheirOwnCopyAndNamesStayPlain) {
  writeCrLf(root_ / "prog/kvxtty.ini", "[ComSettings]\nPort=1\n");
  EXPECT_EQ(platform::userIniPath("kvxtty.ini"), root_ / "config/Zandrel/Suite/kvxtty.ini");
  EXPECT_EQ(platform::profile::getString(platform::userIniPath("kvxtty.ini"), "ComSettings", "Port", ""),
            "1");
  // A name with a path in it skips the user's copy, and the joined path comes back with its ".."
  // unresolved.
  EXPECT_EQ(platform::userIniPath("../TARVOS.ini"), root_ / "prog/../TARVOS.ini");
}

}  // namespace
