/*
 * Drives the controller dialog's logic without a window, on temporary copies of the shipped
 * program data and the demo project. A typical test takes a record from the project, builds the
 * logic in one mode, calls FillControls and then OnOK, and checks the record, the result and the
 * messages caught by the sink. The logic writes accepted values back into the caller's record, so
 * several tests look at the record itself. Label positions and record entries are numbered
 * differently, which matters wherever both appear.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "project/model/ControllerTypeList.h"
#include "project/model/ModelConstants.h"
#include "project/model/ProjKonfig.h"
#include "project/model/SteuerungDlgLogic.h"
#include "project/model/SteuerungsDefinition.h"
#include "project/model/tests/TestSupport.h"

namespace project::model {
namespace {

using Mode = SteuerungDlgMode;
using test::TempDir;

// Members are built from top to bottom: the folder must exist before env takes paths in it, and
// env before konfig refers to it. The sink and the clock install themselves on construction.
// Destruction runs backwards, so the folder goes last and clears the profile cache once nothing
// else is left.
class SteuerungDlgLogicTest : public ::testing::Test {
 protected:
  // The members above are built before any file is copied, so the project is read here explicitly
  // and the catalogue waits in a pointer until its folder is filled.
  void SetUp() override {
    test::copyTree(test::progdataDir(), dir / "prog");
    test::copyTree(test::progdataDir() + "/Beispiele/Demo", dir / "proj");
    ASSERT_EQ(konfig.ReadProjectFile(), 0);
    owned = std::make_unique<CSteuerungsDefinition>(dir / "prog", "d_");
  }
  // A record of two axes and an x entry, as a new controller of the type.
  SteuerungsDaten record(const std::string& hidden, const std::string& hiddenAktiv) const {
    // Works on a copy, so edits by a test leave the controller held in konfig alone. Needs the
    // successful project read of SetUp.
    SteuerungsDaten r = *konfig.GetController(0);
    r.ncHidden = hidden;
    r.ncHiddenAktiv = hiddenAktiv;
    return r;
  }

  TempDir dir;
  test::RecordingSink sink;
  test::FixedClock clock{{2026, 3, 2, 9, 5, 3}};
  SimpleProjectEnvironment env{dir / "proj/Demo._pr", dir / "prog", "d_"};
  CProjKonfig konfig{env};
  std::unique_ptr<CSteuerungsDefinition> owned;
  CSteuerungsDefinition& catalogue() { return *owned; }
};

// Switches work on address - 1. For address 20 and rate 3, 19 is 16 + 3: S1 takes 3, and S2 takes
// 1 for the sixteen plus (3 - 1) * 2, giving 5. From 96 to 127 an offset of 95 is taken off first,
// so 100 leaves 4. Address 40 has zero switches and the offset 39. Addresses 0 and 128 give all
// zeros, and the rates 0 and 9 add nothing to S2.
TEST(SteuerungDlgSwitches, AddressAndCanRateGiveTheSwitchSettings) {
  struct Case {
    int address, can, s1, s2, offset;
  } cases[] = {{1, 0, 0, 0, 0},     {16, 0, 15, 0, 0},  {17, 0, 0, 1, 0},    {20, 3, 3, 5, 0},
               {32, 8, 15, 15, 0},  {40, 0, 0, 0, 39},  {96, 2, 0, 2, 95},   {100, 0, 4, 0, 95},
               {111, 1, 15, 0, 95}, {112, 0, 0, 1, 95}, {127, 4, 15, 7, 95}, {128, 3, 0, 0, 0},
               {0, 5, 0, 0, 0},     {5, 9, 4, 0, 0}};
  for (const auto& c : cases) {
    const auto s = SteuerungDlgLogic::ComputeSwitches(c.address, c.can);
    EXPECT_EQ(s.s1, c.s1) << c.address;
    EXPECT_EQ(s.s2, c.s2) << c.address;
    EXPECT_EQ(s.offset, c.offset) << c.address;
  }
}

TEST_F(SteuerungDlgLogicTest, AddModeListsSwitchTextsAndTheFolderCheck) {
  SteuerungsDaten r = record("", "");
  r.adresse = "20";
  r.canBaudraten = {"125K", "250K", "500K"};
  // Address and rate count from 1 but the list selections from 0, so 20 and 3 are expected as
  // positions 19 and 2.
  r.aktuelleCanBaudrate = 3;
  SteuerungDlgLogic d(konfig, &catalogue(), 0, Mode::Add, 0, r);
  ASSERT_EQ(d.FillControls(), 0);
  EXPECT_EQ(d.OrderNumbers().items, (std::vector<std::string>{"KVX40-0200", "KVX40-0210"}));
  EXPECT_EQ(d.Firmware().items, (std::vector<std::string>{"5_22", "5_07"}));
  EXPECT_EQ(d.Firmware().selected, 0);
  EXPECT_EQ(d.ComPorts().items.size(), 128u);
  EXPECT_EQ(d.Addresses().selected, 19);
  EXPECT_EQ(d.CanRates().selected, 2);
  EXPECT_EQ(d.S1Text(), "S1: 3");
  EXPECT_EQ(d.S2Text(), "S2: 5");
  EXPECT_EQ(d.OffsetText(), "MD Offset: 0");
  // Position 99 is address 100, and 99 - 95 leaves 4 for S1. The texts must follow the selection
  // without another FillControls.
  d.SelectAddress(99);
  EXPECT_EQ(d.S1Text(), "S1: 4");
  EXPECT_EQ(d.OffsetText(), "MD Offset: 95");

  // Folder names: too long restores the old one; bad names keep the dialog open.
  ASSERT_TRUE(d.ChangeName("Presse3"));
  EXPECT_FALSE(d.ChangeName(std::string(31, 'A')));
  EXPECT_EQ(d.FolderName(), "Presse3");
  EXPECT_EQ(sink.ids().back(), (std::vector<int>{txt::kNameTooLong, txt::kNameTooLongTail}));
  for (const char* bad : {"a*", "a/b", "a?", "c:", "..", ""}) {
    // ChangeName refuses only the overlong name and accepts these; OnOK is what rejects them. One
    // dialog serves the whole loop, so a refused OK must leave it usable.
    ASSERT_TRUE(d.ChangeName(bad));
    EXPECT_FALSE(d.OnOK(0, 0, 0, 2)) << bad;
    EXPECT_EQ(sink.ids().back(), std::vector<int>{txt::kBadFolderName}) << bad;
  }
  ASSERT_TRUE(d.ChangeName("Presse"));  // exists and holds files
  EXPECT_FALSE(d.OnOK(0, 0, 0, 2));
  EXPECT_EQ(sink.ids().back(), std::vector<int>{txt::kFolderNotCreated});
  ASSERT_TRUE(d.ChangeName("NEU"));
  // The accepted OK creates the folder. COM position 4 comes back as port 5, while address 100
  // stems from the earlier SelectAddress and not from an argument.
  EXPECT_TRUE(d.OnOK(4, 1, 0, 1));
  EXPECT_TRUE(platform::fs::isDirectory(dir / "proj/NEU"));
  const auto result = d.Result();
  EXPECT_EQ(result.comPort, 5);
  EXPECT_EQ(result.bestellPosition, 1);
  EXPECT_EQ(result.adresse, 100);
  EXPECT_EQ(result.canPosition, 2);
  EXPECT_EQ(result.changed, 1);
}

// Numbers in both strings are record entries: 0 is x, 1 and 2 are the axes. In the second case x
// is hidden and missing from the active string, so it leaves both lists and ends as 0, while axes
// 1 and 2 keep 1 and 0. In the third all are hidden, both lists are empty, and "0 2" alone yields
// the flags 1, 0, 1.
TEST_F(SteuerungDlgLogicTest, HiddenAxesTakeTheirStateOnlyFromNcHiddenAktiv) {
  struct Case {
    const char* hidden;
    const char* hiddenAktiv;
    bool allHidden;
    std::vector<int> inactive, active;  // label positions: axis 1, axis 2, x entry
    std::vector<int> flags;             // entries x, 1, 2 after OK
  } cases[] = {
      // Record: x active, 1 active, 2 inactive.
      {"", "", false, {1}, {0, 2}, {1, 1, 0}},
      {"0", "", false, {1}, {0}, {0, 1, 0}},  // hidden x not named: ends inactive
      {"0 1 2", "0 2", true, {}, {}, {1, 0, 1}},
      {"  2 x 1", "2", false, {}, {0, 2}, {1, 1, 1}},  // reading ends at "x"
  };
  for (const auto& c : cases) {
    SteuerungsDaten r = record(c.hidden, c.hiddenAktiv);
    SteuerungDlgLogic d(konfig, &catalogue(), 0, Mode::Edit, -1, r);
    // The lists are already sorted by the constructor, so they can be checked before FillControls.
    EXPECT_EQ(d.AllHidden(), c.allHidden) << c.hidden;
    EXPECT_EQ(d.InactiveAxes(), c.inactive) << c.hidden;
    EXPECT_EQ(d.ActiveAxes(), c.active) << c.hidden;
    ASSERT_EQ(d.FillControls(), 0);
    EXPECT_TRUE(d.OnOK(0, 0, 0, 0));
    EXPECT_EQ((std::vector<int>{r.achsen[0].aktiv, r.achsen[1].aktiv, r.achsen[2].aktiv}), c.flags)
        << c.hidden;
  }
}

TEST_F(SteuerungDlgLogicTest, EditModeShowsTheCurrentControllerAndRenewsTheIdentifierAfterAnAxisChange) {
  SteuerungsDaten r = record("", "");
  SteuerungDlgLogic d(konfig, &catalogue(), 0, Mode::Edit, -1, r);
  ASSERT_EQ(d.FillControls(), 0);
  EXPECT_EQ(d.OrderNumbers().items, std::vector<std::string>{"KVX40-0200"});
  EXPECT_FALSE(d.OrderNumbers().enabled);
  EXPECT_FALSE(d.Firmware().enabled);
  EXPECT_TRUE(d.CanRates().items.empty());  // the dialog hides the switch display and the CAN box
  // The sink returns an unregistered text as its number in angle brackets; the axis number follows
  // it.
  EXPECT_EQ(d.Label(0), "<16035> 1");
  // Label position 0 is axis 1, which is entry 1 of the record because x occupies entry 0.
  d.DeactivateAxis(0);
  EXPECT_EQ(d.ActiveAxes(), std::vector<int>{2});
  EXPECT_TRUE(d.OnOK(0, 0, 0, 0));
  EXPECT_EQ(sink.ids().front(), std::vector<int>{txt::kAxesChanged});
  EXPECT_EQ(r.achsen[1].aktiv, 0);
  // Drops the cached project file so that the identifier is read from disk, which shows it was
  // really saved.
  platform::profile::clearCache();
  // The fixed clock's 2026-03-02 9:05:03 is joined with month, day, minute and second padded to
  // two digits but the hour left as 9.
  EXPECT_EQ(platform::profile::getString(dir / "proj/Demo._pr", "Steuerung1", "Datumskennung", ""),
            "2026030290503");
  EXPECT_EQ(d.Result().changed, 1);
}

TEST_F(SteuerungDlgLogicTest, ViewModeChangesNothing) {
  SteuerungsDaten r = record("", "");
  const SteuerungsDaten before = r;
  SteuerungDlgLogic d(konfig, &catalogue(), 0, Mode::View, -1, r);
  ASSERT_EQ(d.FillControls(), 0);
  // Both the deactivation and COM position 5 must be ignored, yet OnOK still succeeds, so the
  // dialog can close.
  d.DeactivateAxis(0);
  EXPECT_TRUE(d.OnOK(5, 0, 0, 0));
  EXPECT_EQ(r.achsen[1].aktiv, before.achsen[1].aktiv);
  EXPECT_EQ(r.comPort, before.comPort);
  EXPECT_TRUE(sink.messages.empty());
}

TEST_F(SteuerungDlgLogicTest, ListedValuesAndTheOldFormatConversion) {
  SteuerungsDaten r = record("", "");
  r.bestellnummer = "kvx40-02";  // a prefix, any case
  r.hauptvers = "9_99";
  SteuerungDlgLogic d(konfig, &catalogue(), 0, Mode::Add, 0, r);
  ASSERT_EQ(d.FillControls(), 0);
  // The prefix fits both listed order numbers, and the first one wins.
  EXPECT_EQ(d.OrderNumbers().selected, 0);
  EXPECT_EQ(d.Firmware().selected, 1);  // not listed: the last one, after the message
  EXPECT_EQ(sink.ids().back(), (std::vector<int>{txt::kFirmwareNotListed, txt::kProjectVersion}));
  // The first message names the project's unlisted version and then the version chosen in its
  // place.
  EXPECT_NE(sink.composed(0).find(": 9_99\nalldef.ini: 5_07"), std::string::npos);

  // A nonzero conversion argument narrows the firmware list to 5_22 and locks it, whatever version
  // the record holds.
  SteuerungDlgLogic converting(konfig, &catalogue(), 2, Mode::Add, 0, r);
  ASSERT_EQ(converting.FillControls(), 0);
  EXPECT_EQ(converting.Firmware().items, std::vector<std::string>{"5_22"});
  EXPECT_FALSE(converting.Firmware().enabled);

  // A type without 5_22 cancels the dialog.
  std::filesystem::remove_all(dir / "prog/KVX40/ver5_22");
  // Folder, ini file and cached profile must all go, or 5_22 could still be found. A fresh
  // catalogue is built afterwards, as the fixture's own dates from before the removal. This
  // damages the copied data, so it stays at the end of the test.
  std::filesystem::remove(dir / "prog/alldef.ini");
  platform::profile::clearCache();
  CSteuerungsDefinition older(dir / "prog", "d_");
  SteuerungDlgLogic refused(konfig, &older, 1, Mode::Add, 0, r);
  EXPECT_EQ(refused.FillControls(), -1);
  EXPECT_EQ(sink.ids().back(), std::vector<int>{txt::kNoConversionFirmware});
}

TEST_F(SteuerungDlgLogicTest, TypeChoicesAndDescriptions) {
  const auto all = ControllerTypeChoices(catalogue(), 0);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].name, "KVX40-2");
  EXPECT_EQ(all[1].index, 1);
  // With argument 2 only the second type remains, while 0 lists both.
  const auto only = ControllerTypeChoices(catalogue(), 2);
  ASSERT_EQ(only.size(), 1u);
  EXPECT_EQ(only[0].name, "KVX40-2");
  // The starting text holds no type name, so finding one proves that the description was read. An
  // unknown language prefix and a name leading out of the folder both give -1.
  std::string text = "x";
  EXPECT_EQ(ReadTypeDescription(dir / "prog/", "e_", "KVX40", text), 0);
  EXPECT_NE(text.find("KVX40"), std::string::npos);
  EXPECT_EQ(ReadTypeDescription(dir / "prog/", "x_", "KVX40", text), -1);
  EXPECT_EQ(ReadTypeDescription(dir / "prog/", "e_", "..", text), -1);
}

}  // namespace
}  // namespace project::model
