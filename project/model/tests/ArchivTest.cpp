/*
 * Runs CArchivEinstellungen on a copy of the demo project and checks what it loads, what it
 * reports about memory and what it writes to pj.ini. The fixture opens the copied project before
 * each test, while the RecordingSink supplies the report's texts and collects messages. Setters
 * are checked by reading the INI file straight after the call, with no save step between.
 */
#include <gtest/gtest.h>

#include "platform/profile/Profile.h"
#include "project/model/ArchivEinstellungen.h"
#include "project/model/ProjKonfig.h"
#include "project/model/tests/TestSupport.h"

namespace project::model {
namespace {

using test::RecordingSink;
using test::TempDir;
using test::writeCrLf;

class ArchivTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::copyTree(test::progdataDir() + "/Beispiele/Demo", dir.path());
    ASSERT_EQ(konfig.ReadProjectFile(), 0);
    sink.texts = {{16169, "Archiv"},        {16170, "Speicher %s"},   {16171, "Frei %s"},
                  {16172, "Belegt %s"},     {16165, "x Quelle %s"},   {16166, "%d Quelle %s"},
                  {16167, "x Programm %s"}, {16168, "%d Programm %s"}};
  }
  RecordingSink sink;
  TempDir dir;
  // Members are built in the order they are declared: env takes its paths from dir and konfig
  // takes env, so this order has to stay.
  SimpleProjectEnvironment env{dir / "Demo._pr", test::progdataDir()};
  CProjKonfig konfig{env};
};

TEST_F(ArchivTest, LoadsTheControllerAndReportsItsMemory) {
  CArchivEinstellungen a;
  // The count is the number of axes plus one for area 0, which gives the three areas checked
  // below; index 2 is then axis 2.
  a.Load(konfig, dir / "Presse", konfig.GetAchsanzahl() + 1);
  EXPECT_EQ(a.GetAktiv(), 1);
  EXPECT_EQ(a.GetNcQuelle(), 1);
  EXPECT_EQ(a.GetSpeichergroesse(), 131072u);
  ASSERT_EQ(a.Bereiche().size(), 3u);
  EXPECT_EQ(a.Bereiche()[2].aktiv, 0u);  // axis 2 is inactive
  EXPECT_EQ(a.PasstInSpeicher(), 1);
  std::vector<std::string> lines;
  const std::string report = a.BuildSpeicherReport(&lines);
  // The used figure is the sum of the four sizes, 238 + 2048 + 635 + 2000 = 4921, and the free one
  // is 131072 - 4921 = 126151.
  EXPECT_EQ(report,
            "------------\r\nArchiv\r\n------------\r\nSpeicher 131.072\r\n------------\r\nFrei 126.151\r\n"
            "Belegt 4.921\r\n------------\r\nx Quelle 238\r\n1 Quelle 2.048\r\n------------\r\nx Programm 635\r\n"
            "1 Programm 2.000\r\n------------");
  EXPECT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[3], "Speicher 131.072");
}

TEST_F(ArchivTest, SizesAreStoredAndWrittenAtOnce) {
  CArchivEinstellungen a;
  a.Load(konfig, dir / "Presse", 3);
  const std::string pj = dir / "Presse/pj.ini";
  // Kind 0 writes less than the size set, 100 giving "84" and 7 giving "0"; kind 2 writes more,
  // and kind 1 writes the number as given.
  const struct {
    int area, kind;
    unsigned size;
    const char* key;
    const char* written;
  } cases[] = {
      {1, 0, 100, "1cod", "84"},
      {2, 0, 7, "2cod", "0"},
      {1, 2, 100, "1fhr", "600"},
      {0, 1, 4096, "0zip", "4096"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(a.SetGroesse(c.area, c.kind, c.size), 0) << c.key;
    EXPECT_EQ(platform::profile::getString(pj, "Archivierung", c.key, ""), c.written) << c.key;
  }
  EXPECT_EQ(a.SetProgrammGroesse(3, 0, 1), -1);
  EXPECT_EQ(a.SetGroesse(0, 3, 1), -1);
  a.SetAktiv(0);
  a.SetNcQuelle(5);
  EXPECT_EQ(platform::profile::getString(pj, "Archivierung", "Aktiv", ""), "0");
  EXPECT_EQ(platform::profile::getString(pj, "Archivierung", "NC-Quelle", ""), "0");
  EXPECT_TRUE(sink.messages.empty());
}

TEST_F(ArchivTest, FirmwareWithoutArchiveMemory) {
  writeCrLf(dir / "X/version.txt", "[Version]\nHauptVers=5_22\n");
  writeCrLf(dir / "X/pj.ini", "[Archivierung]\nAktiv=ja\n");
  CArchivEinstellungen a;
  a.Load(konfig, dir / "X", 3);
  EXPECT_EQ(a.GetSpeichergroesse(), 0u);
  EXPECT_EQ(a.GetAktiv(), 0);
  EXPECT_EQ(a.PasstInSpeicher(), 1);  // active areas of size 0
  ASSERT_EQ(a.SetGroesse(1, 1, 10), 0);
  EXPECT_EQ(a.PasstInSpeicher(), 1);  // sources count only when they are archived
  ASSERT_EQ(a.SetGroesse(1, 0, 80), 0);
  EXPECT_EQ(a.PasstInSpeicher(), 0);
  ASSERT_EQ(a.SetGroesse(2, 0, 800), 0);  // an inactive area does not count; sources always do here
  // The free figure is signed, so using more than a memory of 0 shows as -80 and does not wrap
  // around.
  EXPECT_NE(a.BuildSpeicherReport().find("Frei -80\r\n"), std::string::npos);
}

// The separator goes before the last three digits and nowhere else, so 1234567 becomes "1234.567".
TEST(ArchivFormatTest, ThousandsGetOneSeparator) {
  const struct {
    long long v;
    const char* text;
  } cases[] = {
      {0, "0"}, {999, "999"}, {1000, "1.000"}, {1234567, "1234.567"}, {-500, "-500"}, {-1500, "-1.500"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatThousands(c.v), c.text);
}

TEST_F(ArchivTest, AFailedWriteIsShown) {
  CArchivEinstellungen a;
  a.Load(konfig, dir / "gone", 1);
  // The folder "gone" was never made, so the write fails; the new value still holds in memory.
  a.SetAktiv(1);
  EXPECT_EQ(a.GetAktiv(), 1);
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.ids()[0], std::vector<int>{16164});
  EXPECT_EQ(std::get<std::string>(sink.messages[0].parts[0].args[0]), dir / "gone/pj.ini");
}

}  // namespace
}  // namespace project::model
