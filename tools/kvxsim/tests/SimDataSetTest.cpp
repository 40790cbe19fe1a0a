// A controller seeded from a controller folder of a project holds that
// controller's data: the sample data set's two controllers.
#include "tools/kvxsim/SimSeed.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "tools/kvxsim/SimDataCommands.h"
#include "tools/kvxsim/SimSampleCurves.h"

namespace tools::kvxsim {
namespace {

// The station and the sample curves are in place before the folder is read, so the tests see what
// seeding leaves on top of them. A failed seeding is reported with its reason but the state is
// still returned, as a fatal assertion cannot be used in a function that returns a value.
SimState seeded(int station, const std::string& folder) {
  SimState s;
  s.station = static_cast<std::uint8_t>(station);
  loadSampleCurves(s);
  std::string error;
  EXPECT_EQ(seedFromController(s, std::string(KVXSIM_SAMPLE_DATA) + "/" + folder, error), 0) << error;
  return s;
}

// The items of the identification behind "PK", without the NC dates.
std::string itemsWithoutDates(const SimState& s) {
  // Works on a copy because the dates are overwritten. They depend on the code files on disk, so a
  // fixed "D" makes the text comparable; it shows up as @n0D and @n1D in the expected items.
  SimState copy = s;
  for (auto& [type, program] : copy.ncPrograms) program.date = "D";
  return ncStampItems(copy) + copy.identification;
}

TEST(SimDataSet, IdentificationAndProgramsComeFromTheProjectRecordAndTheFolder) {
  struct Case {
    int station;
    const char* folder;
    std::string items;
    bool slot0Archive, slot1Archive;
  };
  const Case cases[] = {
      {5, "Presse", "@n0D@z011@n1D@z111@tKVX40@v5_22@i5_22a@p2006030290507@NPresse@A2", true, true},
      {7, "Stanze", "@n0D@z010@n1D@z100@tKVX40@v5_22@i5_22a@p2006030290511@NStanze@A2", true, false},
  };
  for (const Case& c : cases) {
    const SimState s = seeded(c.station, c.folder);
    EXPECT_EQ(itemsWithoutDates(s), c.items) << c.folder;
    // Slot 0 is the program under key 'X' and slot 1 the one under key '0', so the key is not the
    // slot number.
    EXPECT_EQ(s.ncPrograms.at('X').archive.empty(), !c.slot0Archive) << c.folder;
    EXPECT_EQ(s.ncPrograms.at('0').archive.empty(), !c.slot1Archive) << c.folder;
    // Just the length is checked, as the date itself varies with the file.
    EXPECT_EQ(s.ncPrograms.at('X').date.size(), 14u) << c.folder << ": dated as its code file";
  }
}

TEST(SimDataSet, BlocksDefinitionsAndValuesComeFromTheFolder) {
  const SimState presse = seeded(5, "Presse");
  const SimState stanze = seeded(7, "Stanze");
  EXPECT_EQ(presse.busTable.size(), 2996u);
  EXPECT_TRUE(stanze.busTable.empty()) << "a folder without a bus table";
  // The group of stations 5 and 7 with 5 as its master.
  ASSERT_EQ(presse.syncRun.size(), 764u);
  // Offset 37 holds the role of the station the block was built for, so the two controllers of one
  // group differ here.
  EXPECT_EQ(presse.syncRun[37], 1) << "master";
  EXPECT_EQ(stanze.syncRun[37], 2) << "slave";
  EXPECT_EQ(presse.syncRun[43], 2);
  // The station numbers of the group stand as raw bytes, one each, with the master's first.
  EXPECT_EQ(presse.syncRun.substr(52, 2), "\x05\x07");
  // The explicit length brings the terminating null into the comparison; without it the string
  // would end after six characters.
  EXPECT_EQ(presse.syncRun.substr(184, 7), std::string("Presse\0", 7));
  EXPECT_EQ(presse.values.at('M').at(0).at(1).text, "Presse links");
  EXPECT_EQ(stanze.values.at('M').at(1).at(1).text, "Vorschub");
  // The definitions of each set are those of its own R-parameter file.
  const std::string& r1 = presse.setDefinitions.at('R').at(1).at(1).wire;
  EXPECT_EQ(r1.substr(0, 4), "R001");
  // Set 1 has 12.500 in its R001 definition and set 0 must not, so reading one file for both sets
  // fails one of these two checks.
  EXPECT_NE(r1.find("12.500"), std::string::npos) << r1;
  EXPECT_EQ(presse.setDefinitions.at('R').at(0).at(1).wire.find("12.500"), std::string::npos);
  EXPECT_EQ(stanze.curves.at(1).points.size(), 5u);
  // Points are whole numbers in thousandths: x 50 and y 4 are held as 50000 and 4000.
  EXPECT_EQ(stanze.curves.at(1).points[1], std::make_pair(50000, 4000)) << "x then y, times 1000";
  // The same curve number has four points here and five in the other folder, so mixed-up folders
  // would be noticed.
  EXPECT_EQ(presse.curves.at(1).points.size(), 4u);
}

// The monitor answers what the folder's own check script expects, whatever
// the identification; a folder without a script leaves the echo.
TEST(SimDataSet, MonitorRepliesComeFromTheFoldersCheckScript) {
  const SimState stanze = seeded(7, "Stanze");
  // The whole map is compared, so a surplus reply fails as well as a missing one.
  EXPECT_EQ(stanze.monitorAnswers,
            (std::map<std::string, std::string>{{"vk", "5_22a"}, {"ar", "0"}, {"hd", "aus"}}));
  EXPECT_TRUE(seeded(5, "Presse").monitorAnswers.empty());
  SimState given;
  // Seeding fills in just the replies that are not there yet: "vk" keeps 5_07 although the script
  // gives 5_22a, while "hd" is added.
  given.monitorAnswers["vk"] = "5_07";  // a reply set on the command line stays
  std::string error;
  ASSERT_EQ(seedFromController(given, std::string(KVXSIM_SAMPLE_DATA) + "/Stanze", error), 0) << error;
  EXPECT_EQ(given.monitorAnswers.at("vk"), "5_07");
  EXPECT_EQ(given.monitorAnswers.at("hd"), "aus");
}

TEST(SimDataSet, AFolderItCannotServeIsRefusedWithTheReason) {
  struct Case {
    const char* name;
    std::string folder;  // inside a copy of the sample data set
    // Runs on the copied project before seeding and brings about the one condition the case is
    // named for.
    std::function<void(const std::string& project)> damage;
    const char* reason;
  };
  const Case cases[] = {
      {"no project file beside it", "Presse",
       [](const std::string& project) { std::filesystem::remove(project + "/Anlage._pr"); },
       "no project file"},
      {"a folder the project file does not name", "Halle",
       [](const std::string& project) { std::filesystem::create_directory(project + "/Halle"); },
       "names no controller folder Halle"},
      {"a damaged bus table", "Presse",
       [](const std::string& project) {
         // Opening the stream truncates the table, and the temporary closes at the end of the
         // statement, so the bad record is on disk before seeding reads it.
         std::ofstream(project + "/Presse/bustabelle.abs") << "S2 no record\n";
       },
       "bustabelle.abs"},
  };
  for (const Case& c : cases) {
    // Each case damages its own copy, which keeps the sample data and the other cases intact.
    suite::testing::TempFolder temp("kvxsim-dataset");
    const std::string project = temp.path() + "/Anlage";
    suite::testing::copyTree(KVXSIM_SAMPLE_DATA, project);
    c.damage(project);
    SimState s;
    std::string error;
    EXPECT_EQ(seedFromController(s, project + "/" + c.folder, error), -1) << c.name;
    // The reason is looked for as a part of the message, so the wording around it may change but
    // the named file or folder must stay.
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

}  // namespace
}  // namespace tools::kvxsim
