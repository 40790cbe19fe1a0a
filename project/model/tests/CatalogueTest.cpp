/*
 * Builds, reads and queries the catalogue of controller types, alldef.ini, in temporary program
 * folders. A build joins Basisalldef.ini with the Steuerung.ini of the type folders; a read turns
 * the result into types that the getters address by an index from 0. Constructing the catalogue
 * with a folder reads the file and builds it first where it is missing. Tests that need the code
 * of a single step set the folder and call BuildAllDefIni or ReadAllDefIni themselves. Failures
 * show as codes, an error state and messages in the RecordingSink.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/fs/tests/FailureTools.h"
#include "platform/progdir/UserIni.h"
#include "project/model/ProjectEnvironment.h"
#include "project/model/SteuerungsDefinition.h"
#include "project/model/tests/TestSupport.h"

namespace project::model {
namespace {

using test::RecordingSink;
using test::TempDir;
using test::writeCrLf;
namespace stdfs = std::filesystem;

// The head of a catalogue without Steuerungsanzahl: a build appends the number of types it found,
// and the reading tests add a count of their own.
const char* kBase =
    "[Steuerungsdefinition]\nPC-SW-Version=5_22m03n03d01x01k01v05\nMaxHWAnzahl=128\nSprachanzahl=2\n"
    "Sprache1=Deutsch d_\nSprache2=English e_\n";

// One type's entries without a section header, so that the same text serves as a Steuerung.ini and
// as the body of a [DefSteuerungN] section. The failure cases search it for single entries to
// change, so an entry altered here has to be altered there too.
std::string typeSection(const std::string& name) {
  return "Name=" + name +
         "\nAnzahlAchsNCProg=2 k4.ncp\nAnzahlXNCProg=xk4.ncp\nAnzahlAchsMDProg=2 "
         "k4.md\nAnzahlXMDProg=xk4.md\n"
         "COM=9600 n 8 1 selvar 0 115200\nDefDiagnose=diagnose.def\nAnzahlBestell=1\nBestellnr1=B-" +
         name + "\nSteuerungskennungstyp=0\nFirmwaremenu=1\n";
}

TEST(CatalogueTest, BuiltFromTheProgramDataEqualsTheGoldenFileAndReadsBack) {
  RecordingSink sink;
  TempDir dir;
  // The whole program data is copied because the build puts alldef.ini into the program folder.
  test::copyTree(test::progdataDir(), dir.path());
  CSteuerungsDefinition cat(dir.path(), "e_");
  ASSERT_EQ(cat.ErrorState(), 0) << (sink.messages.empty() ? "" : sink.composed(0));
  EXPECT_EQ(test::readBytes(dir / "alldef.ini"),
            test::readBytes(std::string(SUITE_TEST_DATA_DIR) + "/expected_alldef.ini"));

  std::string text, name, code;
  cat.GetPCSWVersion(text);
  EXPECT_EQ(text, "5_22m03n03d01x01k01v05");
  ASSERT_EQ(cat.GetSprachanzahl(), 2);
  ASSERT_EQ(cat.GetSprache(1, name, code), 0);
  EXPECT_EQ(name + "|" + code, "English|e_");
  // Languages are indexed from 0, so with two of them 2 is the first index out of range.
  EXPECT_EQ(cat.GetSprache(2, name, code), -1);
  ASSERT_EQ(cat.GetTypAnzahl(), 2);
  EXPECT_EQ(cat.FindTyp("KVX40-2"), 1);
  EXPECT_EQ(cat.FindTyp("kvx40"), -1);  // case-sensitive

  int count = 0;
  std::string stem, xStem;
  ASSERT_EQ(cat.GetNcProgramme(0, count, stem, xStem), 0);
  EXPECT_EQ(count, 2);
  // Both stems come back led by "e_", the language prefix given to the constructor.
  EXPECT_EQ(stem, "e_k4.ncp");
  EXPECT_EQ(xStem, "e_k4.ncp");
  ASSERT_EQ(cat.GetMdProgramme(0, count, stem, xStem), 0);
  EXPECT_EQ(count, 2);

  Verbindung v;
  ASSERT_EQ(cat.GetDefaultVerbindung(0, v), 0);
  // The kind decides which fields count: 1 fills the serial ones and 3 the bus ones.
  EXPECT_EQ(v.kind, 1);
  EXPECT_EQ(v.serialStem, "selvar");
  EXPECT_EQ(v.transferBaud, "38400");
  ASSERT_EQ(cat.GetDefaultVerbindung(1, v), 0);
  EXPECT_EQ(v.kind, 3);
  EXPECT_EQ(v.busSetting, "0x1C 500K");
  EXPECT_EQ(v.busStem, "vintor");

  ASSERT_EQ(cat.GetBestellAnzahl(0, count), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(cat.GetBestellnummer(0, 1, text), 0);
  EXPECT_EQ(text, "KVX40-0210");
  // Type 0 exists but has only the positions 0 and 1, which -2 tells; an index past the types
  // gives -1, as in GetTypName(2).
  EXPECT_EQ(cat.GetBestellnummer(0, 2, text), -2);
  ASSERT_EQ(cat.GetCANBaudrateAnzahl(0, count), 0);
  EXPECT_EQ(count, 0);
  ASSERT_EQ(cat.GetCANBaudrateAnzahl(1, count), 0);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(cat.GetCANBaudrate(1, 2, text), 0);
  EXPECT_EQ(text, "500K");
  // The current rate is a position counted from 1, so 3 means index 2, the 500K read just before.
  EXPECT_EQ(cat.GetAktuelleCANBaudrate(1, count), 0);
  EXPECT_EQ(count, 3);
  ASSERT_EQ(cat.GetFirmwareAnzahl(1, count), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(cat.GetFirmwareVersion(1, 0, text), 0);
  EXPECT_EQ(text, "5_22");  // newest first
  EXPECT_EQ(cat.GetFirmwareVersion(1, 1, text), 0);
  EXPECT_EQ(text, "5_07");
  EXPECT_EQ(cat.GetSteuerungskennungstyp(1, count), 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(cat.GetNCHidden(1, text), 0);
  EXPECT_EQ(text, "0");
  EXPECT_EQ(cat.GetTypName(2, text), -1);
  EXPECT_TRUE(sink.messages.empty());
}

// A new controller takes its type's connection; tarvini switches the line to
// its transfer rate, which the controller must know, or no new controller of
// the type can be initialised.
TEST(CatalogueTest, EveryShippedSerialTypeTransfersAtARateTheControllerKnows) {
  TempDir dir;
  test::copyTree(test::progdataDir(), dir.path());
  CSteuerungsDefinition cat(dir.path(), "e_");
  ASSERT_EQ(cat.ErrorState(), 0);
  const std::vector<std::string> known = {"9600", "19200", "38400", "56000"};
  for (int n = 0; n < cat.GetTypAnzahl(); ++n) {
    Verbindung v;
    ASSERT_EQ(cat.GetDefaultVerbindung(n, v), 0);
    // Other kinds of connection are skipped, as the transfer rate belongs to the serial line.
    if (v.kind != 1) continue;
    EXPECT_NE(std::find(known.begin(), known.end(), v.transferBaud), known.end())
        << n << " " << v.transferBaud;
  }
}

TEST(CatalogueTest, TypeFoldersAreNumberedInCaseInsensitiveOrderAndAnExistingFileStays) {
  RecordingSink sink;
  TempDir dir;
  writeCrLf(dir / "Basisalldef.ini", kBase);
  writeCrLf(dir / "b/Steuerung.ini", typeSection("b"));
  // The file name is matched without regard to case, so this folder counts as a type as well.
  writeCrLf(dir / "A/steuerung.INI", typeSection("A"));
  stdfs::create_directories(dir / "Ini");  // no Steuerung.ini: skipped, no number
  CSteuerungsDefinition cat(dir.path(), "d_");
  ASSERT_EQ(cat.ErrorState(), 0);
  const std::string built = test::readBytes(dir / "alldef.ini");
  EXPECT_LT(built.find("[DefSteuerung1]\r\nName=A\r\n"), built.find("[DefSteuerung2]\r\nName=b\r\n"));
  // The count follows the last line of the base file and leaves out the folder Ini, hence 2.
  EXPECT_NE(built.find("Sprache2=English e_\r\nSteuerungsanzahl=2\r\n"), std::string::npos);

  writeCrLf(dir / "c/Steuerung.ini", typeSection("c"));
  // With alldef.ini in place the constructor only reads it: the folder c adds no third type until
  // the file is deleted.
  CSteuerungsDefinition again(dir.path(), "d_");
  EXPECT_EQ(again.GetTypAnzahl(), 2);
  EXPECT_EQ(test::readBytes(dir / "alldef.ini"), built);
}

TEST(CatalogueTest, AFailedBuildLeavesNoCatalogueBehind) {
  RecordingSink sink;
  TempDir dir;
  writeCrLf(dir / "A/Steuerung.ini", typeSection("A"));
  // The base file is missing here, so the build fails with -1, the number the message carries as
  // its first argument.
  CSteuerungsDefinition noBase(dir.path(), "d_");
  EXPECT_EQ(noBase.ErrorState(), kErrorStateCatalogue);
  EXPECT_FALSE(stdfs::exists(dir / "alldef.ini"));
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.ids()[0], std::vector<int>{18027});
  EXPECT_EQ(std::get<long long>(sink.messages[0].parts[0].args[0]), -1);

  // A "Steuerung.ini" that cannot be read: the build goes on but puts nothing in place.
  sink.messages.clear();
  writeCrLf(dir / "Basisalldef.ini", kBase);
  stdfs::create_directories(dir / "B");
  // The link can be opened, but a read from the start of /proc/self/mem fails, even for root, whom
  // a mere change of file mode would not stop.
  stdfs::create_symlink("/proc/self/mem", dir / "B/Steuerung.ini");
  // Made without a folder and pointed to it afterwards, so that the test calls the build itself
  // and sees its code.
  CSteuerungsDefinition cat;
  cat.SetProgramDir(dir.path());
  EXPECT_EQ(cat.BuildAllDefIni(), -3);
  EXPECT_FALSE(stdfs::exists(dir / "alldef.ini"));
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(std::get<std::string>(sink.messages[0].parts[0].args[2]), dir / "B/Steuerung.ini");
}

// An installed program folder cannot be written: the catalogue is built into
// the user's data folder, anew at every start, and the program folder stays
// as installed.
TEST(CatalogueTest, AReadOnlyProgramFolderGetsItsCatalogueInTheUsersDataFolder) {
  RecordingSink sink;
  TempDir dir;
  writeCrLf(dir / "prog/Basisalldef.ini", kBase);
  writeCrLf(dir / "prog/A/Steuerung.ini", typeSection("A"));
  ::chmod(dir.path().c_str(), 0777);
  // The data folder is opened to everyone because the catalogue is written into it by another
  // user.
  stdfs::create_directories(dir / "data");
  ::chmod((dir / "data").c_str(), 0777);
  ::chmod((dir / "prog").c_str(), 0555);
  platform::setUserDataFolder(dir / "data");
  // Root could write in spite of mode 0555, so the check runs as another user. Its number tells
  // what went wrong: 1 for the catalogue's state or type count, 2 for its path, and 200 when the
  // change of user was not possible.
  const int code = runAsNobody([&] {
    CSteuerungsDefinition first(dir / "prog", "d_");
    if (first.ErrorState() != 0 || first.GetTypAnzahl() != 1) return 1;
    if (first.CataloguePath() != dir / "data/Zandrel/Suite/alldef.ini") return 2;
    return 0;
  });
  ::chmod((dir / "prog").c_str(), 0755);
  // Set back before the skip below, which leaves the test; otherwise later tests would go on using
  // this test's folder.
  platform::setUserDataFolder("");
  if (code == 200) GTEST_SKIP() << "cannot run as another user here";
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(stdfs::exists(dir / "prog/alldef.ini"));

  // A type folder installed later shows at the next start.
  writeCrLf(dir / "prog/B/Steuerung.ini", typeSection("B"));
  ::chmod((dir / "prog").c_str(), 0555);
  platform::setUserDataFolder(dir / "data");
  const int again = runAsNobody([&] {
    CSteuerungsDefinition second(dir / "prog", "d_");
    return second.ErrorState() == 0 && second.GetTypAnzahl() == 2 ? 0 : 1;
  });
  ::chmod((dir / "prog").c_str(), 0755);
  platform::setUserDataFolder("");
  EXPECT_EQ(again, 0);
  EXPECT_TRUE(sink.messages.empty());
}

// One damaged catalogue with the code and the message ids it has to give; where composed is empty
// the message's full text is not compared.
struct ReadCase {
  const char* what;
  std::string alldef;
  int code;
  std::vector<int> ids;
  std::string composed;
};

TEST(CatalogueTest, ReadingFailuresAreReportedByCodeAndSection) {
  const std::string good = typeSection("A");
  // Puts the type's text under [DefSteuerung1] and states the count. A case with more types has to
  // append the further sections to typeText and pass the matching number.
  const auto withType = [&](const std::string& def, const std::string& typeText, int count = 1) {
    return def + "Steuerungsanzahl=" + std::to_string(count) + "\n[DefSteuerung1]\n" + typeText;
  };
  // Changes the first match. The text searched for has to be present, since with npos as the
  // position replace throws out_of_range.
  const auto replace = [&](std::string s, const std::string& from, const std::string& to) {
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  const ReadCase cases[] = {
      {"no PC-SW-Version",
       "[Steuerungsdefinition]\nSprachanzahl=1\nSprache1=Deutsch d_\n",
       -2,
       {18001},
       "<18001>-2"},
      {"no language",
       "[Steuerungsdefinition]\nPC-SW-Version=5_22m03n03d01x01k01v05\n",
       -14,
       {18001},
       "<18001>-14"},
      {"language without code", replace(kBase, "English e_", "English"), -4, {18001}, "<18001>-4"},
      {"MD without stem",
       withType(kBase, replace(good, "2 k4.md", "2")),
       -7,
       {18001, 18002},
       "<18001>-7<18002>1"},
      {"six serial tokens", withType(kBase, replace(good, " 115200", "")), -8, {18001, 18002}, ""},
      {"empty DefDiagnose", withType(kBase, replace(good, "diagnose.def", "")), -10, {18001, 18002}, ""},
      {"no order number",
       withType(kBase, replace(good, "AnzahlBestell=1", "AnzahlBestell=0")),
       -15,
       {18001, 18002},
       ""},
      {"CAN rate missing",
       withType(kBase, good + "AnzahlCANBaudrate=2\nCANBaudrate1=125K\nX=1\n"),
       -16,
       {18001, 18002},
       ""},
      {"no identifier kind",
       withType(kBase, replace(good, "Steuerungskennungstyp=0\n", "")),
       -17,
       {18001, 18002},
       ""},
      {"Firmwaremenu missing in section 3",
       withType(kBase,
                good + "[DefSteuerung2]\n" + typeSection("B") + "[DefSteuerung3]\n" +
                    replace(typeSection("C"), "Firmwaremenu=1\n", ""),
                3),
       -18,
       {18001, 18002},
       "<18001>-18<18002>3"},
  };
  for (const auto& c : cases) {
    RecordingSink sink;
    TempDir dir;
    writeCrLf(dir / "alldef.ini", c.alldef);
    CSteuerungsDefinition cat;
    cat.SetProgramDir(dir.path());
    // The return value only tells success, 1, from failure, 0; the cause has to be asked from
    // LastReadCode.
    EXPECT_EQ(cat.ReadAllDefIni(), 0) << c.what;
    EXPECT_EQ(cat.LastReadCode(), c.code) << c.what;
    ASSERT_EQ(sink.messages.size(), 1u) << c.what;
    // A failure in the head gives one text with the code. One in a type's section adds a second
    // with the section's number, so code -18 in section 3 reads "<18001>-18<18002>3".
    EXPECT_EQ(sink.ids()[0], c.ids) << c.what;
    if (!c.composed.empty()) {
      EXPECT_EQ(sink.composed(0), c.composed) << c.what;
    }
  }
}

TEST(CatalogueTest, FirmwareScanFailureAndEmptyCatalogue) {
  RecordingSink sink;
  TempDir dir;
  writeCrLf(dir / "alldef.ini", std::string(kBase) + "Steuerungsanzahl=2\n[DefSteuerung1]\n" +
                                    typeSection("A") + "[DefSteuerung2]\n" + typeSection("A"));
  CSteuerungsDefinition cat;
  cat.SetProgramDir(dir.path());
  ASSERT_EQ(cat.ReadAllDefIni(), 1);
  EXPECT_EQ(cat.FindTyp("A"), 1);  // the later of two
  int count = -1;
  EXPECT_EQ(cat.GetFirmwareAnzahl(0, count), 0);
  EXPECT_EQ(count, 0);  // no type folder: no versions

  // The version folders are scanned as part of the read, so one whose version.txt holds just a PC
  // entry makes the whole catalogue fail with -11.
  writeCrLf(dir / "A/ver9_99/version.txt", "[Version]\nPC=8\n");
  CSteuerungsDefinition broken;
  broken.SetProgramDir(dir.path());
  EXPECT_EQ(broken.ReadAllDefIni(), 0);
  EXPECT_EQ(broken.LastReadCode(), -11);

  writeCrLf(dir / "alldef.ini", kBase);  // no Steuerungsanzahl: no types, start goes on
  CSteuerungsDefinition empty;
  empty.SetProgramDir(dir.path());
  EXPECT_EQ(empty.ReadAllDefIni(), 1);
  EXPECT_EQ(empty.GetTypAnzahl(), 0);
}

}  // namespace
}  // namespace project::model
