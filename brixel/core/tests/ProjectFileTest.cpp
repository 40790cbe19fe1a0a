// The conversion program's reading of the project file and its one write,
// the two version keys of the converted controller.

#include <gtest/gtest.h>

#include "brixel/core/BrixelConstants.h"
#include "brixel/core/CProjKonfig.h"
#include "brixel/core/tests/BrixelTestSupport.h"
#include "platform/profile/Profile.h"
#include "platform/testing/FileBytes.h"

namespace brixel::testing {
namespace {

namespace R = ProjectResult;

// Controllers are picked by a zero-based index while the file's sections count from one: index 0
// after Read is Steuerung1, and with three controllers SelectController(3) is already out of
// range.
TEST(ProjectFileTest, ReadsTheReducedProject) {
  FixtureFolders f;
  CProjKonfig k;
  k.SetProjectFile(f.projectFile());
  ASSERT_EQ(k.Read(), 0);
  EXPECT_EQ(k.GetProjectName(), "Demo");
  EXPECT_EQ(k.GetControllerCount(), 3);
  EXPECT_EQ(k.GetCurrentIndex(), 0);
  EXPECT_EQ(k.GetProjectDir(), f.project());
  // Without "Hauptvers" the main version is "SW-VersionsNr."; COM 7 reads as 1.
  EXPECT_EQ(k.GetHauptversion(), "4_14");
  EXPECT_EQ(k.GetComPort(), "1");
  std::string name;
  // The return value carries the state of the axis entry: 1 for named and marked, 0 for named but
  // not marked, -2 for an index such as 2 or -1 that this controller does not have. The name
  // arrives through the second argument.
  EXPECT_EQ(k.GetAchse(0, name), 1);
  EXPECT_EQ(name, "xk4.ncp");
  EXPECT_EQ(k.GetAchse(2, name), -2);
  EXPECT_EQ(k.GetAchse(-1, name), -2);
  EXPECT_EQ(k.GetAchsText(1, name), 0);
  EXPECT_EQ(name, "1k4.md");
  ASSERT_TRUE(k.SelectController(1));
  EXPECT_EQ(k.GetAchse(1, name), 0);  // named, not marked
  EXPECT_EQ(k.GetFirmwareMenu(), 1);
  ASSERT_TRUE(k.SelectController(2));
  EXPECT_EQ(k.GetFirmwareMenu(), 0);
  EXPECT_EQ(k.GetComPort(), "2");
  EXPECT_EQ(k.Controller(2)->canBaudraten, (std::vector<std::string>{"125K", "500K"}));
  EXPECT_FALSE(k.SelectController(3));
}

TEST(ProjectFileTest, BrokenProjectsAreRefused) {
  struct Case {
    const char* section;
    const char* key;
    const char* value;  // nullptr: the key is removed
    int code;
  };
  // Each row breaks one key of an otherwise valid project, so the code can only come from that
  // key. Steuerung3 lists two CAN rates, 125K and 500K; raising its count to 3 makes Read look for
  // a third that is not there. The last row is the counterexample that must still read as kOk.
  const Case cases[] = {
      {"Projekt", "Projektname", nullptr, R::kNoProjectName},
      {"Projekt", "Steuerungsanzahl", "0", R::kBadCount},
      {"Projekt", "Steuerungsanzahl", "129", R::kBadCount},
      {"Steuerung2", "Kommunikation", "9600 n 8 1 selvar", R::kBadConnection},
      {"Steuerung3", "AnzahlCANBaudrate", "3", R::kCanBaudrateMissing},
      {"Steuerung1", "Name Inhaltsverzeichnis", "..", R::kBadFolderName},
      {"Steuerung1", "Name Inhaltsverzeichnis", "a/b", R::kBadFolderName},
      {"Steuerung1", "NC-Prog. Achse 1", "leer", R::kOk},  // an empty entry, not an error
  };
  for (const Case& c : cases) {
    // A new fixture per case keeps one broken key from reaching the next case.
    FixtureFolders f;
    if (c.value)
      platform::profile::writeString(f.projectFile(), c.section, c.key, c.value);
    else
      platform::profile::deleteKey(f.projectFile(), c.section, c.key);
    CProjKonfig k;
    k.SetProjectFile(f.projectFile());
    EXPECT_EQ(k.Read(), c.code) << c.key << "=" << (c.value ? c.value : "(none)");
  }
}

TEST(ProjectFileTest, WritingTheVersionChangesOnlyItsTwoKeys) {
  FixtureFolders f;
  const std::string before = suite::testing::readBytes(f.projectFile());
  CProjKonfig k;
  k.SetProjectFile(f.projectFile());
  // Nothing has been read yet, so there is no current controller to write for. The bytes in before
  // were taken earlier, so the comparison at the end would also show a write made by this refused
  // call.
  EXPECT_EQ(k.WriteVersion(), R::kNoCurrent);
  ASSERT_EQ(k.Read(), 0);
  ASSERT_TRUE(k.SelectController(1));
  k.SetSWVersion("5_30b");
  k.SetHauptversion("5_30");
  ASSERT_EQ(k.WriteVersion(), 0);
  std::string expected = before;
  // Both searches start at the section header, because other controllers have version keys of the
  // same name further up. The lengths 20 and 14 cover key, equals sign and old value, as in
  // Hauptvers=5_22. If the old text were not found, replace would throw instead of letting the
  // test pass.
  const auto section = expected.find("[Steuerung2]");
  expected.replace(expected.find("SW-VersionsNr.=5_22a", section), 20, "SW-VersionsNr.=5_30b");
  expected.replace(expected.find("Hauptvers=5_22", section), 14, "Hauptvers=5_30");
  EXPECT_EQ(suite::testing::readBytes(f.projectFile()), expected);
}

}  // namespace
}  // namespace brixel::testing
