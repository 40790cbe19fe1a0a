/*
 * Checks how CProjKonfig reads, changes and writes the project file: a [Projekt] section, a
 * numbered [Steuerung] section for each controller and an optional [Gleichlauf] section. Many
 * tests build the text from two constants, alter a key with replaced, store it through read and
 * look at the return code, the getters or the bytes on disk. Keys are also read and written
 * through the profile layer, whose cache is cleared where a test must see the disk. Later tests
 * let two configurations or two processes write one file and check that neither undoes the other's
 * changes.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/profile/Profile.h"
#include "platform/text/Text.h"
#include "project/model/ArchivEinstellungen.h"
#include "project/model/ProjKonfig.h"
#include "project/model/tests/TestSupport.h"

namespace project::model {
namespace {

using test::RecordingSink;
using test::TempDir;
using test::writeCrLf;
namespace stdfs = std::filesystem;

// The count here must agree with the number of [Steuerung] sections a test appends. Lines end in
// \n and are turned into CR LF when the file is written.
const char* kHeader =
    "[Projekt]\nProjektname=P\nVersionsNr.COM-SW PC=5_22m03n03d01x01k01v05\nSteuerungsanzahl=1\n";
// The section is left open at its end: keys a test appends without a section line of their own
// still belong to [Steuerung1]. Axis 2 has an MD entry but no NC program, which the axis tests
// rely on.
const char* kController =
    "[Steuerung1]\nSteuerungstyp=KVX40\nBestellnummer=B\nSW-VersionsNr.=5_22a\nHauptvers=5_22\n"
    "Datumskennung=1\nAdresse=3\nName=N\nName Inhaltsverzeichnis=C1\nCOM=2\n"
    "Kommunikation=9600 n 8 1 selvar 0 115200\nDefDiagnose=diagnose.def\nAchsanzahl=2\n"
    "NC-Prog. Achse x=xk4.ncp 1\nNC-Prog. Achse 1=1k4.ncp 0\nMD Achse 2=2k4.md\n";

// Changes the first occurrence only. A text that does not contain from comes back unchanged, so
// from must match the constants letter by letter or the test runs on unaltered input.
std::string replaced(std::string s, const std::string& from, const std::string& to) {
  const auto pos = s.find(from);
  if (pos != std::string::npos) s.replace(pos, from.size(), to);
  return s;
}

class ProjectFileTest : public ::testing::Test {
 protected:
  RecordingSink sink;
  TempDir dir;
  SimpleProjectEnvironment env{dir / "p._pr", test::progdataDir()};

  // Always writes p._pr, while k reads the file named in env, so it is of use only as long as both
  // are the same. The cache is cleared because the same path is written again and again within a
  // test.
  int read(const std::string& text, CProjKonfig& k) {
    writeCrLf(dir / "p._pr", text);
    platform::profile::clearCache();
    return k.ReadProjectFile();
  }
};

TEST_F(ProjectFileTest, SampleProjectReadsAndWritesBackByteIdentical) {
  const std::string sample = test::progdataDir() + "/Beispiele/Demo/Demo._pr";
  test::copyTree(test::progdataDir() + "/Beispiele/Demo", dir.path());
  env.projectFile = dir / "Demo._pr";
  CProjKonfig k(env);
  ASSERT_EQ(k.ReadProjectFile(), 0);
  EXPECT_EQ(k.GetProjectName(), "Demo");
  ASSERT_EQ(k.GetControllerCount(), 2);
  EXPECT_EQ(k.GetAnzahlTeilnehmer(), 2);
  ASSERT_EQ(k.SelectController(1), 0);
  // The literal is split because d is a hex digit and would otherwise be taken into the escape
  // \xFC. After \xF6 comes r, which is none, so no split is needed there.
  EXPECT_EQ(k.GetName(),
            "F\xF6rderband S\xFC"
            "d");  // Windows-1252 bytes as stored
  EXPECT_EQ(k.GetVerbindung().kind, 3);
  EXPECT_EQ(k.GetCANBaudrateAnzahl(), 4);
  ASSERT_EQ(k.WriteProjectFile(), 0);
  EXPECT_EQ(test::readBytes(dir / "Demo._pr"), test::readBytes(sample));
}

TEST_F(ProjectFileTest, AProjectFromWindowsOpens) {
  // CR LF, Windows-1252, section names in other letter case, the file and its
  // folders on disk in other letter case than the project names them.
  writeCrLf(
      dir / "KUNDE/Anlage._PR",
      "[PROJEKT]\nprojektname=M\xFChle\nVersionsNr.COM-SW PC=5_22m03n03d01x01k01v05\nSTEUERUNGSANZAHL=1\n"
      "[steuerung1]\nSteuerungstyp=kvx40\nName=Gr\xFC\xDF"
      "e\nName Inhaltsverzeichnis=Achse\n"
      "Kommunikation=9600 n 8 1 selvar 0\nAchsanzahl=1\nnc-prog. achse 1=1k4.ncp 1\n");
  writeCrLf(dir / "KUNDE/ACHSE/VERSION.TXT", "[ARCHIVIERUNG]\nSpeicher=5\n");
  // Folder and file are given in lower case, while the disk has KUNDE/Anlage._PR; the read must
  // find them all the same.
  env.projectFile = dir / "kunde/anlage._pr";
  CProjKonfig k(env);
  ASSERT_EQ(k.ReadProjectFile(), 0);
  EXPECT_EQ(k.GetProjectName(), "M\xFChle");
  EXPECT_EQ(k.GetName(),
            "Gr\xFC\xDF"
            "e");
  // The connection line has no seventh token, so the transfer rate falls back to the first one,
  // 9600. In kController the seventh token is 115200.
  EXPECT_EQ(k.GetVerbindung().transferBaud, "9600");  // six tokens
  std::string name;
  EXPECT_EQ(k.GetAchse(1, name), 1);
  EXPECT_EQ(name, "1k4.ncp");
  CArchivEinstellungen archive;  // the controller folder is "ACHSE" on disk
  // Achsanzahl is 1 here, so 2 is passed: index 0 is axis x, which comes on top of the numbered
  // axes.
  archive.Load(k, k.GetVerbindung().controllerFolder, k.GetAchsanzahl() + 1);
  EXPECT_EQ(archive.GetSpeichergroesse(), 5u);
  ASSERT_EQ(k.WriteProjectFile(), 0);
  EXPECT_TRUE(stdfs::exists(dir / "KUNDE/Anlage._PR"));  // rewritten where it lies
  // Writing by the lower-case path must not create a second folder beside KUNDE.
  EXPECT_FALSE(stdfs::exists(dir / "kunde"));
}

TEST_F(ProjectFileTest, ReaderErrorCodes) {
  // A text that reads without error. Each case below spoils one thing in it, so the code returned
  // belongs to that one rule. The values lie close to the limits where there is one: 129
  // controllers fail while 128 are read in a later test, and five serial tokens fail while six are
  // enough. The huge counts must end in an error code, not in an attempt to read that many
  // entries.
  const std::string good = std::string(kHeader) + kController;
  const struct {
    const char* what;
    std::string text;
    int code;
  } cases[] = {
      {"no project name", replaced(good, "Projektname=P\n", ""), -2},
      {"count 0", replaced(good, "Steuerungsanzahl=1", "Steuerungsanzahl=0"), -4},
      {"count 129", replaced(good, "Steuerungsanzahl=1", "Steuerungsanzahl=129"), -4},
      {"five serial tokens", replaced(good, " 0 115200", ""), -5},
      {"no connection line", replaced(good, "Kommunikation=9600 n 8 1 selvar 0 115200\n", ""), -5},
      {"bus line with three tokens", replaced(good, "9600 n 8 1 selvar 0 115200", "PEAKUSB 0x1C 500K"), -5},
      {"CAN rate missing", good + "AnzahlCANBaudrate=2\nCANBaudrate1=125K\n", -6},
      {"CAN count beyond the section", good + "AnzahlCANBaudrate=2000000000\n", -6},
      {"axis count beyond any table", replaced(good, "Achsanzahl=2", "Achsanzahl=2000000000"), -12},
      {"folder name leaves the project", replaced(good, "Inhaltsverzeichnis=C1", "Inhaltsverzeichnis=..\\x"),
       -13},
      {"empty folder name", replaced(good, "Inhaltsverzeichnis=C1", "Inhaltsverzeichnis="), -13},
      {"group too big",
       good + "[Gleichlauf]\nMaxAnzahlAchsen=2\nAnzahlTeilnehmer=3\nTeilnehmer1=a\n"
              "Teilnehmer2=b\nTeilnehmer3=c\n",
       -8},
      {"participant missing", good + "[Gleichlauf]\nMaxAnzahlAchsen=4\nAnzahlTeilnehmer=2\nTeilnehmer1=a\n",
       -9},
      {"address list short", good + "[Gleichlauf]\nMaxAnzahlAchsen=4\nAnzahlAdresse=2\nAdressliste=5\n", -10},
      {"address list not numbers", good + "[Gleichlauf]\nMaxAnzahlAchsen=4\nAnzahlAdresse=1\nAdressListe=x\n",
       -10},
  };
  for (const auto& c : cases) {
    // A new configuration for each case, so that nothing read by the case before can hide a
    // missing key.
    CProjKonfig k(env);
    EXPECT_EQ(read(c.text, k), c.code) << c.what;
  }
  env.projectFile = dir / "none._pr";
  CProjKonfig none(env);
  EXPECT_EQ(none.ReadVersionNumber(), -11);
}

TEST_F(ProjectFileTest, ControllerKeysAndTheirDefaults) {
  CProjKonfig k(env);
  // Hauptvers is taken out, and the CAN and menu keys were never in the constant, so the checks
  // that follow show the defaults of a full read.
  ASSERT_EQ(read(std::string(kHeader) + replaced(kController, "Hauptvers=5_22\n", ""), k), 0);
  EXPECT_EQ(k.GetHauptversion(), "");
  EXPECT_EQ(k.GetComPort(), "2");
  EXPECT_EQ(k.GetCANBaudrateAnzahl(), 0);
  EXPECT_EQ(k.GetAktuelleCANBaudrate(), 0);
  EXPECT_EQ(k.GetFirmwaremenu(), 1);
  EXPECT_EQ(k.GetSteuerungskennungstyp(), 0);
  std::string name, md;
  // GetAchse returns the number behind the program name: 1 for axis x at index 0, 0 for axis 1.
  // Axis 2 has no NC entry and gives -1, although its MD entry is found by GetAchsText.
  EXPECT_EQ(k.GetAchse(0, name), 1);
  EXPECT_EQ(k.GetAchse(1, name), 0);
  EXPECT_EQ(k.GetAchse(2, name), -1);
  EXPECT_EQ(k.GetAchsText(2, md), 0);
  EXPECT_EQ(md, "2k4.md");
  // Below the range, above it and missing altogether: all three give port 1.
  for (const char* com : {"COM=0", "COM=200", ""}) {
    CProjKonfig c(env);
    ASSERT_EQ(read(std::string(kHeader) + replaced(kController, "COM=2", com), c), 0);
    EXPECT_EQ(c.GetComPort(), "1") << com;
  }
  CProjKonfig noName(env);
  ASSERT_EQ(read(std::string(kHeader) + replaced(replaced(kController, "Adresse=3\n", ""),
                                                 "NC-Prog. Achse 1=1k4.ncp 0", "NC-Prog. Achse 1=1k4.ncp"),
                 noName),
            0);
  EXPECT_EQ(noName.GetAdresse(), "leer");
  EXPECT_EQ(noName.GetAchse(1, name), -1);  // a name without a number is no entry
}

TEST_F(ProjectFileTest, WritingKeepsKeyOrderAndWritesTheMenuKeysForEveryController) {
  CProjKonfig k(env);
  // The two keys are appended with Firmwaremenu first. The writer puts them in its own order,
  // Steuerungskennungstyp before Firmwaremenu, and adds the two NCHidden keys, empty, though the
  // input had neither.
  ASSERT_EQ(read(std::string(kHeader) + kController + "Firmwaremenu=0\nSteuerungskennungstyp=1\n", k), 0);
  ASSERT_EQ(k.WriteProjectFile(), 0);
  const std::string bytes = test::readBytes(dir / "p._pr");
  // A project read without a group does not get an empty group section.
  EXPECT_EQ(bytes.find("[Gleichlauf]"), std::string::npos);
  EXPECT_NE(bytes.find("NC-Prog. Achse x=xk4.ncp 1\r\nNC-Prog. Achse 1=1k4.ncp 0\r\nMD Achse 2=2k4.md\r\n"
                       "Steuerungskennungstyp=1\r\nFirmwaremenu=0\r\nNCHidden=\r\nNCHiddenAktiv=\r\n"),
            std::string::npos);
  CProjKonfig back(env);
  platform::profile::clearCache();
  ASSERT_EQ(back.ReadProjectFile(), 0);
  EXPECT_EQ(back.GetFirmwaremenu(), 0);
  EXPECT_EQ(back.GetSteuerungskennungstyp(), 1);
}

TEST_F(ProjectFileTest, GroupBlockReadsCappedAndWritesTheAddressList) {
  CProjKonfig k(env);
  ASSERT_EQ(
      read(std::string(kHeader) + kController +
               "[Gleichlauf]\nMaxAnzahlAchsen=9\nVersion=2\nAnzahlTeilnehmer=6\nMaster=C1\nMasterAdresse=3\n"
               "Modus=2\nTeilnehmer1=C1\nTeilnehmer2=C2\nTeilnehmer3=C3\nTeilnehmer4=C4\nAnzahlAdresse=3\n"
               "ADRESSLISTE=3  35 4\nBaudrate=500\n",
           k),
      0);
  const GleichlaufDaten& g = k.GetGleichlauf();
  // The file says 9 axes and 6 participants; both are cut to 4, and the read still succeeds with
  // the four names given.
  EXPECT_EQ(g.maxAnzahlAchsen, 4);
  EXPECT_EQ(g.anzahlTeilnehmer, 4);
  EXPECT_EQ(g.adressen[1], 35);
  EXPECT_EQ(GroupName(g.teilnehmer[3]), "C4");
  ASSERT_EQ(k.WriteProjectFile(), 0);
  // The upper-case key and the double space were accepted on reading; the writer uses its own
  // spelling and single spaces.
  EXPECT_NE(test::readBytes(dir / "p._pr").find("AdressListe=3 35 4\r\nBaudrate=500\r\n"), std::string::npos);

  // Without MaxAnzahlAchsen the group counts as having no participants. The missing Teilnehmer2 is
  // then no error, unlike in the case that returns -9.
  CProjKonfig zeroed(env);
  ASSERT_EQ(
      read(std::string(kHeader) + kController + "[Gleichlauf]\nAnzahlTeilnehmer=2\nTeilnehmer1=x\n", zeroed),
      0);
  EXPECT_EQ(zeroed.GetAnzahlTeilnehmer(), 0);
}

TEST_F(ProjectFileTest, HundredTwentyEightControllersRoundTrip) {
  std::string text =
      "[Projekt]\nProjektname=Gross\nVersionsNr.COM-SW PC=5_22m03n03d01x01k01v05\nSteuerungsanzahl=128\n";
  // The four keys at the end of each section are those the writer adds, in its order, so that a
  // written file can equal this text byte for byte.
  for (int i = 1; i <= 128; ++i)
    text += replaced(replaced(kController, "[Steuerung1]", "[Steuerung" + std::to_string(i) + "]"),
                     "Name Inhaltsverzeichnis=C1", "Name Inhaltsverzeichnis=C" + std::to_string(i)) +
            "Steuerungskennungstyp=0\nFirmwaremenu=1\nNCHidden=\nNCHiddenAktiv=\n";
  // The writer's form: key order as written, no blank lines.
  CProjKonfig k(env);
  ASSERT_EQ(read(text, k), 0);
  ASSERT_EQ(k.GetControllerCount(), 128);
  // Indexes count from 0 and sections from 1: index 127 is [Steuerung128] with folder C128.
  ASSERT_EQ(k.SelectController(127), 0);
  EXPECT_EQ(k.GetOrdnername(), "C128");
  const std::string before = test::readBytes(dir / "p._pr");
  ASSERT_EQ(k.WriteProjectFile(), 0);
  EXPECT_EQ(test::readBytes(dir / "p._pr"), before);
}

// Two controllers, as two programs (or two windows) find them.
std::string twoControllers() {
  // The sections differ in their number and folder name only. Address, port and versions are
  // equal, so a value that landed in the wrong section shows up as a change there.
  return replaced(kHeader, "Steuerungsanzahl=1", "Steuerungsanzahl=2") + kController +
         replaced(replaced(kController, "[Steuerung1]", "[Steuerung2]"), "Name Inhaltsverzeichnis=C1",
                  "Name Inhaltsverzeichnis=C2");
}

// Other programs write the project file too: a write puts in what its own
// configuration changed and keeps what the others wrote meanwhile.
TEST_F(ProjectFileTest, AWriteKeepsWhatOtherWritersChanged) {
  // Both read the same state. Then the version of controller 1 changes on disk, a changes the
  // address of controller 2, and b, which has seen neither, changes the port of controller 1. All
  // three changes must be in the file at the end.
  CProjKonfig a(env), b(env);
  ASSERT_EQ(read(twoControllers(), a), 0);
  ASSERT_EQ(b.ReadProjectFile(), 0);
  // The firmware conversion writes a converted controller's version key by key.
  ASSERT_EQ(platform::profile::writeString(dir / "p._pr", "Steuerung1", "SW-VersionsNr.", "6_00a"), 0);
  ASSERT_EQ(a.SelectController(1), 0);
  a.SetAdresse(7);
  ASSERT_EQ(a.WriteProjectFile(), 0);
  ASSERT_EQ(b.SelectController(0), 0);
  b.SetComPort(4);
  ASSERT_EQ(b.WriteProjectFile(), 0);
  // The records in a still hold the old version and port of controller 1; they must not be written
  // back over the newer values.
  ASSERT_EQ(a.WriteProjectFile(), 0);  // nothing new: the file stays

  CProjKonfig back(env);
  platform::profile::clearCache();
  ASSERT_EQ(back.ReadProjectFile(), 0);
  EXPECT_EQ(back.GetSWVersion(), "6_00a");
  EXPECT_EQ(back.GetComPort(), "4");
  ASSERT_EQ(back.SelectController(1), 0);
  EXPECT_EQ(back.GetAdresse(), "7");
  // The port set through b stayed in controller 1.
  EXPECT_EQ(back.GetComPort(), "2");
}

// A controller's keys follow it when one before it goes: what another
// program wrote into it meanwhile stays with it, and a key written later for
// a controller goes to its section, wherever that now is.
TEST_F(ProjectFileTest, KeysFollowTheirControllerWhenOneBeforeItIsRemoved) {
  // Clears the cache on each call, since the file changes between the checks; "-" means that the
  // key or its section is gone.
  const auto key = [&](const char* section, const char* name) {
    platform::profile::clearCache();
    return platform::profile::getString(dir / "p._pr", section, name, "-");
  };
  CProjKonfig mine(env), theirs(env);
  ASSERT_EQ(read(twoControllers(), mine), 0);
  ASSERT_EQ(theirs.ReadProjectFile(), 0);
  ASSERT_EQ(platform::profile::writeString(dir / "p._pr", "Steuerung2", "SW-VersionsNr.", "6_00a"), 0);
  ASSERT_EQ(platform::profile::writeString(dir / "p._pr", "Steuerung1", "Datumskennung", "7"), 0);
  // Removing C1 moves C2 up into [Steuerung1]. C2 brings along the 6_00a written from outside,
  // while the 7 written into C1 goes with C1, so the identifier read afterwards is C2's own 1.
  ASSERT_EQ(mine.RemoveControllerRecord(0), 0);
  EXPECT_EQ(key("Steuerung1", "Name Inhaltsverzeichnis"), "C2");
  EXPECT_EQ(key("Steuerung1", "SW-VersionsNr."), "6_00a");
  EXPECT_EQ(key("Steuerung1", "Datumskennung"), "1");
  EXPECT_EQ(key("Steuerung2", "Name Inhaltsverzeichnis"), "-");

  // The other program still numbers C2 as its second controller.
  ASSERT_EQ(theirs.SelectController(1), 0);
  // Index 1 in this older view is C2, so the new identifier must go to [Steuerung1] and not bring
  // back a [Steuerung2].
  ASSERT_EQ(theirs.UpdateDatumskennung(1, dir / "p._pr", 0), 0);
  EXPECT_EQ(key("Steuerung1", "Datumskennung"), theirs.GetDatumskennung());
  ASSERT_EQ(theirs.SelectController(0), 0);
  const std::string before = test::readBytes(dir / "p._pr");
  // Index 0 is C1 in this view and no longer has a section. The call must fail and leave the file
  // alone, not write into C2, which now has C1's number.
  EXPECT_EQ(theirs.UpdateDatumskennung(0, dir / "p._pr", 0), ProjKonfigResult::kNoSuchController);
  EXPECT_EQ(test::readBytes(dir / "p._pr"), before);
}

// Two programs writing a hundred times each, at once: the last change of
// each is in the file, also after one more write of a configuration that
// never saw the other's changes.
TEST_F(ProjectFileTest, ARaceOfWritersLosesNoChange) {
  writeCrLf(dir / "p._pr", twoControllers());
  platform::profile::clearCache();
  // The setter comes in as a member pointer, so both processes run the same loop on different
  // keys. The results differ by step, 1 for the selection and 2 for a write, and the child adds 3
  // for a failed read, so its exit status tells where it stopped.
  const auto writeMany = [](CProjKonfig& k, int controller, void (CProjKonfig::*set)(int)) {
    if (k.SelectController(controller) != 0) return 1;
    for (int i = 1; i <= 100; ++i) {
      (k.*set)(i);
      if (k.WriteProjectFile() != 0) return 2;
    }
    return 0;
  };
  CProjKonfig mine(env);
  ASSERT_EQ(mine.ReadProjectFile(), 0);
  const pid_t child = ::fork();
  // The child leaves by _exit, which runs no destructors: otherwise it would delete the temporary
  // folder the parent is still using and go on with the test run a second time.
  if (child == 0) {
    CProjKonfig theirs(env);
    ::_exit(theirs.ReadProjectFile() == 0 ? writeMany(theirs, 0, &CProjKonfig::SetAdresse) : 3);
  }
  // Not an ASSERT, because a return from the test here would leave the child without anyone
  // waiting for it.
  EXPECT_EQ(writeMany(mine, 1, &CProjKonfig::SetComPort), 0);
  int status = -1;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  mine.SetComPort(101);
  ASSERT_EQ(mine.WriteProjectFile(), 0);

  platform::profile::clearCache();
  EXPECT_EQ(platform::profile::getString(dir / "p._pr", "Steuerung1", "Adresse", "-"), "100");
  EXPECT_EQ(platform::profile::getString(dir / "p._pr", "Steuerung2", "COM", "-"), "101");
}

TEST_F(ProjectFileTest, AFailedRewriteKeepsTheOldFileAndSetsTheErrorState) {
  CProjKonfig k(env);
  ASSERT_EQ(read(std::string(kHeader) + kController, k), 0);
  const std::string before = test::readBytes(dir / "p._pr");
  // A change gives the write something to store; the new name must not get into the old file.
  k.SetProjectName("changed");
  // The configuration looks up the path in env at the time of the write, so changing it here sends
  // k to a folder that does not exist.
  env.projectFile = dir / "missing-folder/p._pr";
  EXPECT_EQ(k.WriteProjectFile(), -1);
  EXPECT_EQ(env.errorState, kErrorStateProjectFileWrite);
  env.projectFile = dir / "p._pr";
  EXPECT_EQ(test::readBytes(dir / "p._pr"), before);
}

TEST_F(ProjectFileTest, DateIdentifierFromTheClockOrTheFirmware) {
  test::FixedClock clock({2006, 3, 2, 9, 5, 7});
  CProjKonfig k(env);
  ASSERT_EQ(read(std::string(kHeader) + kController, k), 0);
  ASSERT_EQ(k.UpdateDatumskennung(0, dir / "p._pr", 0), 0);
  // The date 20060302 and the time 90507: minutes and seconds have two digits, the hour has no
  // leading zero.
  EXPECT_EQ(platform::profile::getString(dir / "p._pr", "Steuerung1", "Datumskennung", ""), "2006030290507");
  clock.time.second = 9;
  ASSERT_EQ(k.UpdateDatumskennung(0, dir / "p._pr", 0), 0);
  EXPECT_EQ(k.GetDatumskennung(), "2006030290509");
  clock.available = false;
  // Without a clock no identifier can be made: the call returns -5 and reports message 16063.
  EXPECT_EQ(k.UpdateDatumskennung(0, dir / "p._pr", 0), -5);
  EXPECT_EQ(sink.ids(), (std::vector<std::vector<int>>{{16063}}));
  clock.available = true;

  // With type 1 the identifier is no longer a time stamp. A last argument of 0 leaves the stored
  // one as it is; with 1 it is built from the controller type, the Hauptversion and a date.
  k.SetSteuerungskennungstyp(1);
  ASSERT_EQ(k.UpdateDatumskennung(0, dir / "p._pr", 0), 0);  // nothing changes
  EXPECT_EQ(platform::profile::getString(dir / "p._pr", "Steuerung1", "Datumskennung", ""), "2006030290509");
  ASSERT_EQ(k.UpdateDatumskennung(0, dir / "p._pr", 1), 0);
  EXPECT_EQ(platform::profile::getString(dir / "p._pr", "Steuerung1", "Datumskennung", ""),
            "KVX40-5_22-20060302");
  k.SetHauptversion("9_99");
  EXPECT_EQ(k.UpdateDatumskennung(0, dir / "p._pr", 1), -7);
  // A value written like a path gets the same refusal as the 9_99 before it.
  k.SetHauptversion("/../../x");
  EXPECT_EQ(k.UpdateDatumskennung(0, dir / "p._pr", 1), -7);
  // Back to the clock type, so that the -2 comes from the index: the project has one controller,
  // and 1 is past the end.
  k.SetSteuerungskennungstyp(0);
  EXPECT_EQ(k.UpdateDatumskennung(1, dir / "p._pr", 0), -2);
}

TEST_F(ProjectFileTest, ReReadVersionsAndRemovingAControllerClearsTheGroupFirst) {
  CProjKonfig k(env);
  const std::string two =
      replaced(std::string(kHeader), "Steuerungsanzahl=1", "Steuerungsanzahl=2") + kController +
      replaced(kController, "[Steuerung1]", "[Steuerung2]") +
      "[Gleichlauf]\nMaxAnzahlAchsen=4\nAnzahlTeilnehmer=2\nTeilnehmer1=C1\nTeilnehmer2=C1\n"
      "AnzahlAdresse=2\nAdressliste=3 3\n";
  ASSERT_EQ(read(two, k), 0);
  // Changes the file behind k, which still holds the values it read before.
  platform::profile::writeString(dir / "p._pr", "Steuerung2", "SW-VersionsNr.", "6_00b");
  platform::profile::deleteKey(dir / "p._pr", "Steuerung2", "Hauptvers");
  ASSERT_EQ(k.ReReadVersions(1), 0);
  // Index 1 names the section that is read. The current index stays at 0, and the values arrive in
  // the current record.
  EXPECT_EQ(k.GetCurrentIndex(), 0);
  EXPECT_EQ(k.GetCurrentRecord()->swVersion, "6_00b");
  // A Hauptvers missing at this point becomes "leer", while a full read gives an empty text.
  EXPECT_EQ(k.GetCurrentRecord()->hauptvers, "leer");
  EXPECT_EQ(k.ReReadVersions(2), -2);

  // Two controllers have the indexes 0 and 1. The refused call must leave both in place for the
  // next one.
  EXPECT_EQ(k.RemoveControllerRecord(2), -2);
  ASSERT_EQ(k.RemoveControllerRecord(0), 0);
  EXPECT_EQ(k.GetControllerCountText(), "1");
  const std::string bytes = test::readBytes(dir / "p._pr");
  // The group goes as a whole, with its participants and addresses, once a controller is removed.
  // The remaining controller takes number 1, so no second section is left.
  EXPECT_EQ(bytes.find("[Gleichlauf]"), std::string::npos);
  EXPECT_NE(bytes.find("Steuerungsanzahl=1\r\n"), std::string::npos);
  EXPECT_EQ(bytes.find("[Steuerung2]"), std::string::npos);
}

}  // namespace
}  // namespace project::model
