/*
 * Adds, edits and removes controllers of a project and converts controller folders of an older
 * data level, all on copies of the program data and the demo project. CProjKonfig gets its
 * catalogue, dialogs and window builder through SetControllerServices, so scripts can answer the
 * dialogs. The tests compare what has to agree: the code returned, the records in memory, the
 * project file, the folders on disk and the messages. Failed, refused and killed operations must
 * leave these unchanged or in a state that the next opening can finish.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>

#include "platform/fs/Fs.h"
#include "platform/fs/tests/FailureTools.h"
#include "platform/profile/Profile.h"
#include "project/model/ControllerSetup.h"
#include "project/model/ModelConstants.h"
#include "project/model/ProjKonfig.h"
#include "project/model/SteuerungDlgLogic.h"
#include "project/model/SteuerungsDefinition.h"
#include "project/model/tests/TestSupport.h"

namespace project::model {
namespace {

namespace fsys = std::filesystem;
namespace R = ControllerResult;
namespace F = FirmwareConversionResult;
using test::TempDir;

// Answers the two dialogs as a test scripts them; the settings dialog runs
// the real dialog logic, driven by the script.
class ScriptedDialogs : public ControllerDialogs {
 public:
  using Script = std::function<bool(SteuerungDlgLogic&)>;
  ScriptedDialogs(CProjKonfig& k, CSteuerungsDefinition& c) : konfig(k), catalogue(c) {}
  int ConversionKind() const override { return conversionKind; }
  // A negative type plays a cancelled dialog; any other value is handed on as the chosen index.
  bool ChooseControllerType(int& typeIndex) override {
    ++typeDialogs;
    typeIndex = type;
    return type >= 0;
  }
  bool RunControllerSettings(SteuerungDlgMode mode, int typeIndex, const std::string&,
                             SteuerungsDaten& record, SteuerungDlgResult& result) override {
    // Noted before anything can fail, so a test sees that the dialog was asked for even when it
    // ends as cancelled.
    modes.push_back(mode);
    SteuerungDlgLogic logic(konfig, &catalogue, conversionKind, mode, typeIndex, record);
    // The controls are filled before the script works on them. A failure here, a missing script
    // and a script that returns false all look like a cancel to the caller.
    if (logic.FillControls() != 0) return false;
    if (!script || !script(logic)) return false;
    // The lists show what the script chose.
    const SteuerungDlgResult chosen = logic.Result();
    // OnOK takes list positions from 0, while the result holds the port and the CAN rate as
    // numbers from 1, hence the two subtractions; port 1 is position 0. The order number and the
    // firmware are positions already. A refused OK counts as a cancel too.
    if (!logic.OnOK(chosen.comPort - 1, chosen.bestellPosition, chosen.firmwarePosition,
                    chosen.canPosition - 1))
      return false;
    result = logic.Result();
    return true;
  }
  CProjKonfig& konfig;
  CSteuerungsDefinition& catalogue;
  int conversionKind = 0;
  int type = 0;
  int typeDialogs = 0;
  std::vector<SteuerungDlgMode> modes;
  Script script;
};

// Notes the folder name of the controller that is current when it is called and returns what the
// test has set. This shows both whether the windows were rebuilt and how a failure of the builder
// is passed on.
class RecordingBuilder : public RParamWindowBuilder {
 public:
  int UpdateRParamWindows(CProjKonfig& k) override {
    calls.push_back(k.GetOrdnername());
    return result;
  }
  std::vector<std::string> calls;
  int result = 0;
};

// A copy of the program data and of the sample project.
class ControllerSetupTest : public ::testing::Test {
 protected:
  // Removed controller folders go on a worker thread; done before the test's folder goes.
  void TearDown() override { platform::fs::finishBackgroundRemovals(); }
  void SetUp() override {
    // Both trees are copied because the tests change type and version folders as well as the
    // project.
    test::copyTree(test::progdataDir(), dir / "prog");
    test::copyTree(test::progdataDir() + "/Beispiele/Demo", dir / "proj");
    sink.texts[txt::kPlaceholderFolder] = "NEU";
    sink.texts[txt::kAxisLabel] = "Achse";
    open();
  }
  // The sample project copied anew and opened, for each case of a table.
  void freshProject() {
    fsys::remove_all(dir / "proj");
    test::copyTree(test::progdataDir() + "/Beispiele/Demo", dir / "proj");
    // The files were replaced without the profile cache taking part, so its contents have to go
    // before the project is read again.
    platform::profile::clearCache();
    open();
  }
  void open() {
    konfig = std::make_unique<CProjKonfig>(env);
    catalogue = std::make_unique<CSteuerungsDefinition>(dir / "prog", "e_");
    ASSERT_EQ(konfig->ReadProjectFile(), 0);
    dialogs = std::make_unique<ScriptedDialogs>(*konfig, *catalogue);
    // The configuration gets plain pointers to the catalogue and the dialogs, and the dialogs hold
    // references to the configuration and the catalogue. Opening therefore renews all three
    // together and connects them last.
    konfig->SetControllerServices(catalogue.get(), dialogs.get(), &builder);
  }
  // A type of our own whose version folder holds one file.
  void addType(const std::string& name, const std::string& extra, const std::string& versionTxt) {
    // extra stands before the common entries, and the first of two equal keys counts: a
    // Steuerungskennungstyp=1 passed in it wins over the 0 that follows. A test that overrides an
    // entry depends on this order.
    test::writeCrLf(dir / ("prog/" + name + "/Steuerung.ini"),
                    "Name=" + name + "\n" + extra +
                        "AnzahlAchsNCProg=2 s\nAnzahlXNCProg=x\nAnzahlAchsMDProg=2 m\nAnzahlXMDProg=y\n"
                        "COM=9600 n 8 1 selvar 0 115200\nDefDiagnose=d.def\nAnzahlBestell=1\nBestellnr1=B1\n"
                        "Steuerungskennungstyp=0\nFirmwaremenu=0\n");
    test::writeCrLf(dir / ("prog/" + name + "/ver1_00/version.txt"), versionTxt);
    // An existing catalogue takes in no new type folders, so it is deleted and open() builds one
    // that knows the added type.
    fsys::remove(dir / "prog/alldef.ini");
    platform::profile::clearCache();
    open();
  }
  std::string projectFile() const { return test::readBytes(dir / "proj/Demo._pr"); }
  std::vector<std::string> folders() const {
    return platform::fs::list(dir.path() + "/proj", "*.*", false, true);
  }
  std::vector<std::string> order() const {
    std::vector<std::string> names;
    for (int i = 0; i < konfig->GetControllerCount(); ++i)
      names.push_back(konfig->GetController(i)->ordnername);
    return names;
  }
  NeuProjektVorgabe presets(const std::string& type, const std::string& folder) const {
    return {1, type, "5_22", folder, "ID-1"};
  }

  TempDir dir;
  test::RecordingSink sink;
  test::FixedClock clock{{2026, 3, 2, 9, 5, 3}};
  // Declared after dir, whose path it takes, and before konfig, which is built on it, so that it
  // outlives the configuration.
  SimpleProjectEnvironment env{dir / "proj/Demo._pr", dir / "prog", "e_"};
  std::unique_ptr<CProjKonfig> konfig;
  std::unique_ptr<CSteuerungsDefinition> catalogue;
  std::unique_ptr<ScriptedDialogs> dialogs;
  RecordingBuilder builder;
};

TEST_F(ControllerSetupTest, AddsAtEachPositionFillsTheFolderAndWritesTheFile) {
  struct Case {
    // The position after which the new controller goes, so that it ends up at n + 1: -1 puts it
    // first, 0 behind the first one and 1 behind the second.
    int n;
    std::vector<std::string> order;
  } cases[] = {{-1, {"ACHSE3", "Presse", "Foerder"}},
               {0, {"Presse", "ACHSE3", "Foerder"}},
               {1, {"Presse", "Foerder", "ACHSE3"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    dialogs->script = [](SteuerungDlgLogic& d) {
      d.SelectAddress(2);  // address 3
      return d.ChangeName("ACHSE3");
    };
    ASSERT_EQ(konfig->SetupController(c.n, {}), 0);
    EXPECT_EQ(order(), c.order);
    EXPECT_EQ(konfig->GetControllerCountText(), "3");
    EXPECT_EQ(konfig->GetOrdnername(), "ACHSE3");  // the new record is current
    EXPECT_EQ(dialogs->modes, std::vector<SteuerungDlgMode>{SteuerungDlgMode::Add});
    // The folder holds the version folder's files, not its sub-folder.
    EXPECT_EQ(platform::fs::list(dir / "proj/ACHSE3", "*.*"),
              platform::fs::list(dir / "prog/KVX40/ver5_22", "*.*", true, false));
    for (const std::string& f : platform::fs::list(dir / "prog/KVX40/ver5_22", "*.*", true, false))
      EXPECT_EQ(test::readBytes(dir / ("proj/ACHSE3/" + f)),
                test::readBytes(dir / ("prog/KVX40/ver5_22/" + f)))
          << f;

    // A second configuration reads the project file anew, so the values checked here come from the
    // file and not from the record in memory.
    CProjKonfig again(env);
    ASSERT_EQ(again.ReadProjectFile(), 0);
    ASSERT_EQ(again.SelectController(c.n + 1 < 0 ? 0 : c.n + 1), 0);
    const SteuerungsDaten& r = *again.GetCurrentRecord();
    EXPECT_EQ(r.ordnername, "ACHSE3");
    EXPECT_EQ(r.adresse, "3");
    EXPECT_EQ(r.comPort, "1");
    EXPECT_EQ(r.bestellnummer, "KVX40-0200");
    EXPECT_EQ(r.hauptvers, "5_22");
    EXPECT_EQ(r.swVersion, "5_22a");
    // The hour 9 takes one digit, while month, day, minute and second are filled up to two, so the
    // length of the identifier varies with the hour.
    EXPECT_EQ(r.datumskennung, "2026030290503");  // kind 0: date and time of the clock
    EXPECT_EQ(r.name, "");
    ASSERT_EQ(r.achsen.size(), 3u);
    EXPECT_EQ(r.achsen[0].name, "xk4.ncp");
    EXPECT_EQ(r.achsen[0].mdText, "xk4.md");
    EXPECT_EQ(r.achsen[2].name, "2k4.ncp");
    EXPECT_EQ(r.achsen[2].mdText, "2k4.md");

    // Takes the new controller out again at n + 1, so each position is tried on the same two
    // controllers and the folder name ACHSE3 is free for the next case.
    ASSERT_EQ(konfig->RemoveController(c.n + 1 < 0 ? 0 : c.n + 1), 0);
    dialogs->modes.clear();
  }
}

TEST_F(ControllerSetupTest, AxisTableAndHiddenActiveAxesFromTheCatalogue) {
  struct Case {
    const char* hiddenAktiv;
    // Expected flags by axis. The list holds axis numbers parted by blanks: "0 2" switches on
    // entries 0 and 2, and the 5 in "0 5" has no entry and is passed over. "1,2" switches on
    // nothing, as a comma does not part the numbers.
    std::vector<int> active;
  } cases[] = {{"0 2", {1, 0, 1}}, {"0 5", {1, 0, 0}}, {"1,2", {0, 0, 0}}, {"", {0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hiddenAktiv);
    addType("AX", std::string("NCHidden=0 1 2\nNCHiddenAktiv=") + c.hiddenAktiv + "\n",
            "[Version]\nVers=1_00b\nHauptVers=1_00\nPC=8\nFirmware=1\n");
    ASSERT_EQ(konfig->SetupController(1, {1, "AX", "1_00", "AXE", "ID"}), 0);
    const SteuerungsDaten& r = *konfig->GetCurrentRecord();
    ASSERT_EQ(r.achsen.size(), 3u);
    // Names are made from the type's stems. Entry 0 puts an x before the X stem, so "x" gives "xx"
    // and "y" gives "xy"; the others put their axis number before the axis stem, so entry 2 has
    // "2s" and "2m".
    EXPECT_EQ(r.achsen[0].name, "xx");
    EXPECT_EQ(r.achsen[0].mdText, "xy");
    EXPECT_EQ(r.achsen[1].name, "1s");
    EXPECT_EQ(r.achsen[1].mdText, "1m");
    EXPECT_EQ(r.achsen[2].name, "2s");
    EXPECT_EQ(r.achsen[2].mdText, "2m");
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(r.achsen[i].aktiv, c.active[i]) << i;
    // The software version comes from the Vers entry of version.txt, "1_00b", and not from the
    // "1_00" named in the preset.
    EXPECT_EQ(r.swVersion, "1_00b");
    ASSERT_EQ(konfig->RemoveController(2), 0);
  }
}

TEST_F(ControllerSetupTest, PresetsShowNoDialogAndIdentifierKindOneReadsTheVersionFolder) {
  // A filled preset takes the place of both dialogs. Its identifier is used as given, although
  // this type would otherwise form one from the clock.
  ASSERT_EQ(konfig->SetupController(0, presets("KVX40", "NETZ")), 0);
  EXPECT_EQ(dialogs->typeDialogs, 0);
  EXPECT_TRUE(dialogs->modes.empty());
  const SteuerungsDaten& r = *konfig->GetCurrentRecord();
  EXPECT_EQ(r.datumskennung, "ID-1");
  EXPECT_EQ(r.adresse, "1");
  EXPECT_EQ(r.comPort, "1");
  EXPECT_EQ(r.ordnername, "NETZ");

  // Kind 1 through the dialog: the version folder's identifier, the CAN position chosen.
  dialogs->type = 1;
  dialogs->script = [](SteuerungDlgLogic& d) {
    d.SelectCanRate(1);
    return d.ChangeName("CAN2");
  };
  ASSERT_EQ(konfig->SetupController(2, {}), 0);
  EXPECT_EQ(konfig->GetDatumskennung(), "KVX40-2-5_22-20060302");
  // List position 1 is kept as 2, because the stored rate counts from 1.
  EXPECT_EQ(konfig->GetAktuelleCANBaudrate(), 2);
  EXPECT_EQ(konfig->GetSteuerungskennungstyp(), 1);
  EXPECT_EQ(konfig->GetControllerCountText(), "4");
}

TEST_F(ControllerSetupTest, RefusalsAndCancelsChangeNothing) {
  const std::string before = projectFile();
  const auto foldersBefore = folders();
  // Preset names become parts of paths, so a folder name with a slash, the name ".." and a
  // firmware text such as "/../x" are refused before a folder is made. Bad positions and an
  // unknown type get another code than bad names.
  struct Case {
    const char* name;
    int n;
    NeuProjektVorgabe v;
    int type;
    bool settingsOk;
    int result;
  } cases[] = {
      {"position below -2", -3, {}, 0, true, R::kRefused},
      {"position beyond the list", 2, {}, 0, true, R::kRefused},
      {"first controller into a project that has some", -2, {}, 0, true, R::kRefused},
      {"preset type unknown", 0, presets("KVX99", "A"), 0, true, R::kRefused},
      {"preset folder name with a slash", 0, presets("KVX40", "a/b"), 0, true, R::kBadName},
      {"preset folder name ..", 0, presets("KVX40", ".."), 0, true, R::kBadName},
      {"preset firmware that is a path", 0, {1, "KVX40", "/../x", "OK", "I"}, 0, true, R::kBadName},
      {"type dialog cancelled", 0, {}, -1, true, R::kCancelled},
      {"settings dialog cancelled", 0, {}, 0, false, R::kCancelled},
  };
  for (const Case& c : cases) {
    dialogs->type = c.type;
    dialogs->script = [&c](SteuerungDlgLogic& d) { return c.settingsOk && d.ChangeName("NEU3"); };
    EXPECT_EQ(konfig->SetupController(c.n, c.v), c.result) << c.name;
    EXPECT_EQ(order(), (std::vector<std::string>{"Presse", "Foerder"})) << c.name;
    EXPECT_EQ(konfig->GetControllerCountText(), "2") << c.name;
    EXPECT_EQ(projectFile(), before) << c.name;
    EXPECT_EQ(folders(), foldersBefore) << c.name;
  }

  // A project with 128 controllers takes no more.
  for (int i = 0; i < 126; ++i) konfig->AppendController(*konfig->GetController(0));
  // The 126 copies join the two controllers of the project, 2 + 126 = 128, so one more finds no
  // place even with a good preset.
  EXPECT_EQ(konfig->SetupController(0, presets("KVX40", "Z")), R::kRefused);
  EXPECT_EQ(konfig->GetControllerCount(), 128);
}

TEST_F(ControllerSetupTest, FailuresAfterTheRecordWasAddedAreUndone) {
  const std::string before = projectFile();
  const auto foldersBefore = folders();
  const std::string good = "[Version]\nHauptVers=1_00\nSteuerungskennung=K\nPC=8\nFirmware=1\n";
  // Each case spoils the version folder of a fresh type after the catalogue listed it.
  struct Case {
    const char* name;
    const char* extra;
    std::function<void(const std::string& ver)> spoil;
    int result;
    int lastText;
  } cases[] = {
      {"version folder without files", "", [](const std::string& v) { fsys::remove(v + "/version.txt"); }, -3,
       txt::kFolderNotFilled},
      {"no version.txt", "",
       [](const std::string& v) {
         fsys::remove(v + "/version.txt");
         test::writeBytes(v + "/a.txt", "a");
       },
       R::kConversionFailed, txt::kFolderNotFilled},
      {"data level 4", "",
       [](const std::string& v) { test::writeCrLf(v + "/version.txt", "[Version]\nPC=4\n"); },
       R::kConversionFailed, txt::kFolderNotFilled},
      {"identifier kind 1 without version.txt", "Steuerungskennungstyp=1\n",
       [](const std::string& v) { fsys::remove(v + "/version.txt"); }, R::kNoVersionFile,
       txt::kFolderNotFilled},
      {"identifier kind 1 without Steuerungskennung", "Steuerungskennungstyp=1\n",
       [](const std::string& v) { test::writeCrLf(v + "/version.txt", "[Version]\nPC=8\n"); },
       R::kNoControllerId, txt::kFolderNotFilled},
      {"project file cannot be written", "",
       [this](const std::string&) { ::chmod((dir / "proj/Demo._pr").c_str(), 0444); }, R::kNotWritten,
       txt::kProjectFileNotWritten},
  };
  for (const Case& c : cases) {
    addType("T1", c.extra, good);
    // Spoiled only after addType has opened the project, since a damaged version folder can make
    // the reading of the catalogue itself fail, and the add would never be reached.
    c.spoil(dir / "prog/T1/ver1_00");
    platform::profile::clearCache();
    // A type's index depends on the folders present, so it is asked from the catalogue that
    // addType has just opened.
    dialogs->type = catalogue->FindTyp("T1");
    dialogs->script = [](SteuerungDlgLogic& d) { return d.ChangeName("NEU3"); };
    sink.messages.clear();
    EXPECT_EQ(konfig->SetupController(0, {}), c.result) << c.name;
    ASSERT_FALSE(sink.messages.empty()) << c.name;
    EXPECT_EQ(sink.messages.back().ids().front(), c.lastText) << c.name;
    EXPECT_EQ(order(), (std::vector<std::string>{"Presse", "Foerder"})) << c.name;
    EXPECT_EQ(konfig->GetControllerCountText(), "2") << c.name;
    // A new record becomes current when it is added, so undoing the add also has to bring back the
    // earlier selection.
    EXPECT_EQ(konfig->GetOrdnername(), "Presse") << c.name;
    EXPECT_EQ(projectFile(), before) << c.name;
    EXPECT_EQ(folders(), foldersBefore) << c.name;
    // The next case starts from an empty type folder; otherwise a file such as a.txt would stay in
    // the version folder and change what that case tests.
    fsys::remove_all(dir / "prog/T1");
  }
}

// On a full disk the failed fill is one message: the version folder, then the
// controller folder, then the file that did not fit and why, in words.
TEST_F(ControllerSetupTest, AFullDiskIsOneMessageNamingTheFoldersTheFileAndTheCause) {
  sink.texts[txt::kFolderNotFilled] = "version folder %s, controller folder %s";
  sink.texts[txt::kCauseDiskFull] = "no room";
  dialogs->script = [](SteuerungDlgLogic& d) { return d.ChangeName("ACHSE3"); };
  const std::string before = projectFile();
  int result = 0;
  {
    // The limit holds for this block alone, so the copying runs into it while the checks
    // afterwards work without it.
    FileSizeLimit full(16);
    result = konfig->SetupController(0, {});
  }
  EXPECT_EQ(result, -2);  // the copy failed
  ASSERT_EQ(sink.messages.size(), 1u);
  const std::string shown = sink.composed(0);
  const std::string version = dir / "prog/KVX40/ver5_22/";
  const std::string target = dir / "proj/ACHSE3/";
  // rfind from position 0 finds the text only where the message begins with it. Texts the sink has
  // no wording for appear as their number in angle brackets, and the path of the file that did not
  // fit continues after the target folder.
  EXPECT_EQ(shown.rfind("version folder " + version + ", controller folder " + target +
                            "\n\n<18015>112<18020>\n\n" + target,
                        0),
            0u)
      << shown;
  // Eight characters are the line break and the seven of "no room": the cause has to stand at the
  // very end, on a line of its own.
  EXPECT_EQ(shown.substr(shown.size() - 8), "\nno room") << shown;
  EXPECT_EQ(projectFile(), before);
  EXPECT_FALSE(platform::fs::exists(target));
}

// A controller folder of the given level beside a conversion store.
class FirmwareConversionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::copyTree(test::progdataDir() + "/Beispiele/Demo", dir / "proj");
    ASSERT_EQ(konfig.ReadProjectFile(), 0);
  }
  // Makes the folder c anew at the given data level. Its files hold "old" and those of the store
  // "new", so the contents tell later which were replaced. An empty pc writes a version.txt
  // without the PC entry.
  void level(const std::string& pc) {
    fsys::remove_all(dir / "c");
    test::writeCrLf(dir / "c/version.txt", pc.empty() ? "[Version]\nVers=1\n" : "[Version]\nPC=" + pc + "\n");
    for (const char* f :
         {"rpwin_muster.ini", "a_rp_standard_itx.txm", "d_fmdtxt.txm", "standard.bin", "k.txm"})
      test::writeBytes(dir / ("c/" + std::string(f)), "old");
    platform::profile::clearCache();
  }
  std::string c(const std::string& f) const { return dir / ("c/" + f); }
  int convert(RParamWindowBuilder* b) { return ConvertFirmwareFolder(dir / "c", dir / "store", b, konfig); }

  TempDir dir;
  test::RecordingSink sink;
  SimpleProjectEnvironment env{dir / "proj/Demo._pr", test::progdataDir()};
  CProjKonfig konfig{env};
  RecordingBuilder builder;
};

TEST_F(FirmwareConversionTest, LevelsDecideWhatIsReplaced) {
  for (const char* f : {"rpwin_muster.ini", "a_rp_standard_itx.txm", "b.txm", "md_wini.ini"})
    test::writeBytes(dir / ("store/" + std::string(f)), "new");
  // Levels 8 and 9 stay as they are. Level 6 gets the new R-parameter template and rebuilt
  // windows. Level 7 gets these too, and its machine data files change: standard.bin becomes
  // md_standard.bin, d_fmdtxt.txm goes and b.txm arrives. Level 4 and a missing or zero level end
  // with a code and touch none of these files.
  struct Case {
    const char* pc;
    int result;
    bool rebuilt;
    const char* rpwin;
    bool standardKept;
  } cases[] = {{"8", F::kOk, false, "old", true},         {"9", F::kOk, false, "old", true},
               {"6", F::kOk, true, "new", true},          {"7", F::kOk, true, "new", false},
               {"4", F::kTooOld, false, "old", true},     {"", F::kNoDataLevel, false, "old", true},
               {"0", F::kNoDataLevel, false, "old", true}};
  for (const Case& t : cases) {
    SCOPED_TRACE(t.pc);
    level(t.pc);
    builder.calls.clear();
    EXPECT_EQ(convert(&builder), t.result);
    EXPECT_EQ(builder.calls.size(), t.rebuilt ? 1u : 0u);
    EXPECT_EQ(test::readBytes(c("rpwin_muster.ini")), t.rpwin);
    EXPECT_EQ(platform::fs::exists(c("standard.bin")), t.standardKept);
    EXPECT_EQ(platform::fs::exists(c("md_standard.bin")), !t.standardKept);
    EXPECT_EQ(platform::fs::exists(c("d_fmdtxt.txm")), t.standardKept);
    EXPECT_EQ(platform::fs::exists(c("b.txm")), std::string(t.pc) == "7");
  }
  level("6");
  // Where windows have to be rebuilt, having no builder gives the same code as a builder that
  // returns an error such as the 3 below.
  EXPECT_EQ(convert(nullptr), F::kRParamWindowsFailed);
  builder.result = 3;
  level("6");
  EXPECT_EQ(convert(&builder), F::kRParamWindowsFailed);
  // An existing "md_standard.bin" is never overwritten.
  level("7");
  test::writeBytes(c("md_standard.bin"), "keep");
  // Set back to 0 so that a failure of the builder cannot hide the one expected from the rename.
  builder.result = 0;
  EXPECT_EQ(convert(&builder), F::kStandardNotRenamed);
  EXPECT_EQ(test::readBytes(c("md_standard.bin")), "keep");
}

TEST_F(FirmwareConversionTest, StoresWithoutTemplatesFail) {
  // Level 7 needs the machine data template besides the one for R-parameters, so a store with this
  // file alone does not do. Level 6 fails with only md_wini.ini. Both are noticed before the
  // builder is called, as the empty list of calls shows.
  test::writeBytes(dir / "store/rpwin_muster.ini", "new");
  level("7");
  EXPECT_EQ(convert(&builder), F::kNoMdTemplate);
  fsys::remove(dir / "store/rpwin_muster.ini");
  test::writeBytes(dir / "store/md_wini.ini", "new");
  level("6");
  EXPECT_EQ(convert(&builder), F::kNoRParamTemplate);
  EXPECT_TRUE(builder.calls.empty());
}

TEST(ReadVersionTxt, AbsentOrSentinelValuesKeepTheOutput) {
  TempDir dir;
  // The value GetProfileLeer is treated like a missing entry. Neither it nor a missing file is an
  // error: the result is 0 and the caller's text stays, so a caller has to set its default
  // beforehand.
  const std::string file = dir.put("v.txt", "[Version]\r\nVers=GetProfileLeer\r\nHauptVers=5_22\r\n");
  std::string vers = "before", main = "m";
  EXPECT_EQ(ReadVersionTxt(file, vers, main), 0);
  EXPECT_EQ(vers, "before");
  EXPECT_EQ(main, "5_22");
  EXPECT_EQ(ReadVersionTxt(dir / "missing.txt", vers, main), 0);
  EXPECT_EQ(vers, "before");
  EXPECT_EQ(CProjKonfig::CheckNumberList("0 12 3"), 0);
  // A result of 0 accepts the list and 1 refuses it; numbers are parted by blanks and not by
  // commas.
  EXPECT_EQ(CProjKonfig::CheckNumberList("1,2"), 1);
}

TEST_F(ControllerSetupTest, EditControllerTable) {
  // The cases build on each other. The first sets address 4, which all the later ones expect, and
  // the last leaves the folder PRESSE2 for the check after the loop, so their order matters.
  struct Case {
    const char* name;
    std::function<bool(SteuerungDlgLogic&)> script;
    // An OK that changes nothing returns the same code as a cancel. A folder name that differs
    // from an existing one only in case, FOERDER against Foerder, is refused like an equal one,
    // even where the file system would keep the two apart.
    int result;
    const char* folder;
    const char* address;
    const char* display;
  } cases[] = {
      {"address only",
       [](SteuerungDlgLogic& d) {
         d.SelectAddress(3);
         return true;
       },
       0, "Presse", "4", "Presse links"},
      {"nothing changed", [](SteuerungDlgLogic&) { return true; }, R::kCancelled, "Presse", "4",
       "Presse links"},
      {"cancelled",
       [](SteuerungDlgLogic& d) {
         d.SelectAddress(9);
         return false;
       },
       R::kCancelled, "Presse", "4", "Presse links"},
      {"onto an existing folder", [](SteuerungDlgLogic& d) { return d.ChangeName("Foerder"); },
       R::kRenameFailed, "Presse", "4", "Presse links"},
      {"onto an existing folder in another case",
       [](SteuerungDlgLogic& d) { return d.ChangeName("FOERDER"); }, R::kRenameFailed, "Presse", "4",
       "Presse links"},
      {"folder renamed", [](SteuerungDlgLogic& d) { return d.ChangeName("PRESSE2"); }, 0, "PRESSE2", "4", ""},
  };
  for (const Case& c : cases) {
    dialogs->script = c.script;
    sink.messages.clear();
    EXPECT_EQ(konfig->EditController(), c.result) << c.name;
    CProjKonfig again(env);
    ASSERT_EQ(again.ReadProjectFile(), 0);
    EXPECT_EQ(again.GetOrdnername(), c.folder) << c.name;
    EXPECT_EQ(again.GetAdresse(), c.address) << c.name;
    EXPECT_EQ(again.GetName(), c.display) << c.name;
    EXPECT_EQ(konfig->GetOrdnername(), c.folder) << c.name;
    EXPECT_TRUE(platform::fs::isDirectory(dir / ("proj/" + std::string(c.folder)))) << c.name;
    if (c.result == R::kRenameFailed) {
      EXPECT_EQ(sink.ids().back(), std::vector<int>{txt::kFolderNotRenamed});
    }
  }
  EXPECT_EQ(dialogs->modes.front(), SteuerungDlgMode::Edit);

  // A project file that cannot be written: the folder keeps its name, the record its values.
  ::chmod((dir / "proj/Demo._pr").c_str(), 0444);
  dialogs->script = [](SteuerungDlgLogic& d) { return d.ChangeName("P3"); };
  EXPECT_EQ(konfig->EditController(), R::kEditNotWritten);
  EXPECT_EQ(konfig->GetOrdnername(), "PRESSE2");
  // Had the folder been renamed while the file still names PRESSE2, the next opening would not
  // find the controller's folder.
  EXPECT_TRUE(platform::fs::isDirectory(dir / "proj/PRESSE2"));
  EXPECT_FALSE(platform::fs::exists(dir / "proj/P3"));
}

TEST_F(ControllerSetupTest, RemoveControllerTable) {
  ASSERT_EQ(konfig->SetupController(1, presets("KVX40", "ACHSE3")), 0);
  const std::string before = projectFile();
  EXPECT_EQ(konfig->RemoveController(3), R::kBadIndex);
  EXPECT_EQ(konfig->RemoveController(-1), R::kBadIndex);
  EXPECT_EQ(projectFile(), before);
  EXPECT_EQ(konfig->GetControllerCountText(), "3");

  // Not written: list, count and group stay.
  ::chmod((dir / "proj/Demo._pr").c_str(), 0444);
  // Selecting the entry that is to be removed shows that a failed removal also keeps the
  // selection: ACHSE3 is current afterwards.
  konfig->SelectController(2);
  EXPECT_EQ(konfig->RemoveController(2), R::kRemoveNotWritten);
  EXPECT_EQ(order(), (std::vector<std::string>{"Presse", "Foerder", "ACHSE3"}));
  EXPECT_EQ(konfig->GetAnzahlTeilnehmer(), 2);
  EXPECT_EQ(konfig->GetOrdnername(), "ACHSE3");
  ::chmod((dir / "proj/Demo._pr").c_str(), 0644);

  // The last entry: the previous one becomes current, folder and group go.
  EXPECT_EQ(konfig->RemoveController(2), 0);
  EXPECT_EQ(konfig->GetOrdnername(), "Foerder");
  EXPECT_FALSE(platform::fs::exists(dir / "proj/ACHSE3"));
  // The whole [Gleichlauf] section leaves the file with a removed controller, not just one
  // participant.
  EXPECT_EQ(projectFile().find("[Gleichlauf]"), std::string::npos);
  // A controller folder with a sub-folder goes whole.
  konfig->SelectController(0);
  EXPECT_EQ(konfig->RemoveController(0), 0);
  EXPECT_FALSE(platform::fs::exists(dir / "proj/Presse"));
  // A project keeps at least one controller, so the last one is refused with a code of its own and
  // stays in the list.
  EXPECT_EQ(konfig->RemoveController(0), R::kLastController);
  EXPECT_EQ(order(), std::vector<std::string>{"Foerder"});
}

// A controller folder that is a link: removing the controller removes the
// link; the files it points to are not the project's to delete.
TEST_F(ControllerSetupTest, RemovingAControllerWhoseFolderIsALinkRemovesOnlyTheLink) {
  test::copyTree(dir / "proj/Foerder", dir / "elsewhere/Foerder");
  fsys::remove_all(dir / "proj/Foerder");
  fsys::create_directory_symlink(dir / "elsewhere/Foerder", dir / "proj/Foerder");
  const auto theirs = platform::fs::list(dir / "elsewhere/Foerder", "*.*");
  // With an empty list the comparison at the end would hold without proving that the files were
  // left alone.
  ASSERT_FALSE(theirs.empty());
  ASSERT_EQ(konfig->RemoveController(1), 0);
  // symlink_status looks at the link itself and does not follow it, so a link that was left behind
  // would be seen whatever became of its target.
  EXPECT_FALSE(fsys::exists(fsys::symlink_status(dir / "proj/Foerder")));
  EXPECT_EQ(platform::fs::list(dir / "elsewhere/Foerder", "*.*"), theirs);
}

// Installed versions in number order, newest first: a new controller starts
// with the newest; a version text that is no number comes last.
TEST_F(ControllerSetupTest, ANewControllerStartsWithTheNewestVersionByNumber) {
  // Compared as text, "5_9" would count as newer than "5_10". By number 10 is above 9, which gives
  // 5_22, 5_10, 5_9, 5_07; "neu" has no number and goes to the end.
  for (const std::string v : {"5_9", "5_10", "neu"}) {
    const std::string folder = dir / ("prog/KVX40/ver" + v);
    test::copyTree(dir / "prog/KVX40/ver5_22", folder);
    // The copied version.txt still says 5_22, so the entry is changed to agree with the name of
    // its new folder.
    platform::profile::writeString(folder + "/version.txt", "Version", "HauptVers", v);
  }
  fsys::remove(dir / "prog/alldef.ini");
  platform::profile::clearCache();
  open();
  std::vector<std::string> offered;
  int selected = -1;
  dialogs->script = [&](SteuerungDlgLogic& d) {
    // The dialog logic lives only while the dialog runs, so the list offered and the selection are
    // copied out for the checks that follow.
    offered = d.Firmware().items;
    selected = d.Firmware().selected;
    return d.ChangeName("NEU5");
  };
  ASSERT_EQ(konfig->SetupController(-1, {}), 0);
  EXPECT_EQ(offered, (std::vector<std::string>{"5_22", "5_10", "5_9", "5_07", "neu"}));
  EXPECT_EQ(selected, 0);
  EXPECT_EQ(konfig->GetCurrentRecord()->hauptvers, "5_22");
}

// Names typed in the dialogs or read from the project file are Windows-1252
// text; on disk they are UTF-8, and folders of an earlier build that used the
// text's bytes are found and renamed when the project is next written.
TEST_F(ControllerSetupTest, UmlautNamesAreUtf8OnDiskAndTextInTheFile) {
  // Each pair holds the text as a dialog returns it and the name expected on disk. The single byte
  // F6 becomes C3 B6 in UTF-8, E4 becomes C3 A4 and FC becomes C3 BC.
  const std::string foerder = "F\xF6rder2", foerderOnDisk = "F\xC3\xB6rder2";
  const std::string saege = "S\xE4ge", saegeOnDisk = "S\xC3\xA4ge";
  const std::string huette = "H\xFCtte", huetteOnDisk = "H\xC3\xBCtte";

  dialogs->script = [&](SteuerungDlgLogic& d) { return d.ChangeName(foerder); };
  ASSERT_EQ(konfig->SetupController(1, {}), 0);
  EXPECT_TRUE(platform::fs::isDirectory(dir / ("proj/" + foerderOnDisk)));
  EXPECT_FALSE(platform::fs::exists(dir / ("proj/" + foerder)));
  EXPECT_NE(projectFile().find("Name Inhaltsverzeichnis=" + foerder + "\r\n"), std::string::npos);
  EXPECT_EQ(konfig->GetVerbindung().controllerFolder, dir / ("proj/" + foerderOnDisk + "/"));

  dialogs->script = [&](SteuerungDlgLogic& d) { return d.ChangeName(saege); };
  ASSERT_EQ(konfig->EditController(), 0);
  EXPECT_EQ(folders(), (std::vector<std::string>{"Foerder", "Presse", saegeOnDisk}));

  // An earlier build made the folder under the text's bytes.
  ASSERT_EQ(konfig->SetupController(2, presets("KVX40", huette)), 0);
  ASSERT_EQ(::rename((dir / ("proj/" + huetteOnDisk)).c_str(), (dir / ("proj/" + huette)).c_str()), 0);
  open();
  ASSERT_EQ(konfig->SelectController(3), 0);
  EXPECT_EQ(konfig->GetOrdnername(), huette);
  EXPECT_TRUE(platform::fs::exists(konfig->GetVerbindung().controllerFolder + "version.txt"));
  const std::string file = projectFile();
  // Until this write the record goes by the name found on disk. The write renames the folder and
  // moves the record to the UTF-8 name, while the bytes of the project file stay the same because
  // the file holds the Windows-1252 text either way.
  ASSERT_EQ(konfig->WriteProjectFile(), 0);
  EXPECT_EQ(projectFile(), file);
  EXPECT_EQ(folders(), (std::vector<std::string>{"Foerder", huetteOnDisk, "Presse", saegeOnDisk}));
  EXPECT_EQ(konfig->GetOrdnername(), huetteOnDisk);

  ASSERT_EQ(konfig->RemoveController(2), 0);
  EXPECT_EQ(folders(), (std::vector<std::string>{"Foerder", huetteOnDisk, "Presse"}));
}

// Two programs with the project open, the first removing "Presse": what the
// second then writes never lands on another controller. Where the
// controllers in the file are no longer those it read, it writes nothing
// and says what changed; its own renames and the other program's key
// changes still meet in the right controller.
TEST_F(ControllerSetupTest, TwoProgramsOnOneProjectNeverCrossTheirEdits) {
  struct Case {
    const char* name;
    // The second program's action, run on a configuration that was read before the first program
    // removed a controller.
    std::function<int(CProjKonfig& b, ScriptedDialogs& dialogs)> second;
    int result;
  } cases[] = {
      {"sets the removed controller's address",
       [](CProjKonfig& b, ScriptedDialogs& d) {
         b.SelectController(0);
         d.script = [](SteuerungDlgLogic& l) {
           l.SelectAddress(16);  // address 17
           return true;
         };
         return b.EditController();
       },
       R::kEditNotWritten},
      {"sets the remaining controller's address",
       [](CProjKonfig& b, ScriptedDialogs& d) {
         // Even a change to a controller that is still in the project is refused: b knows Foerder
         // as the second one, while in the file it has become the first.
         b.SelectController(1);
         d.script = [](SteuerungDlgLogic& l) {
           l.SelectAddress(16);  // address 17
           return true;
         };
         return b.EditController();
       },
       R::kEditNotWritten},
      {"removes the other controller", [](CProjKonfig& b, ScriptedDialogs&) { return b.RemoveController(1); },
       R::kRemoveNotWritten},
  };
  // The three places take the project file, the controllers it holds now and those the second
  // program had read.
  sink.texts[txt::kControllersChanged] = "%s: now %s, read %s";
  for (const Case& c : cases) {
    freshProject();
    CProjKonfig b(env);
    // b has to read the project before the removal; read afterwards, its list would agree with the
    // file and there would be nothing to notice.
    ASSERT_EQ(b.ReadProjectFile(), 0);
    ScriptedDialogs bDialogs(b, *catalogue);
    b.SetControllerServices(catalogue.get(), &bDialogs, &builder);
    const std::string foerderAddress = b.GetController(1)->adresse;

    ASSERT_EQ(konfig->RemoveController(0), 0) << c.name;
    const std::string afterA = projectFile();
    // Only what the second program reports is to be counted, so messages up to here are dropped.
    sink.messages.clear();
    EXPECT_EQ(c.second(b, bDialogs), c.result) << c.name;
    EXPECT_EQ(projectFile(), afterA) << c.name;
    CProjKonfig again(env);
    ASSERT_EQ(again.ReadProjectFile(), 0) << c.name;
    ASSERT_EQ(again.GetControllerCount(), 1) << c.name;
    EXPECT_EQ(again.GetOrdnername(), "Foerder") << c.name;
    EXPECT_EQ(again.GetAdresse(), foerderAddress) << c.name;
    EXPECT_TRUE(platform::fs::isDirectory(dir / "proj/Foerder")) << c.name;
    // The refused action leaves b's own list as it was read, with two controllers, although the
    // file has one.
    EXPECT_EQ(b.GetControllerCount(), 2) << c.name;
    EXPECT_EQ(sink.ids(), std::vector<std::vector<int>>{{txt::kControllersChanged}}) << c.name;
    if (sink.messages.size() == 1) {
      EXPECT_EQ(sink.composed(0), dir / "proj/Demo._pr: now Foerder, read Presse, Foerder") << c.name;
    }
    // The folder Presse is removed on a worker thread, and the next round copies the demo project
    // to the same place, so the removal has to be over first.
    platform::fs::finishBackgroundRemovals();
  }

  // Without such a change: another program converts "Foerder" and the second
  // renames it; the version stays with it.
  CProjKonfig b(env);
  ASSERT_EQ(b.ReadProjectFile(), 0);
  ScriptedDialogs bDialogs(b, *catalogue);
  b.SetControllerServices(catalogue.get(), &bDialogs, &builder);
  // Foerder is the only controller left in the file, hence Steuerung1. b still holds the version
  // it read earlier, so writing its whole record would put the old version back; the rename may
  // touch only what b changed.
  ASSERT_EQ(platform::profile::writeString(dir / "proj/Demo._pr", "Steuerung1", "SW-VersionsNr.", "6_00a"),
            0);
  bDialogs.script = [](SteuerungDlgLogic& l) { return l.ChangeName("Foerder2"); };
  ASSERT_EQ(b.EditController(), 0);
  // The values compared have to come from the file, so whatever the cache still holds of it is
  // dropped.
  platform::profile::clearCache();
  EXPECT_EQ(platform::profile::getString(dir / "proj/Demo._pr", "Steuerung1", "Name Inhaltsverzeichnis", ""),
            "Foerder2");
  EXPECT_EQ(platform::profile::getString(dir / "proj/Demo._pr", "Steuerung1", "SW-VersionsNr.", ""), "6_00a");
}

// A removal killed before the project file is written keeps the controller;
// one killed after it, before its folder went, is finished when the project
// is next opened, so that a new controller may take the name. A folder the
// finish cannot remove is named, not passed over.
TEST_F(ControllerSetupTest, AnInterruptedRemovalIsFinishedOrNamedWhenTheProjectOpens) {
  // A removal writes the project file before it renames the folder. Killed at the write, the
  // project still has Presse and its folder has to stay; killed at the rename, the project has
  // already let go of it and the folder is all that is left to take away.
  struct Case {
    const char* name;
    const char* op;    // the change the removal is killed at
    const char* path;  // ... in the path that ends so
    bool readOnlyFile;
    bool presseInProject;
    bool folderStays;
  } cases[] = {
      {"killed before the project file", "write", "/Demo._pr", false, true, true},
      {"killed before the folder's rename", "rename", "/Presse", false, false, false},
      {"killed there, a file read-only since", "rename", "/Presse", true, false, true},
  };
  for (const Case& c : cases) {
    freshProject();
    const auto at = [&](std::string_view op, std::string_view path) {
      return op == c.op && path.ends_with(c.path);
    };
    ASSERT_TRUE(killedAtChange(at, [&] { return konfig->RemoveController(0); })) << c.name;
    ASSERT_TRUE(platform::fs::isDirectory(dir / "proj/Presse")) << c.name;
    if (c.readOnlyFile) platform::fs::setReadOnly(dir / "proj/Presse/1k4.ncp", true);

    // What counts is the state the killed run left on disk, so the cache is dropped and the
    // project opened anew before the removal is finished.
    platform::profile::clearCache();
    open();
    // Messages from the opening are dropped, so those counted below come from finishing the
    // removal.
    sink.messages.clear();
    konfig->FinishInterruptedRemovals();
    // The folder may still be going on the worker thread, so the checks on disk wait for it.
    platform::fs::finishBackgroundRemovals();
    EXPECT_EQ(order().front() == "Presse", c.presseInProject) << c.name;
    EXPECT_EQ(platform::fs::isDirectory(dir / "proj/Presse"), c.folderStays) << c.name;
    // The marker goes with the folder; one that stays is named again next time.
    EXPECT_EQ(platform::fs::exists(dir / "proj/.Presse.removal"), c.readOnlyFile) << c.name;
    if (c.readOnlyFile) {
      ASSERT_EQ(sink.ids().size(), 1u) << c.name;
      EXPECT_EQ(sink.ids()[0].front(), txt::kRemovedFolderLeft) << c.name;
      EXPECT_NE(sink.composed(0).find("1k4.ncp"), std::string::npos) << sink.composed(0);
    } else {
      EXPECT_TRUE(sink.messages.empty()) << c.name;
    }
    if (!c.folderStays) {
      EXPECT_EQ(konfig->SetupController(0, presets("KVX40", "Presse")), 0) << c.name;
    }
  }
}

// A new controller's folder appears whole or not at all: an add killed while
// the folder fills leaves no folder (what it left aside goes with the next
// write into the project folder), one killed before the project file leaves
// every file whole, and the project never names a folder that is not whole.
TEST_F(ControllerSetupTest, AnAddKilledAtAnyStepLeavesNoHalfFilledFolder) {
  const std::string version = dir / "prog/KVX40/ver5_22";
  // The folder gets its name by a rename once its files are written, and the project file is
  // written after that. The last case alone is killed past the rename, so it finds the folder
  // whole although the project does not list it yet.
  struct Case {
    const char* name;
    const char* op;    // the change the add is killed at
    const char* path;  // ... in a path that holds this
    bool folderWhole;  // else no folder
  } cases[] = {
      {"killed at the first file", "write", "/NEU/1k4.fhr", false},
      {"killed at a middle file", "write", "/NEU/md_allg.ini", false},
      {"killed before the folder takes its name", "rename", ".NEU.", false},
      {"killed before the project file", "write", "/Demo._pr", true},
  };
  for (const Case& c : cases) {
    freshProject();
    const auto at = [&](std::string_view op, std::string_view path) {
      return op == c.op && path.find(c.path) != std::string_view::npos;
    };
    ASSERT_TRUE(killedAtChange(at, [&] { return konfig->SetupController(0, presets("KVX40", "NEU")); }))
        << c.name;

    platform::profile::clearCache();
    open();
    EXPECT_EQ(order(), (std::vector<std::string>{"Presse", "Foerder"})) << c.name;
    ASSERT_EQ(platform::fs::isDirectory(dir / "proj/NEU"), c.folderWhole) << c.name;
    if (c.folderWhole) {
      const auto names = platform::fs::list(version, "*.*", true, false);
      EXPECT_EQ(platform::fs::list(dir / "proj/NEU", "*", true, true), names) << c.name;
      for (const std::string& n : names)
        EXPECT_EQ(test::readBytes(dir / ("proj/NEU/" + n)), test::readBytes(version + "/" + n)) << n;
      continue;
    }
    // A killed add must not block the name. The equal number of entries shows that nothing of the
    // first attempt was mixed into the new folder.
    EXPECT_EQ(konfig->SetupController(0, presets("KVX40", "NEU")), 0) << c.name;
    EXPECT_EQ(platform::fs::list(dir / "proj/NEU", "*", true, true).size(),
              platform::fs::list(version, "*.*", true, false).size())
        << c.name;
    for (const auto& entry : fsys::directory_iterator(dir / "proj"))
      EXPECT_FALSE(platform::fs::isTempName(entry.path().filename().string())) << c.name << entry.path();
  }
}

// One entry that a removal cannot take keeps the whole folder, and the
// controller stays in the project: nothing is deleted half-way.
TEST_F(ControllerSetupTest, RemovingAControllerChecksEveryEntryBeforeDeletingAny) {
  // kept is the mode that bars the removal of this one entry and restored lifts it again, so each
  // case meets a single obstacle and the removal after the loop none.
  struct Case {
    const char* name;
    const char* entry;
    mode_t kept;
    mode_t restored;
  } cases[] = {
      {"a read-only file", "1k4.ncp", 0444, 0644},
      {"a sub-folder its owner may not write", "bilder", 0555, 0755},
  };
  for (const Case& c : cases) {
    const std::string entry = dir / ("proj/Presse/" + std::string(c.entry));
    ::chmod(entry.c_str(), c.kept);
    const auto files = platform::fs::list(dir / "proj/Presse", "*.*", true, true);
    const std::string before = projectFile();
    sink.messages.clear();
    EXPECT_EQ(konfig->RemoveController(0), R::kFolderKept) << c.name;
    EXPECT_EQ(platform::fs::list(dir / "proj/Presse", "*.*", true, true), files) << c.name;
    EXPECT_EQ(projectFile(), before) << c.name;
    EXPECT_EQ(order(), (std::vector<std::string>{"Presse", "Foerder"})) << c.name;
    // No marker may stay behind, since this removal was refused and not interrupted.
    EXPECT_FALSE(platform::fs::exists(dir / "proj/.Presse.removal")) << c.name;
    ASSERT_EQ(sink.ids().size(), 1u) << c.name;
    EXPECT_EQ(sink.ids()[0].front(), txt::kFolderKept) << c.name;
    // The message has to name the entry that stands in the way, not just the controller's folder.
    EXPECT_NE(sink.composed(0).find(entry), std::string::npos) << sink.composed(0);
    ::chmod(entry.c_str(), c.restored);
  }
  ASSERT_EQ(konfig->RemoveController(0), 0);
  EXPECT_FALSE(platform::fs::exists(dir / "proj/Presse"));
}

}  // namespace
}  // namespace project::model
