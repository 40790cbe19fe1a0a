/*
 * Backs up, deletes and restores the files that belong to one NC program, in a temporary folder.
 * The backups lie beside the originals with ".bak" added, and a restore brings back contents as
 * well as the code file's time. Both the backup and the delete answer 0, or -1 when a file they
 * count on is missing.
 */
#include "nc/core/NcProgramFiles.h"

#include "platform/fs/Fs.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <ctime>
#include <filesystem>

namespace nc {
namespace {

class ProgramFilesTest : public ::testing::Test {
 protected:
  // The entry says "1k4.cod" while the disk has "1K4.COD", so files must be found whatever their
  // case. The e_ text is not named in the entry and must be handled all the same. Each file
  // contains its own name, which shows up any mix-up.
  void SetUp() override {
    program.source = "1k4.ncp";
    program.codeFile = "1k4.cod";
    program.textFile = "d_1k4.txf";
    program.archiveFile = "1k4.zip";
    program.rParamFile = "1k4.fhr";
    program.folder = dir.path() + "/";
    program.slot = 1;
    // The compiler names new files in upper case.
    for (const char* f : {"1k4.ncp", "1K4.COD", "d_1k4.txf", "e_1k4.txf", "1k4.zip", "1k4.fhr", "2k4.ncp"})
      dir.put(f, std::string("content of ") + f);
  }
  bool present(const std::string& name) const { return platform::fs::exists(dir / name); }

  suite::testing::TempFolder dir{"nc-program-files"};
  NcProgramEntry program;
};

TEST_F(ProgramFilesTest, BackupDeleteAndRestoreRoundTrip) {
  // The code's time is its stamp: it comes back with the files.
  const std::time_t compiled = 1700000000;
  const ::utimbuf times{compiled, compiled};
  // Set before the backup, as the backup has to carry this time along.
  ASSERT_EQ(::utime((dir / "1K4.COD").c_str(), &times), 0);
  ASSERT_EQ(backupProgramFiles(program), 0);
  for (const char* f :
       {"1k4.ncp.bak", "1k4.cod.bak", "d_1k4.txf.bak", "e_1k4.txf.bak", "1k4.fhr.bak", "1k4.zip.bak"})
    EXPECT_TRUE(present(f)) << f;
  // With the originals gone, whatever the restore yields can only come from the backups.
  ASSERT_EQ(deleteProgramFiles(program), 0);
  for (const char* f : {"1k4.ncp", "1K4.COD", "d_1k4.txf", "e_1k4.txf", "1k4.fhr", "1k4.zip"})
    EXPECT_FALSE(present(f)) << f;
  EXPECT_TRUE(present("2k4.ncp"));  // another slot's file stays
  ASSERT_EQ(restoreProgramFiles(program), 0);
  // The restored name may be in either case, hence the search; the upper-case content shows that
  // it is the original file's.
  EXPECT_EQ(suite::testing::readBytes(*platform::fs::findExisting(dir / "1k4.cod")), "content of 1K4.COD");
  EXPECT_EQ(platform::fs::modificationTime(*platform::fs::findExisting(dir / "1k4.cod")), compiled);
  EXPECT_EQ(suite::testing::readBytes(dir / "e_1k4.txf"), "content of e_1k4.txf");
  EXPECT_TRUE(present("1k4.zip"));
}

TEST_F(ProgramFilesTest, AMissingFileFailsTheBackupButNotTheArchive) {
  std::filesystem::remove(dir / "1k4.zip");
  EXPECT_EQ(backupProgramFiles(program), 0);  // the archive does not count
  std::filesystem::remove(dir / "1k4.fhr");
  EXPECT_EQ(backupProgramFiles(program), -1);
  EXPECT_EQ(deleteProgramFiles(program), -1);  // goes on after the missing one
  EXPECT_FALSE(present("1k4.ncp"));
}

}  // namespace
}  // namespace nc
