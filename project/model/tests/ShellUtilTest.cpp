/*
 * Checks helper functions for controller numbers, rounding, time stamps and firmware folders, and
 * the line list CZeilenListe. The tests share no data: those that need files make a temporary
 * folder, and the clock is replaced only inside the test that uses it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "project/model/ShellUtil.h"
#include "project/model/ZeilenListe.h"
#include "project/model/tests/TestSupport.h"

namespace project::model {
namespace {

using test::TempDir;
using test::writeCrLf;

TEST(ShellUtilTest, AppendControllerNumber) {
  std::string s = "Steuerung";
  // The index counts from 0 and the name from 1. A negative index is refused and the text stays as
  // it was.
  EXPECT_EQ(AppendControllerNumber(s, 0), 0);
  EXPECT_EQ(s, "Steuerung1");
  EXPECT_EQ(AppendControllerNumber(s, -1), -1);
  EXPECT_EQ(s, "Steuerung1");
}

TEST(ShellUtilTest, Round3HalfAwayFromZeroAlsoBeyond32Bit) {
  // The first pair are ties, as 1234.5 thousandths go to 1235. The large values exceed 32 bits
  // once multiplied: 5000000.1234 becomes 5000000123.4, while 2147483.647 lands exactly on the
  // largest signed value.
  const struct {
    double in, out;
  } cases[] = {
      {1.2345, 1.235},
      {-1.2345, -1.235},
      {0.0004, 0.0},
      {2.0, 2.0},
      {2147483.647, 2147483.647},
      {5000000.1234, 5000000.123},
      {-9876543.2105, -9876543.211},
  };
  for (const auto& c : cases) EXPECT_NEAR(Round3(c.in), c.out, 1e-6) << c.in;
}

TEST(ShellUtilTest, DateTimeStampFromTheClock) {
  test::FixedClock clock({2006, 3, 2, 9, 5, 7});
  int date = 0, time = 0;
  ASSERT_EQ(GetDateTimeStamp(date, time), 0);
  EXPECT_EQ(date, 20060302);
  // 9 * 10000 + 5 * 100 + 7; as a number it has no leading zero.
  EXPECT_EQ(time, 90507);
  clock.available = false;
  EXPECT_EQ(GetDateTimeStamp(date, time), -1);
}

TEST(ShellUtilTest, FileStampsAndComparisons) {
  TempDir dir;
  writeCrLf(dir / "a", "a");
  writeCrLf(dir / "b", "b");
  test::setModified(dir / "a", 2006, 3, 2, 9, 5, 3);
  test::setModified(dir / "b", 2006, 3, 2, 10, 0, 0);
  int date = 0, time = 0;
  std::string dateText, timeText;
  ASSERT_EQ(GetFileStamp(dir / "a", date, time, dateText, timeText), 0);
  EXPECT_EQ(date, 20060302);
  EXPECT_EQ(time, 90503);
  EXPECT_EQ(dateText, "2006-03-02");
  EXPECT_EQ(timeText, "9:05:03");
  EXPECT_EQ(GetFileStamp(dir / "none", date, time, dateText, timeText), -1);

  // Mode 2 compares a file with a stamp given as text, mode 1 with a second file. The result is 1
  // if the first is newer, -1 if older, and -2 if a file is missing.
  EXPECT_EQ(CompareFileStamp(2, dir / "a", "2006-03-02/09:05:03"), 0);
  EXPECT_EQ(CompareFileStamp(2, dir / "a", "2006-03-02/09:05:02"), 1);
  EXPECT_EQ(CompareFileStamp(2, dir / "a", "2007-01-01/00:00:00"), -1);
  EXPECT_EQ(CompareFileStamp(1, dir / "a", dir / "b"), -1);
  EXPECT_EQ(CompareFileStamp(1, dir / "b", dir / "a"), 1);
  EXPECT_EQ(CompareFileStamp(1, dir / "a", dir / "a"), 0);
  EXPECT_EQ(CompareFileStamp(1, dir / "a", dir / "none"), -2);
}

void versionFolder(const TempDir& dir, const std::string& name, const std::string& body) {
  writeCrLf(dir / ("KVX40/" + name + "/version.txt"), "[Version]\n" + body);
}

TEST(ShellUtilTest, FirmwareVersionsSkipOldPcAndForeignFirmware) {
  TempDir dir;
  versionFolder(dir, "ver5_22", "HauptVers=5_22\nPC=8\n");
  versionFolder(dir, "VER5_07", "vers=5_07\nPC=7\nFirmware=1\n");
  versionFolder(dir, "ver4_14", "HauptVers=4_14\nPC=4\n");
  versionFolder(dir, "ver6_00", "HauptVers=6_00\nPC=9\nFirmware=0\n");
  std::filesystem::create_directories(dir / "KVX40/other");
  std::vector<std::string> versions{"stale"};
  // 4_14 drops out for PC=4, 6_00 for Firmware=0, and "other" is no version folder. 5_07 is
  // accepted through the key vers. The old list content goes, and the lower-case path finds KVX40.
  ASSERT_EQ(ListFirmwareVersions(dir / "kvx40", versions), 0);
  EXPECT_EQ(versions, (std::vector<std::string>{"5_07", "5_22"}));
  EXPECT_EQ(FilterNewerVersions("", versions), 2);
  EXPECT_EQ(versions, (std::vector<std::string>{"5_22", "5_07"}));
  std::vector<std::string> newer{"5_07", "5_22", "6_01"};
  // The given version itself drops out too; the rest is returned newest first, with its count.
  EXPECT_EQ(FilterNewerVersions("5_07", newer), 2);
  EXPECT_EQ(newer, (std::vector<std::string>{"6_01", "5_22"}));
}

TEST(ShellUtilTest, FirmwareScanResultIsTheLastFoldersOne) {
  TempDir dir;
  versionFolder(dir, "ver5_22", "HauptVers=5_22\nPC=8\n");
  versionFolder(dir, "ver9_broken", "PC=8\n");  // sorts last: the scan fails
  std::vector<std::string> versions{"kept"};
  // A failed scan leaves the caller's list untouched.
  EXPECT_EQ(ListFirmwareVersions(dir / "KVX40", versions), -1);
  EXPECT_EQ(versions, (std::vector<std::string>{"kept"}));
  // A folder skipped for its PC value counts as success, so the scan now ends well.
  versionFolder(dir, "ver9_broken", "HauptVers=9_00\nPC=4\n");
  versionFolder(dir, "ver0_broken", "PC=8\n");  // sorts first: silently skipped
  EXPECT_EQ(ListFirmwareVersions(dir / "KVX40", versions), 0);
  EXPECT_EQ(versions, (std::vector<std::string>{"5_22"}));
}

TEST(ShellUtilTest, LineListReadsPiecesOfAtMost255Bytes) {
  TempDir dir;
  const std::string longLine(300, 'x');
  writeCrLf(dir / "old.txt", "first\n\n" + longLine + "\nlast");
  CZeilenListe list;
  EXPECT_EQ(list.Read(dir / "missing.txt"), -1);
  ASSERT_EQ(list.Read(dir / "old.txt"), 0);
  // The 300 bytes become two entries, 255 and 45. The empty line counts, and so does the last one
  // without a line end.
  ASSERT_EQ(list.GetCount(), 5);
  EXPECT_EQ(list.Lines()[0], "first");
  EXPECT_EQ(list.Lines()[1], "");
  EXPECT_EQ(list.Lines()[2], std::string(255, 'x'));
  EXPECT_EQ(list.Lines()[3], std::string(45, 'x'));
  EXPECT_EQ(list.Lines()[4], "last");
}

}  // namespace
}  // namespace project::model
