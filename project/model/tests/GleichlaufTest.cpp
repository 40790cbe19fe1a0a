/*
 * Builds a group of controllers from their firmware data, stores it in the project file, reads it
 * back and compares it with the controllers. makeProject writes the project file and a version.txt
 * per controller, and loads them into a CProjKonfig on which a test opens a CGleichlaufDlg. The
 * dialog runs without a window, in the order Prepare, OnInitDialog, setters, OnOK. Outcomes are
 * read from the file, the configuration and the recorded messages, so all three have to agree.
 */
#include <gtest/gtest.h>

#include "platform/profile/Profile.h"
#include "project/model/GleichlaufDlg.h"
#include "project/model/tests/TestSupport.h"

namespace project::model {
namespace {

using test::RecordingSink;
using test::TempDir;
using test::writeCrLf;

// One controller of a test project. The folder doubles as the name under which the controller
// appears among the participants.
struct Ctl {
  std::string folder;
  int address;
  int axes;
  std::string firmware;  // [Gleichlauf] body of its version.txt; empty: none
};

// Firmware data that lets a controller take part. The limit of 4 axes holds for the group as a
// whole, and the version has to be the same in its members.
const char* kCapable = "Aktiv=1\nVersion=2\nMaxAnzahlAchsen=4\n";

class GleichlaufTest : public ::testing::Test {
 protected:
  RecordingSink sink;
  test::FixedClock clock{{2006, 3, 2, 9, 5, 7}};
  TempDir dir;
  SimpleProjectEnvironment env{dir / "g._pr", test::progdataDir()};

  // The stored group may be broken on purpose: then the reader's code is not checked.
  void makeProject(const std::vector<Ctl>& ctls, const std::string& group = "", bool strict = true) {
    // The text of the group goes between [Projekt] and [Steuerung1], so a caller has to end it
    // with a line break or the next section header would join its last line.
    std::string text =
        "[Projekt]\nProjektname=G\nVersionsNr.COM-SW PC=5_22m03n03d01x01k01v05\nSteuerungsanzahl=" +
        std::to_string(ctls.size()) + "\n" + group;
    for (std::size_t i = 0; i < ctls.size(); ++i) {
      const Ctl& c = ctls[i];
      text += "[Steuerung" + std::to_string(i + 1) +
              "]\nSteuerungstyp=KVX40\nAdresse=" + std::to_string(c.address) +
              "\nName Inhaltsverzeichnis=" + c.folder +
              "\nKommunikation=9600 n 8 1 selvar 0 115200\nAchsanzahl=" + std::to_string(c.axes) + "\n";
      writeCrLf(dir / (c.folder + "/version.txt"),
                "[Version]\nHauptVers=5_22\n" + (c.firmware.empty() ? "" : "[Gleichlauf]\n" + c.firmware));
    }
    writeCrLf(dir / "g._pr", text);
    // The file is written past the profile functions, whose cache may still hold the previous
    // content; the table tests write the same path in one round after another.
    platform::profile::clearCache();
    konfig = std::make_unique<CProjKonfig>(env);
    const int read = konfig->ReadProjectFile();
    if (strict) {
      // A failed assertion leaves only this function, not the test that called it.
      ASSERT_EQ(read, 0);
    }
  }
  std::string file() const { return test::readBytes(dir / "g._pr"); }
  // A missing key reads as "-", which sets it apart from a key with an empty value.
  std::string key(const std::string& section, const std::string& k) const {
    return platform::profile::getString(dir / "g._pr", section, k, "-");
  }

  std::unique_ptr<CProjKonfig> konfig;
};

TEST_F(GleichlaufTest, BuildsTheGroupFromCapableControllersStoresItAndReadsItBack) {
  // N has no group section in its firmware data and drops out. A and B have 1 + 2 = 3 axes, within
  // the limit of 4; C with 2 more would exceed it.
  makeProject({{"A", 5, 1, kCapable}, {"N", 6, 3, ""}, {"B", 7, 2, kCapable}, {"C", 9, 2, kCapable}});
  CGleichlaufDlg dlg(*konfig);
  ASSERT_EQ(dlg.Prepare(), 1);
  EXPECT_EQ(sink.ids(), (std::vector<std::vector<int>>{{16180}}));         // nothing stored yet
  EXPECT_EQ(dlg.GetParticipants(), (std::vector<std::string>{"A", "B"}));  // C would make 5 axes
  EXPECT_EQ(dlg.GetParticipantText(), "A\r\nB\r\n");
  dlg.OnInitDialog();
  // The index counts within the participants, not the controllers: 1 is B, although N comes second
  // in the project. The keys Master and MasterAdresse follow from it.
  dlg.SetMasterIndex(1);
  dlg.SetMode(2);
  sink.messages.clear();
  ASSERT_EQ(dlg.OnOK(), 1);
  // One address is listed per axis. A has 5; B has 7 and, for its second axis, 7 + 32 = 39.
  EXPECT_EQ(key("Gleichlauf", "AdressListe"), "5 7 39");
  EXPECT_EQ(key("Gleichlauf", "Master"), "B");
  EXPECT_EQ(key("Gleichlauf", "MasterAdresse"), "7");
  EXPECT_EQ(key("Gleichlauf", "Modus"), "2");
  EXPECT_EQ(key("Gleichlauf", "Baudrate"), "1000");
  EXPECT_EQ(key("Gleichlauf", "MaxAnzahlAchsen"), "4");
  // Comes from the fixed clock, 2 March 2006, 9:05:07. Month, day, minute and second have two
  // digits, but the hour has no leading zero: 2006 03 02 9 05 07.
  EXPECT_EQ(key("Steuerung1", "Datumskennung"), "2006030290507");
  EXPECT_EQ(key("Steuerung2", "Datumskennung"), "leer");  // not a participant: as read
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.composed(0), "<16181>\n    - A\n    - B");

  CProjKonfig reread(env);
  // Without this the second reader could be served from the cache and the test would say nothing
  // about the file.
  platform::profile::clearCache();
  ASSERT_EQ(reread.ReadProjectFile(), 0);
  EXPECT_EQ(reread.GetAnzahlTeilnehmer(), 2);
  CGleichlaufDlg again(reread);
  sink.messages.clear();
  // The stored group matches the controllers, so the result is 1 and message 16184 appears.
  // Prepare then adds no message of its own.
  EXPECT_EQ(again.CheckGleichlaufTeilnehmer(1), 1);
  ASSERT_EQ(again.Prepare(), 1);
  EXPECT_EQ(sink.ids(), (std::vector<std::vector<int>>{{16184}}));  // only the check's own report
  EXPECT_EQ(again.GetMasterIndex(), 1);
  again.OnInitDialog();
  EXPECT_EQ(again.GetMode(), 2);
  // Kept to compare the whole file byte for byte; a renewed date stamp alone would show up as a
  // difference.
  const std::string before = file();
  EXPECT_EQ(again.OnOK(), 0);  // unchanged: not rewritten, nothing renewed
  EXPECT_EQ(file(), before);
}

TEST_F(GleichlaufTest, StoredGroupCheck) {
  // A has two axes at 5 and 5 + 32 = 37, B one at 7, so the matching address list is "5 37 7" with
  // a count of 3.
  const std::vector<Ctl> ctls{{"A", 5, 2, kCapable}, {"B", 7, 1, kCapable}};
  const std::string header =
      "[Gleichlauf]\nMaxAnzahlAchsen=4\nAnzahlTeilnehmer=2\nTeilnehmer1=A\nTeilnehmer2=B\n";
  // The result is 1 for a match and 0 for a group that can be read but differs from the
  // controllers. The negative values name the part that could not be read: -1 the number of
  // participants, -2 their names, -3 the addresses. These three show no message.
  const struct {
    const char* what;
    std::string group;
    int result;
    std::vector<std::vector<int>> shown;
  } cases[] = {
      {"match, second axis skipped", header + "AnzahlAdresse=3\nAdressliste=5 37 7\n", 1, {{16184}}},
      {"address changed", header + "AnzahlAdresse=3\nAdressliste=5 37 8\n", 0, {{16183, 16182}}},
      {"participant renamed",
       "[Gleichlauf]\nAnzahlTeilnehmer=2\nTeilnehmer1=A\nTeilnehmer2=Z\nAnzahlAdresse=2\n"
       "Adressliste=5 7\n",
       0,
       {{16183, 16182}}},
      {"no participant count", "[Gleichlauf]\nMaxAnzahlAchsen=4\n", -1, {}},
      {"participant key missing", "[Gleichlauf]\nAnzahlTeilnehmer=2\nTeilnehmer1=A\n", -2, {}},
      {"address list unreadable", header + "AnzahlAdresse=2\nAdressliste=5 x\n", -3, {}},
  };
  for (const auto& c : cases) {
    // Not strict, because some of these groups are incomplete and may make the reader itself
    // return an error.
    makeProject(ctls, c.group, false);
    sink.messages.clear();
    CGleichlaufDlg dlg(*konfig);
    EXPECT_EQ(dlg.CheckGleichlaufTeilnehmer(1), c.result) << c.what;
    EXPECT_EQ(sink.ids(), c.shown) << c.what;
    // Success informs; a mismatch warns.
    if (!sink.messages.empty()) {
      EXPECT_EQ(sink.messages[0].icon, c.result == 1 ? MessageIcon::Information : MessageIcon::Warning)
          << c.what;
    }
  }
}

TEST_F(GleichlaufTest, FirmwareDecidesWhetherTheDialogOpens) {
  // A group that fits both controllers by name and address, so that only the firmware data of B
  // can make the dialog refuse.
  const std::string stored =
      "[Gleichlauf]\nMaxAnzahlAchsen=4\nVersion=2\nAnzahlTeilnehmer=2\nTeilnehmer1=A\n"
      "Teilnehmer2=B\nAnzahlAdresse=2\nAdressliste=5 7\n";
  // The field dissolved tells whether the stored group has to go. Different versions or a single
  // capable controller end it, while missing keys keep the dialog shut but leave the group as it
  // is.
  const struct {
    const char* what;
    std::string firmwareB;
    int message;
    bool dissolved;
  } cases[] = {
      {"versions differ", "Aktiv=1\nVersion=3\nMaxAnzahlAchsen=4\n", 16177, true},
      {"only one capable", "Aktiv=0\n", 16179, true},
      {"keys missing", "Aktiv=1\nVersion=2\n", 16178, false},
  };
  for (const auto& c : cases) {
    makeProject({{"A", 5, 1, kCapable}, {"B", 7, 1, c.firmwareB}}, stored);
    sink.messages.clear();
    CGleichlaufDlg dlg(*konfig);
    EXPECT_EQ(dlg.Prepare(), 0) << c.what;
    ASSERT_FALSE(sink.messages.empty()) << c.what;
    EXPECT_EQ(sink.ids().front(), std::vector<int>{c.message}) << c.what;
    // The section in the file and the participants in memory have to go together; otherwise the
    // next save or read would bring the two apart.
    EXPECT_EQ(file().find("[Gleichlauf]") == std::string::npos, c.dissolved) << c.what;
    EXPECT_EQ(konfig->GetAnzahlTeilnehmer() == 0, c.dissolved) << c.what;
  }
}

TEST_F(GleichlaufTest, AStoredMasterThatNoLongerTakesPartLeavesTheFirstAsMaster) {
  makeProject({{"A", 5, 1, kCapable}, {"B", 7, 1, kCapable}},
              "[Gleichlauf]\nMaxAnzahlAchsen=4\nVersion=2\nAnzahlTeilnehmer=2\nMaster=Z\nTeilnehmer1=A\n"
              "Teilnehmer2=B\nAnzahlAdresse=2\nAdressliste=5 7\n");
  // The stored master Z is not among the participants A and B, so the choice falls back to index
  // 0. That changes the key Master from Z to A, so OnOK has something to store and returns 1
  // instead of 0.
  CGleichlaufDlg dlg(*konfig);
  ASSERT_EQ(dlg.Prepare(), 1);
  dlg.OnInitDialog();
  EXPECT_EQ(dlg.GetMasterName(), "A");
  ASSERT_EQ(dlg.OnOK(), 1);
  EXPECT_EQ(key("Gleichlauf", "Master"), "A");
}

}  // namespace
}  // namespace project::model
