/*
 * Converts the folder of an old INI disk into a new project and checks files, report, messages and
 * result codes. CIniDiskKonverter works through a host: it asks for the drive's folder, sets the
 * kind of conversion, has the project created, fills the controller folder and has the R-parameter
 * windows rebuilt. FakeDiskHost records these calls and makes a real project on disk, so that the
 * output can be compared byte by byte. Failures before the project exists must leave nothing
 * behind; later ones are written to convert1x.txt and close the project.
 */
#include "tarvos32/convert/CIniDiskKonverter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/fs/Fs.h"
#include "platform/process/TextViewer.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestData.h"
#include "records/CParamDefTabelle.h"
#include "records/ParamDefEintrag.h"
#include "tarvos32/convert/IniDiskConstants.h"
#include "project/model/ProjKonfig.h"
#include "project/model/tests/TestSupport.h"

namespace {

using project::model::CProjKonfig;
using project::model::SimpleProjectEnvironment;
using project::model::test::RecordingSink;
using suite::testing::copyTree;
using suite::testing::dataFile;
using suite::testing::readBytes;
using suite::testing::TempFolder;
using tarvos32::convert::CIniDiskKonverter;

// Model 1 gives KVX40, any other value KVX40-2. CreateProject makes the same choice for the
// firmware folder it copies, and the two must agree.
std::string ProjectFileText(int model) {
  const std::string type = model == 1 ? "KVX40" : "KVX40-2";
  return "[Projekt]\r\nProjektname=Neu\r\nVersionsNr.COM-SW "
         "PC=5_07m03n03d01x01k01v05\r\nSteuerungsanzahl=1\r\n"
         "[Steuerung1]\r\nSteuerungstyp=" +
         type + "\r\nBestellnummer=" + type +
         "-0200\r\n"
         "SW-VersionsNr.=5_22\r\nHauptvers=5_22\r\nDatumskennung=0\r\nAdresse=1\r\nName=Neu\r\n"
         "Name Inhaltsverzeichnis=Steuerung1\r\nCOM=1\r\nKommunikation=9600 n 8 1 selvar 0 115200\r\n"
         "Achsanzahl=2\r\nNC-Prog. Achse x=xk4.ncp 1\r\nNC-Prog. Achse 1=1k4.ncp 1\r\n"
         "NC-Prog. Achse 2=2k4.ncp 1\r\nMD Achse x=xk4.md\r\nMD Achse 1=1k4.md\r\nMD Achse 2=2k4.md\r\n";
}

// Makes the new project as the new-project steps would: the project file and
// a controller folder filled from the type's firmware folder.
class FakeDiskHost : public tarvos32::convert::IniDiskHost {
 public:
  // Kept as a pointer so that a host can be assigned anew between cases; the folder must outlive
  // the host.
  explicit FakeDiskHost(const TempFolder& dir) : x_dir(&dir) {}

  // Drive 0 uses the first slot and every other number the second, here and in the two methods
  // below.
  std::string DriveFolder(int drive) const override { return drives[drive == 0 ? 0 : 1]; }
  std::string ChooseDriveFolder(int drive) override {
    ++choices;
    return chosen[drive == 0 ? 0 : 1];
  }
  void RememberDriveFolder(int drive, const std::string& folder) override {
    remembered[drive == 0 ? 0 : 1] = folder;
  }
  void SetConversionKind(int kind) override { conversionKind = kind; }
  // A planted createResult returns before anything is written. Otherwise the project file and
  // controller folder are made first, then prepare may put obstacles among them, and only then is
  // the configuration read. -99 marks a broken fixture, as no case expects that code.
  int CreateProject() override {
    // Noted here because the converter sets the kind back to 0 before a test can look.
    kindWhileCreating = conversionKind;
    if (createResult != 0) return createResult;
    const std::string file = projectFolder() + "Neu._pr";
    x_dir->put("Neu/Neu._pr", ProjectFileText(conversionKind));
    const std::string type = conversionKind == 1 ? "KVX40" : "KVX40-2";
    copyTree(std::string(SUITE_SOURCE_DIR) + "/progdata/" + type + "/ver5_22", controllerFolder());
    if (prepare) prepare();
    x_env = std::make_unique<SimpleProjectEnvironment>(file, std::string(SUITE_PROG_DIR) + "/", language);
    x_konfig = std::make_unique<CProjKonfig>(*x_env);
    if (x_konfig->ReadProjectFile() != 0 || x_konfig->SelectController(0) != 0) return -99;
    return 0;
  }
  // Null until CreateProject has succeeded in making a configuration, and again after
  // CloseProject.
  CProjKonfig* Project() override { return x_konfig.get(); }
  // Drops only the configuration in memory. The files stay, so a project file that is gone after a
  // failure was deleted by the converter.
  void CloseProject() override {
    ++closed;
    x_konfig.reset();
  }
  int UpdateRParamWindows(CProjKonfig&) override {
    ++rebuilt;
    return rebuildResult;
  }

  // Ends with a slash, as does controllerFolder, because file names are simply appended.
  std::string projectFolder() const { return *x_dir / "Neu/"; }
  std::string controllerFolder() const { return projectFolder() + "Steuerung1/"; }

  std::string drives[2];
  std::string chosen[2];  // what the user picks where no folder is named
  std::string remembered[2];
  int choices = 0;
  std::string language = "d_";
  int conversionKind = 0;
  // -1 means CreateProject was never called, which kind 0 could not show.
  int kindWhileCreating = -1;
  int createResult = 0;
  int rebuildResult = 0;
  int closed = 0;
  int rebuilt = 0;
  std::function<void()> prepare;

 private:
  const TempFolder* x_dir;
  std::unique_ptr<SimpleProjectEnvironment> x_env;
  std::unique_ptr<CProjKonfig> x_konfig;
};

// The report with the test's folder in place of its path.
std::string Report(const FakeDiskHost& host) {
  std::string text = readBytes(host.controllerFolder() + "convert1x.txt");
  const std::string folder = host.controllerFolder();
  // Searching from the start again ends because the replacement does not contain the folder's
  // path.
  for (std::size_t at = text.find(folder); at != std::string::npos; at = text.find(folder))
    text.replace(at, folder.size(), "<controller>/");
  return text;
}

std::string Value(const std::string& path, int number) {
  CParamDefTabelle table;
  if (table.Load(path) != 0 || table.Find(number) == nullptr) return "<none>";
  return GetParamDefValueText(table.Find(number));
}

class IniDisk : public ::testing::Test {
 protected:
  IniDisk() {
    host.drives[0] = dataFile("inidisk-model1");
    host.drives[1] = dataFile("inidisk-model2");
    // These templates make the arguments visible in the composed text; ids without a template
    // appear as the bare number, as in "<16023><16064>-1".
    sink.texts = {{16079, "<16079 %s|%s|%s>"}, {16092, "<16092 %s>"}};
    // The hook is global and captures this fixture, so the destructor must take it out again.
    // Returning false plays a viewer that cannot be started.
    platform::process::setTextViewerHook([this](const std::string& path) {
      shown.push_back(path);
      return viewerWorks;
    });
  }
  ~IniDisk() override { platform::process::setTextViewerHook({}); }

  // A disk of the fixture with changes of the test's own.
  std::string CopyOfDisk(const char* fixture) {
    // Tests delete and rewrite files on the disk, so they work on a copy and the shared fixture
    // stays as it is.
    copyTree(dataFile(fixture), dir / "disk");
    return dir / "disk";
  }
  int Convert(int drive) {
    // The converter lives only for this call, since its end sets the host's conversion kind back;
    // the report path is therefore copied out first.
    CIniDiskKonverter converter(host);
    const int result = converter.Convert(drive);
    reportPath = converter.ReportPath();
    return result;
  }

  // Declared before host, which keeps its address.
  TempFolder dir{"inidisk"};
  RecordingSink sink;
  FakeDiskHost host{dir};
  std::vector<std::string> shown;
  bool viewerWorks = true;
  std::string reportPath;
};

}  // namespace

TEST(IniDiskModel, FollowsTheMachineDataFiles) {
  struct Case {
    const char* name;
    std::vector<const char*> files;
    int model;
  };
  // An axis file .MD1 means model 1 and .MK1 model 2, whatever the language letter or the case of
  // the name. The x files .MDX and .MKX do not count by themselves.
  const Case cases[] = {
      {"English axis file only", {"_E.MD1"}, 1},
      {"both kinds: model 1 wins", {"_D.MK1", "_D.MD1"}, 1},
      {"two-axis disk", {"_e.mk1", "_D.MKX"}, 2},
      {"x axis alone is no set", {"_D.MDX", "_D.MKX"}, 0},
      {"empty folder", {}, 0},
  };
  for (const Case& c : cases) {
    TempFolder folder("inidisk-model");
    // Made explicitly because the empty case puts no file into it.
    platform::fs::makeFolder(folder.path());
    for (const char* name : c.files) folder.put(name, "0\r\n");
    EXPECT_EQ(CIniDiskKonverter::DetectModel(folder.path()), c.model) << c.name;
  }
}

TEST_F(IniDisk, ModelOneDiskBecomesTheNewProject) {
  // Queued before the run, as the question about the report comes up inside Convert.
  sink.answers = {project::model::kAnswerYes};
  EXPECT_EQ(Convert(0), 0);
  EXPECT_EQ(host.kindWhileCreating, 1);
  EXPECT_EQ(host.conversionKind, 0);  // back when the converter went
  const std::string c = host.controllerFolder();
  const std::string expected = dataFile("inidisk-model1-expected/");
  for (const char* name :
       {"1k4.ncp", "xk4.ncp", "extra.nc2", "1k4.fhr", "xk4.fhr", "kurven.kuv", "xk4.md", "1k4.md"})
    EXPECT_EQ(readBytes(c + name), readBytes(expected + name)) << name;
  EXPECT_EQ(Report(host), readBytes(expected + "convert1x_german.txt"));
  EXPECT_FALSE(platform::fs::exists(host.projectFolder() + "tempori"));
  EXPECT_EQ(host.rebuilt, 1);
  // After success the project stays open for the caller.
  EXPECT_EQ(host.closed, 0);
  // The question names the report; Yes shows it.
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0].ids(), (std::vector<int>{16093, 16103, 16098, 16092}));
  EXPECT_NE(sink.composed(0).find(c + "convert1x.txt"), std::string::npos);
  EXPECT_EQ(shown, std::vector<std::string>{c + "convert1x.txt"});
  EXPECT_EQ(reportPath, c + "convert1x.txt");
}

// The sample disk that ships in the program folder for trying the command.
TEST_F(IniDisk, TheShippedSampleDiskBecomesTheNewProject) {
  // Only the presence of the files and one value are checked for this disk; the byte comparison is
  // done with the fixture above.
  host.drives[0] = std::string(SUITE_SOURCE_DIR) + "/progdata/Beispiele/Initdiskette";
  sink.answers = {project::model::kAnswerNo};
  EXPECT_EQ(Convert(0), 0);
  EXPECT_EQ(host.kindWhileCreating, 1);
  const std::string c = host.controllerFolder();
  for (const char* name : {"1k4.ncp", "xk4.ncp", "1k4.fhr", "xk4.fhr", "kurven.kuv", "xk4.md", "1k4.md"})
    EXPECT_TRUE(platform::fs::exists(c + name)) << name;
  EXPECT_EQ(Value(c + "1k4.md", 11), "15.00");
  ASSERT_EQ(sink.messages.size(), 1u);  // only the offer of the report
  EXPECT_EQ(sink.messages[0].ids().front(), 16093);
}

TEST_F(IniDisk, EnglishReportAndAViewerThatDoesNotStart) {
  // Must be set before Convert, because CreateProject hands it to the project's environment.
  host.language = "e_";
  viewerWorks = false;
  sink.answers = {project::model::kAnswerYes};
  EXPECT_EQ(Convert(0), 0);
  EXPECT_EQ(Report(host), readBytes(dataFile("inidisk-model1-expected/convert1x_english.txt")));
  ASSERT_EQ(sink.messages.size(), 2u);
  // With no viewer the user has to find the report alone, so the second message gives its full
  // path.
  EXPECT_EQ(sink.composed(1), "No program was found that can show the report. The report is in \"" +
                                  host.controllerFolder() + "convert1x.txt\".");
}

TEST_F(IniDisk, ModelTwoDiskFillsThreePrograms) {
  // Drive 1 selects the second disk folder, which holds model 2. No answer is queued here, and the
  // result is 0 all the same.
  EXPECT_EQ(Convert(1), 0);
  EXPECT_EQ(host.kindWhileCreating, 2);
  const std::string c = host.controllerFolder();
  EXPECT_EQ(readBytes(c + "1k7.ncp"), "; Achse 1\r\nN10 G1 X1\r\n");  // "A1.NC1" on the disk
  EXPECT_EQ(readBytes(c + "2k7.ncp"), "; Achse 2\r\nN10 G1 X2\r\n");
  EXPECT_EQ(readBytes(c + "xk7.ncp"), "; x\r\nN10 M30\r\n");
  for (const char* name : {"1k7.fhr", "2k7.fhr", "xk7.fhr", "kurven.kuv"})
    EXPECT_TRUE(platform::fs::exists(c + name)) << name;
  EXPECT_EQ(readBytes(c + "xk7.fhr"), readBytes(dataFile("inidisk-model2/00/ax.fhx")));
  // Axis 1 in mode 1, axis 2 in mode 0; drive 4 of axis 2 carries its flow.
  EXPECT_EQ(Value(c + "xk4.md", 415) + "/" + Value(c + "xk4.md", 416), "1/1");
  EXPECT_EQ(Value(c + "xk4.md", 435), "120.0");
  EXPECT_EQ(Value(c + "xk4.md", 420), "80.0");
  EXPECT_EQ(Value(c + "2k4.md", 69), "1");  // was 0
}

TEST_F(IniDisk, FailuresBeforeTheProjectCreateNothing) {
  struct Case {
    const char* name;
    // Runs after the host has been renewed, so what it sets there lasts. An empty return leaves
    // the drive without a folder and makes the converter ask for one.
    std::function<std::string(const std::string& disk)> arrange;  // gives drive a:'s folder
    int result;
  };
  const Case cases[] = {
      {"a chosen folder without the disk's files",
       [this](const std::string&) {
         host.chosen[0] = dir / "not-a-disk";
         platform::fs::makeFolder(host.chosen[0]);
         return std::string();
       },
       -1},
      {"no maschine.sys",
       [](const std::string& disk) {
         platform::fs::removeFile(disk + "/maschine.sys");
         return disk;
       },
       -1},
      {"no machine-data set",
       [](const std::string& disk) {
         platform::fs::removeFile(disk + "/00/_D.MD1");
         return disk;
       },
       -3},
      {"new project cancelled",
       [this](const std::string& disk) {
         // The host reports 1, but Convert turns this into its own code -2.
         host.createResult = 1;
         return disk;
       },
       -2},
  };
  for (const Case& c : cases) {
    host = FakeDiskHost(dir);
    // The previous case damaged its copy, so the next one starts from a fresh disk.
    platform::fs::removeTree(dir / "disk");
    host.drives[0] = c.arrange(CopyOfDisk("inidisk-model1"));
    sink.messages.clear();
    EXPECT_EQ(Convert(0), c.result) << c.name;
    EXPECT_FALSE(platform::fs::exists(host.projectFolder())) << c.name;
    ASSERT_EQ(sink.messages.size(), 1u) << c.name;
    EXPECT_EQ(sink.composed(0), "<16023><16064>" + std::to_string(c.result)) << c.name;
    EXPECT_EQ(host.conversionKind, 0) << c.name;
    // The folder chosen in the first case is not kept either, because it did not hold the disk's
    // files.
    EXPECT_EQ(host.remembered[0], "") << c.name;
  }
}

// Without a folder named for the drive the user chooses it; a folder that
// holds the disk is kept for the drive, a cancelled choice does nothing.
TEST_F(IniDisk, WithoutAFolderForTheDriveTheUserChoosesIt) {
  // chosen[0] is still empty, which stands for a cancelled choice: no message, no project, nothing
  // remembered.
  host.drives[0].clear();
  EXPECT_EQ(Convert(0), tarvos32::convert::IniDiskResult::kCancelled);
  EXPECT_EQ(host.choices, 1);
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_FALSE(platform::fs::exists(host.projectFolder()));
  EXPECT_EQ(host.remembered[0], "");

  host.chosen[0] = dataFile("inidisk-model1");
  EXPECT_EQ(Convert(0), 0);
  EXPECT_EQ(host.remembered[0], dataFile("inidisk-model1"));
  EXPECT_TRUE(platform::fs::exists(host.controllerFolder() + "1k4.ncp"));
}

// A curve of the old file that finds no room is named in the report and in
// the question; the other curves are converted.
TEST_F(IniDisk, ACurveThatCannotBeConvertedIsReportedAndTheOthersKept) {
  host.drives[0] = CopyOfDisk("inidisk-model1");
  // Replaces the curve file by one whose curve 3 finds no room.
  platform::fs::copyFile(dataFile("kurven_curve_without_room._fh"), host.drives[0] + "/00/kurven._fh", true);
  sink.texts[16225] = "<16225 %d>";
  // A lost curve does not make the conversion fail. Its number goes into report and question, and
  // curve 6, which comes after it, is still converted.
  EXPECT_EQ(Convert(0), 0);
  const std::string report = Report(host);
  EXPECT_NE(report.find("<16098>\r\n<16225 3>\r\n"), std::string::npos) << report;
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0].ids(), (std::vector<int>{16093, 16103, 16098, 16225, 16092}));
  const std::string curves = readBytes(host.controllerFolder() + "kurven.kuv");
  EXPECT_NE(curves.find("[Kurve1]"), std::string::npos);
  EXPECT_NE(curves.find("[Kurve6]\r\nyTyp=gesteuert"), std::string::npos);
  EXPECT_NE(curves.find("Punktanz=300\r\n"), std::string::npos);
  EXPECT_NE(curves.find("Punktanz=50\r\n"), std::string::npos);
}

TEST_F(IniDisk, FailuresAfterTheProjectAreReportedAndTheProjectGoes) {
  struct Case {
    const char* name;
    std::function<void(const std::string& disk)> arrange;
    // Among these cases -3 stands for a failed conversion of curves, machine data or an NC
    // program, -4 for the R-parameter files and -5 for the window rebuild, which adds no line to
    // the report.
    int result;
    std::string reportLine;
  };
  const Case cases[] = {
      {"curve file missing",
       [](const std::string& disk) { platform::fs::removeFile(disk + "/00/kurven._fh"); }, -3,
       "Kurven Fehlernr.: -1; Curve file can not be opened"},
      {"old machine data without parameter 69",
       [](const std::string& disk) {
         const std::string md = disk + "/00/_D.MD1";
         std::string bytes = readBytes(md);
         // Old and new text are both 6 bytes long, so only the parameter's number changes and
         // everything behind it keeps its place.
         bytes.replace(bytes.find("\r\n69\r\n"), 6, "\r\n70\r\n");
         platform::fs::writeAtomic(md, bytes);
       },
       -3,
       "Maschinendaten Fehlernr.: -6; Error by converting firmwareversion 4_14 t0 5_01; No access to MD No. "
       "69"},
      {"NC program cannot be written",
       [this](const std::string&) {
         // A folder under the name of the output file makes the write fail. It has to wait for
         // prepare, as the controller folder does not exist before CreateProject.
         host.prepare = [this] { platform::fs::makeFolder(host.controllerFolder() + "extra.nc2"); };
       },
       -3, "NC-Programm Fehlernr.: -4; Error by converting additional NC-program"},
      {"R-parameter file missing",
       [](const std::string& disk) { platform::fs::removeFile(disk + "/00/progx.fhx"); }, -4,
       "NC-Programm Fehlernr.: -5; Error by copying R-Parameter Error file copy: <disk>/00/progx.fhx to "
       "<controller>/xk4.fhr"},
      {"R-parameter windows not rebuilt", [this](const std::string&) { host.rebuildResult = -2; }, -5, ""},
  };
  for (const Case& c : cases) {
    host = FakeDiskHost(dir);
    platform::fs::removeTree(dir / "disk");
    // A failed run leaves the project folder for the user to delete, so the next case must clear
    // it first.
    platform::fs::removeTree(dir / "Neu");
    host.drives[0] = CopyOfDisk("inidisk-model1");
    sink.messages.clear();
    c.arrange(host.drives[0]);
    EXPECT_EQ(Convert(0), c.result) << c.name;
    std::string report = Report(host);
    for (std::size_t at = report.find(host.drives[0]); at != std::string::npos;
         at = report.find(host.drives[0]))
      report.replace(at, host.drives[0].size(), "<disk>");
    EXPECT_EQ(report, "Fehler bei der Konvertierung der INI-Diskette Serie 1X \r\n" +
                          (c.reportLine.empty() ? "" : c.reportLine + "\r\n"))
        << c.name;
    EXPECT_EQ(host.closed, 1) << c.name;
    // The converter deletes the project file but not the folder, where the report must stay
    // readable; the last message asks the user to delete the rest.
    EXPECT_FALSE(platform::fs::exists(host.projectFolder() + "Neu._pr")) << c.name;
    ASSERT_EQ(sink.messages.size(), 2u) << c.name;
    EXPECT_EQ(sink.messages[0].ids(), std::vector<int>{16092}) << c.name;
    EXPECT_EQ(sink.composed(1), "<16023><16064>" + std::to_string(c.result) +
                                    "\n\nBitte l\xF6schen Sie das von Ihnen angelegte Projektverzeichnis \"" +
                                    host.projectFolder() + "\"")
        << c.name;
  }
}

TEST_F(IniDisk, AReportThatCannotBeWrittenIsNotOffered) {
  // A folder in the report's place keeps it from being written. The conversion still counts as
  // done, but there is no path to show and no question.
  host.prepare = [this] { platform::fs::makeFolder(host.controllerFolder() + "convert1x.txt"); };
  EXPECT_EQ(Convert(0), 0);
  EXPECT_TRUE(reportPath.empty());
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_TRUE(platform::fs::exists(host.controllerFolder() + "1k4.ncp"));
}

TEST_F(IniDisk, ProgramNamesFromTheDiskStayInItsFolder) {
  const std::string disk = CopyOfDisk("inidisk-model1");
  // The program folder is disk/00 inside this temporary folder, so "../../progx" would lead
  // exactly to this file.
  dir.put("progx.fhx", "outside the disk");
  std::string sys = readBytes(disk + "/maschine.sys");
  // 9 is the length of "progx.ncx". The R-parameter file takes its name from the program's, so the
  // changed path would carry over to progx.fhx.
  sys.replace(sys.find("progx.ncx"), 9, "../../progx.ncx");
  platform::fs::writeAtomic(disk + "/maschine.sys", sys);
  host.drives[0] = disk;
  EXPECT_EQ(Convert(0), -4);
  EXPECT_NE(readBytes(host.controllerFolder() + "xk4.fhr"), "outside the disk");
}

TEST_F(IniDisk, AForeignTemporaryFolderIsNeverWiped) {
  // The converter needs a folder of this name for its own work. Finding one it did not make, it
  // stops with -3 instead of emptying it.
  host.prepare = [this] { dir.put("Neu/tempori/mine.txt", "keep"); };
  EXPECT_EQ(Convert(0), -3);
  EXPECT_EQ(readBytes(dir / "Neu/tempori/mine.txt"), "keep");
  EXPECT_NE(Report(host).find("Maschinendaten Fehlernr.: -2; Error by creating a temporary directory"),
            std::string::npos);
}
