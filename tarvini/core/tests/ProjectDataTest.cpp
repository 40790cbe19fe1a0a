// Reading the project file for the initialisation: the records, the codes of
// a bad file, the selection and the paths derived from the current record.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "project/model/ProjKonfig.h"
#include "project/model/ProjectEnvironment.h"
#include "tarvini/core/CInitArchiv.h"
#include "tarvini/core/CInitProjekt.h"
#include "tarvini/core/TarviniConstants.h"

namespace tarvini {
namespace {

namespace R = ReadResult;
using suite::testing::TempFolder;

// Read from disk at each call, so a test works on its own copy of the bytes and the fixture file
// itself stays as it is.
std::string fixture() { return suite::testing::readBytes(SUITE_TEST_DATA_DIR "/project/Presse._pr"); }

// The fixture project with one line replaced ("" removes it), in a fresh folder.
std::string projectWith(const TempFolder& t, const std::string& line, const std::string& replacement) {
  std::string bytes = fixture();
  if (!line.empty()) {
    // The search includes the line end, so a text that merely begins a longer line does not match.
    // The first match is the one replaced. A text that is not in the fixture fails the test here
    // by name.
    const auto at = bytes.find(line + "\r\n");
    EXPECT_NE(at, std::string::npos) << line;
    // Two more than the text, for its "\r\n". Removing "Projektname=Presse" takes out 18 + 2 = 20
    // bytes, so the key is really missing and no blank line stays behind.
    bytes.replace(at, line.size() + 2, replacement.empty() ? "" : replacement + "\r\n");
  }
  return t.put("Presse._pr", bytes);
}

TEST(ProjectDataTest, ReadsControllersAxesAndGroup) {
  TempFolder t("tarvini-project");
  CInitProjekt p;
  ASSERT_EQ(p.Open(projectWith(t, "", ""), 0), R::kOk);
  EXPECT_EQ(p.GetProjectName(), "Presse");
  EXPECT_EQ(p.GetProjectDir(), t.path() + "/");
  ASSERT_EQ(p.GetControllerCount(), 2);

  // Current() follows the selection, so the checks on the first controller come before
  // SelectController(1).
  const InitSteuerungsDaten& left = *p.Current();
  EXPECT_EQ(left.hauptvers, "");  // "leer"
  // The file counts ports from 0 and the record from 1: the last word of "19200 e 8 1.5 selvar 0"
  // becomes "1".
  EXPECT_EQ(left.comPort, "1");   // COM 0
  EXPECT_EQ(left.verbindung.kind, 1);
  EXPECT_EQ(left.verbindung.stopBits, "1.5");
  EXPECT_EQ(left.verbindung.transferBaud, "9600");  // six words
  // The four answers side by side. Index 2 is still a valid axis although its keys are missing;
  // index 3 lies outside.
  EXPECT_EQ(p.HasNcProgram(0), AxisResult::kSend);
  EXPECT_EQ(p.HasNcProgram(1), AxisResult::kNotSent);
  EXPECT_EQ(p.HasNcProgram(2), AxisResult::kNoProgram);  // keys missing
  EXPECT_EQ(p.HasNcProgram(3), AxisResult::kOutOfRange);
  EXPECT_EQ(p.GetControllerDir(), t.path() + "/links/");
  // Made of the controller folder, the language prefix and the library stem of the connection
  // line: "e_" + "selvar" + ".txt".
  EXPECT_EQ(p.GetInterfaceTextPath("e_"), t.path() + "/links/e_selvar.txt");
  EXPECT_EQ(p.GetLibraryPath("/opt/prog"), "/opt/prog/selvar.dll");

  ASSERT_EQ(p.SelectController(1), SelectResult::kOk);
  const InitSteuerungsDaten& right = *p.Current();
  EXPECT_EQ(right.verbindung.kind, 3);  // PEAKUSB
  // In "PEAKUSB 500 k canusb" the words between the first and the last form the bus setting, blank
  // included; the last one is the library stem. The serial fields such as the rate stay empty.
  EXPECT_EQ(right.verbindung.busSetting, "500 k");
  EXPECT_EQ(right.verbindung.baud, "");
  // Starts with a value no file would give, so the check below proves that GetMdFile empties the
  // string itself.
  std::string md = "?";
  EXPECT_EQ(p.GetMdFile(0, md), 0);  // "MD Achse x" missing: no file
  EXPECT_EQ(md, "");
  EXPECT_EQ(p.HasNcProgram(1), AxisResult::kNoProgram);  // no send flag: does not scan
  EXPECT_EQ(p.GetMdFile(2, md), AxisResult::kNoProgram);
  EXPECT_EQ(p.GetLibraryPath("/opt/prog"), "/opt/prog/canusb.dll");

  const GleichlaufDaten& g = p.GetGleichlauf();
  EXPECT_EQ(g.anzahlTeilnehmer, 2);
  // Array and file count differently: index 1 is the second number of "Adressliste=3 4" and,
  // below, the name under "Teilnehmer2".
  EXPECT_EQ(g.adressen[1], 4);
  EXPECT_STREQ(g.teilnehmer[1], "rechts");
}

TEST(ProjectDataTest, BadFilesGiveTheReadersCode) {
  // Each case spoils one line of a good project, so the code can come from that line alone. Both
  // ends of the controller count are tried, 0 and 129, and a folder name that would lead out of
  // the project folder.
  struct Case {
    const char* line;
    const char* replacement;
    int code;
  } cases[] = {
      {"Projektname=Presse", "", R::kNoProjectName},
      {"Steuerungsanzahl=2", "Steuerungsanzahl=129", R::kBadCount},
      {"Steuerungsanzahl=2", "Steuerungsanzahl=0", R::kBadCount},
      {"Kommunikation=19200 e 8 1.5 selvar 0", "Kommunikation=19200 e 8 1.5 selvar", R::kBadConnection},
      {"Kommunikation=PEAKUSB 500 k canusb", "Kommunikation=PEAKUSB 500 k", R::kBadConnection},
      {"Teilnehmer2=rechts", "", R::kNoParticipant},
      {"Adressliste=3 4", "Adressliste=3 x", R::kBadAddressList},
      {"MaxAnzahlAchsen=4", "MaxAnzahlAchsen=1", R::kGroupTooLarge},
      {"Name Inhaltsverzeichnis=links", "Name Inhaltsverzeichnis=../links", R::kBadFolderName},
      {"Achsanzahl=2", "Achsanzahl=100000", R::kBadAxisCount},
  };
  for (const auto& c : cases) {
    // A new folder and a new reader for each case, so no code or record is carried over from the
    // case before.
    TempFolder t("tarvini-project");
    CInitProjekt p;
    EXPECT_EQ(p.Open(projectWith(t, c.line, c.replacement), 0), c.code) << c.replacement;
  }
}

TEST(ProjectDataTest, LibraryStemWithAFolderPartNamesNoLibrary) {
  TempFolder t("tarvini-project");
  CInitProjekt p;
  // Unlike a bad folder name, this does not fail the reading: Open returns kOk and the paths
  // derived from the stem come back empty. Controller 1 is opened because it has the PEAKUSB
  // connection.
  ASSERT_EQ(
      p.Open(projectWith(t, "Kommunikation=PEAKUSB 500 k canusb", "Kommunikation=PEAKUSB 500 k ../x"), 1),
      R::kOk);
  EXPECT_EQ(p.GetLibraryPath("/opt/prog"), "");
  EXPECT_EQ(p.GetInterfaceTextPath("d_"), "");
}

TEST(ProjectDataTest, ReaderGoesOnAfterACodeButReadsNoMoreAxes) {
  TempFolder t("tarvini-project");
  CInitProjekt p;
  // Sets the file and calls Read directly, to look at what the reader leaves behind after an error
  // code.
  p.SetProjectFile(projectWith(t, "Kommunikation=19200 e 8 1.5 selvar 0", "Kommunikation=1 2"));
  EXPECT_EQ(p.Read(), R::kBadConnection);
  // The bad line belongs to controller 0, yet the second controller and the group are read. Just
  // the axes are left out, which the empty name of axis 0 shows.
  ASSERT_EQ(p.GetControllerCount(), 2);
  EXPECT_EQ(p.Controller(1)->ordnername, "rechts");
  EXPECT_EQ(p.Controller(0)->achsen[0].name, "");
  EXPECT_EQ(p.GetGleichlauf().anzahlTeilnehmer, 2);
}

TEST(ProjectDataTest, ProjectPathAndControllerNumber) {
  TempFolder t("tarvini-project");
  const std::string file = projectWith(t, "", "");
  // The same project under a name in capitals: the ending "._PR" has to be accepted like "._pr",
  // and the name is given back as it was passed in.
  const std::string capital = t.path() + "/PRESSE._PR";
  suite::testing::writeBytes(capital, suite::testing::readBytes(file));
  CInitProjekt p;
  EXPECT_EQ(p.Open(capital, 1), R::kOk);
  EXPECT_EQ(p.GetCurrentIndex(), 1);
  EXPECT_EQ(p.GetProjectFileName(), "PRESSE._PR");
  EXPECT_EQ(p.Open("Presse._pr", 0), R::kBadProjectFile);  // no folder
  EXPECT_EQ(p.Open(t.path() + "/Presse.ini", 0), R::kBadProjectFile);
  // A controller beyond the list is refused, never replaced by the first.
  EXPECT_EQ(p.Open(file, 2), R::kNoSuchController);
  // Selecting has result values of its own, apart from the codes that Open returns.
  EXPECT_EQ(p.SelectController(-1), SelectResult::kOutOfRange);
}

TEST(ProjectDataTest, SettersChangeMemoryOnly) {
  TempFolder t("tarvini-project");
  const std::string file = projectWith(t, "", "");
  // Taken before the setters run and compared byte for byte at the end.
  const std::string before = suite::testing::readBytes(file);
  CInitProjekt p;
  ASSERT_EQ(p.Open(file, 1), R::kOk);
  // The setters take numbers, the record holds text: 3 becomes "3", and 0 becomes "0", not an
  // empty string.
  p.SetComPort(3);
  p.SetAdresse(0);
  EXPECT_EQ(p.Current()->comPort, "3");
  EXPECT_EQ(p.Current()->adresse, "0");
  EXPECT_EQ(suite::testing::readBytes(file), before);
}

TEST(ProjectDataTest, ReadsWhatTheShellWrites) {
  TempFolder t("tarvini-project");
  const std::string file = projectWith(t, "", "");
  // Works on the same file that CInitProjekt opens afterwards, so the test breaks as soon as one
  // side writes a form the other no longer reads.
  project::model::SimpleProjectEnvironment env(file, t.path() + "/");
  project::model::CProjKonfig shellProject(env);
  // The reading has to come first, since the model writes out what it holds.
  ASSERT_EQ(shellProject.ReadProjectFile(), 0);
  ASSERT_EQ(shellProject.WriteProjectFile(), 0);
  CInitProjekt p;
  ASSERT_EQ(p.Open(file, 0), R::kOk);
  EXPECT_EQ(p.GetControllerCount(), 2);
  EXPECT_EQ(p.Current()->name, "Zylinder links");
  EXPECT_EQ(p.Current()->verbindung.serialStem, "selvar");
  EXPECT_EQ(p.HasNcProgram(0), AxisResult::kSend);
  ASSERT_EQ(p.SelectController(1), SelectResult::kOk);
  EXPECT_EQ(p.Current()->comPort, "3");
  EXPECT_EQ(p.Current()->verbindung.busStem, "canusb");
  EXPECT_STREQ(p.GetGleichlauf().master, "links");
}

TEST(ProjectDataTest, ControllerFolderFiles) {
  TempFolder t("tarvini-project");
  const std::string file = projectWith(t, "", "");
  // Announces two menu items but names just the first. The second is expected as 0xFFFFFFFF, so
  // the list keeps the announced length.
  t.put("links/version.txt", "[Archivierung]\r\nSpeicher=4096\r\n[Menuepunkte]\r\nAnzahl=2\r\n1=45021\r\n");
  // The digit before "cod" is the axis: "1cod=700" ends up as the code size of area 1.
  t.put("links/pj.ini", "[Archivierung]\r\nAktiv=1\r\nNC-Quelle=0\r\n1cod=700\r\n");
  // Lies in the project folder, not in the controller's. The ninth of the eleven numbers, 630, is
  // the right edge checked below.
  t.put("pj.ini", "[PosWindows]\r\nWin1NPJ=2,3,-1,-1,-1,-1,10,20,630,340,1\r\n");
  CInitProjekt p;
  ASSERT_EQ(p.Open(file, 0), R::kOk);
  // Built after Open, because it takes its settings from the controller that is current at that
  // moment.
  const CInitArchiv archiv(p);
  const auto& a = archiv.Settings();
  EXPECT_EQ(a.GetSpeichergroesse(), 4096u);
  EXPECT_EQ(a.GetAktiv(), 1);
  EXPECT_EQ(a.GetNcQuelle(), 0);
  ASSERT_EQ(a.Bereiche().size(), 3u);
  EXPECT_EQ(a.Bereiche()[0].aktiv, 1u);  // axis 0 sends its NC program
  EXPECT_EQ(a.Bereiche()[1].codeGroesse, 700u);
  // A size in the INI does not make an area active. That follows the send flag in the project,
  // which axis 1 does not have.
  EXPECT_EQ(a.Bereiche()[1].aktiv, 0u);
  EXPECT_EQ(p.ReadMenuItems(), (std::vector<std::uint32_t>{45021u, 0xFFFFFFFFu}));
  project::model::WindowPlacement w;
  int value = 0;
  ASSERT_TRUE(p.ReadProjectWindowPlacement(w, value));
  EXPECT_EQ(w.right, 630);
  ASSERT_EQ(p.SelectController(1), SelectResult::kOk);
  // Without the file the list is empty, not filled with 0xFFFFFFFF.
  EXPECT_TRUE(p.ReadMenuItems().empty());  // no "version.txt"
}

}  // namespace
}  // namespace tarvini
