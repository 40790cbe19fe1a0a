// The data fetch against the serial library and the in-process simulator on
// the manual clock: the search, the identification checks, the whole chain
// into a new project or an open one, and a failure at every step undoing
// exactly what the fetch created.

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "iflib/contract/ProtoResult.h"
#include "link/core/CKvxTty.h"
#include "link/core/ConnectionList.h"
#include "link/core/DataFetchChain.h"
#include "link/core/DataFetchConstants.h"
#include "link/core/DataFetchView.h"
#include "link/core/IdentificationItems.h"
#include "link/core/LinkConstants.h"
#include "link/core/tests/support/LinkFixture.h"
#include "platform/profile/Profile.h"
#include "records/CParamDefTabelle.h"
#include "records/GleichlaufDaten.h"
#include "records/KurvenDaten.h"
#include "records/ParamDefFields.h"
#include "tools/kvxsim/SimPayload.h"

namespace ctrllink::testing {
namespace {

namespace fs = std::filesystem;

// Runs a DataFetchChain against a simulated controller at station 5, with a FakeHost that keeps
// the project as real folders below a temporary directory and a RecordingView that stores what the
// dialog would show. A call to the chain starts the work; runChain() then pumps the queue and
// moves the manual clock until Busy() is over. FakeHost logs the creating and undoing calls, and
// its onStep hook runs when the chain asks for a step's data, which is where tests inject
// failures. fetch() searches first when the address list is still empty.
constexpr int kFetchStation = 5;
constexpr const char* kFirmwareFolder = SUITE_SOURCE_DIR "/progdata/KVX40-2/ver5_22";
// The position is the axis entry number: AxisDefinitionFile(i) returns element i, and
// seedMachineData() files the controller's values under the same number, so both sides have to
// share this order.
const std::vector<std::string> kDefinitionFiles = {"xk4.md", "1k4.md", "2k4.md"};

class RecordingView : public DataFetchView {
 public:
  void Open() override { ++opened; }
  void ClearAddresses() override { addresses.clear(); }
  void AddAddress(const std::string& text) override { addresses.push_back(text); }
  int AddressCount() const override { return static_cast<int>(addresses.size()); }
  void SelectAddress(int index) override { selected = index; }
  std::string SelectedAddress() const override {
    // ClearAddresses() leaves selected as it was, so the upper bound matters: after a list of one
    // is cleared, index 0 meets a count of 0 and the result is the empty string instead of a read
    // past the end.
    return selected >= 0 && selected < AddressCount() ? addresses[static_cast<std::size_t>(selected)] : "";
  }
  void SetStatusText(const std::string& text) override { status = text; }
  std::string StatusText() const override { return status; }
  void EnableOk(bool enable) override { okEnabled = enable; }
  void EnableButtons(bool enable) override { buttonsEnabled = enable; }
  void ShowIdentification(const std::string& identification, const std::string&) override {
    shown.push_back(identification);
  }

  int opened = 0;
  std::vector<std::string> addresses;
  int selected = -1;
  std::string status;
  bool okEnabled = true;
  bool buttonsEnabled = false;
  std::vector<std::string> shown;
};

class FakeCurves : public DataFetchCurves {
 public:
  // The hook is held by reference to the host's own member, so a hook assigned after the document
  // was created still runs; the host must therefore outlive this object.
  FakeCurves(std::string file, std::function<void(const std::string&)>& onStep, int writeResult)
      : x_file(std::move(file)), x_onStep(onStep), x_writeResult(writeResult), x_curves(3) {}
  KurvenDaten* Curves() override { return x_curves.data(); }
  std::uint32_t Count() const override { return static_cast<std::uint32_t>(x_curves.size()); }
  void PreparePointLists() override {
    // The sizes come from the counts the preceding curve definitions step left in the curves. A
    // negative count is raised to 0 first, because cast to size_t it would ask for an enormous
    // list.
    for (auto& c : x_curves) c.points.resize(static_cast<std::size_t>(std::max(c.controllerPointCount, 0)));
    // Called once the lists are sized, so a fault injected by the hook hits the point request and
    // not the definitions before it.
    if (x_onStep) x_onStep("curve points");
  }
  int WriteCurveFile() override {
    if (x_writeResult != 0) return x_writeResult;
    // Only the first curve's point count is written, which lets a test check the fetched count by
    // reading one number. The temporary stream is closed at the end of this statement, so the file
    // is complete on return.
    std::ofstream(x_file) << x_curves[0].points.size();
    return 0;
  }

 private:
  std::string x_file;
  std::function<void(const std::string&)>& x_onStep;
  int x_writeResult;
  std::vector<KurvenDaten> x_curves;
};

// A project side of folders only: controllers of the version folder's
// axis tables (axis count 2), curve document writing "kurven.dat".
class FakeHost : public DataFetchHost {
 public:
  explicit FakeHost(const std::string& root) : x_root(root), x_list(root + "/TARVOS.ini") {}

  ConnectionList* Connections() override { return &x_list; }
  std::string LanguagePrefix() const override { return "d_"; }
  bool IsKnownType(const std::string& t) override { return t == "KVX40-2"; }
  bool IsInstalledVersion(const std::string& t, const std::string& v) override {
    return t == "KVX40-2" && v == "5_22";
  }
  int TypeAxisCount(const std::string&) override { return AxisCount(); }
  bool IsProjectOpen() const override { return projectOpen; }
  // The verdict comes from the folder's state afterwards, not from create_directories, which
  // reports no error for a folder that already exists. An existing empty folder gives 0, one with
  // content -1, and so does a plain file in its place, since is_empty is then not asked.
  int CreateControllerFolder(const std::string& name) override {
    const fs::path folder = projectFolder() + name;
    std::error_code ec;
    fs::create_directories(folder, ec);
    return fs::is_directory(folder) && fs::is_empty(folder) ? 0 : -1;
  }
  // The call is logged before createResult is looked at, so a refused creation still shows in
  // calls but leaves no folder. Setting projectOpen makes a later fetch add to this project
  // instead of creating another.
  int NewProject(const FetchPresets& p) override {
    calls.push_back("new " + p.folderName);
    if (createResult != 0) return createResult;
    fs::create_directories(projectFolder());
    fillController(p.folderName);
    projectOpen = true;
    return 0;
  }
  int AddController(const FetchPresets& p) override {
    calls.push_back("add " + p.folderName);
    if (createResult != 0) return createResult;
    fillController(p.folderName);
    return 0;
  }
  void RemoveNewProject() override {
    calls.push_back("remove project");
    fs::remove_all(projectFolder());
    projectOpen = false;
  }
  // Relies on fillController() having set x_current. While that is still empty the path is the
  // project folder itself, so this may run only after a controller was really added.
  void RemoveAddedController() override {
    calls.push_back("remove " + x_current);
    fs::remove_all(projectFolder() + x_current);
  }
  void SetAddressAndPort(int address, int port) override {
    calls.push_back("address " + std::to_string(address) + " port " + std::to_string(port));
  }
  LinkConnection ControllerConnection() override {
    // The failure test uses this step as its early moment: the controller folder is already filled
    // here, and the requests of the later steps are still to come.
    step("bus table");
    LinkConnection c;
    c.Set(LinkType::kSerial, "selvar.dll", platform::msg::Hwnd::Null, 0, "1", "9600", "8", "e", "1", "0", "");
    return c;
  }
  std::string ControllerFolder() const override { return projectFolder() + x_current + "/"; }
  int AxisCount() const override { return 2; }
  std::string AxisDefinitionFile(int i) const override {
    step("machine data " + std::to_string(i));
    return kDefinitionFiles[static_cast<std::size_t>(i)];
  }
  std::string AxisName(int i) const override {
    step("nc " + std::to_string(i));
    return "prog" + std::to_string(i) + ".ncp";
  }
  void SetAxisActive(int i, bool active) override { axisActive[i] = active; }
  std::unique_ptr<DataFetchCurves> CreateCurveDocument() override {
    step("curve definitions");
    // A null document stands for a controller type without curves; the tests use it to leave the
    // curve steps out of a fetch.
    if (!withCurves) return nullptr;
    return std::make_unique<FakeCurves>(ControllerFolder() + "kurven.dat", onStep, curveWriteResult);
  }
  int UnpackArchive(const std::string& archive) override {
    step("unpack");
    if (unpackResult != 0) return unpackResult;
    // Replaces the last four characters, so "prog0.zip" yields "prog0.ncp" beside it. The archive
    // itself stays, and a failing unpackResult returns before anything is written.
    std::ofstream(archive.substr(0, archive.size() - 4) + ".ncp") << "source";
    return 0;
  }
  void StoreArchiveArea(const ArchiveArea& area) override { areas.push_back(area); }
  // The pattern is taken as one literal path, with no wildcards expanded; a file that does not
  // exist is no error.
  void DeleteFiles(const std::string& pattern) override { fs::remove(pattern); }
  int UpdateRParamWindows() override {
    step("rparam windows");
    return rparamResult;
  }
  GleichlaufDaten& SyncRunGroup() override {
    step("sync run");
    return group;
  }
  int FinishProject() override {
    calls.push_back("finish");
    return 0;
  }

  std::string projectFolder() const { return x_root + "/Projekt/"; }
  void step(const std::string& name) const {
    if (onStep) onStep(name);
  }

  bool projectOpen = false;
  bool withCurves = true;
  int createResult = 0;
  int curveWriteResult = 0;
  int unpackResult = 0;
  int rparamResult = 0;
  std::vector<std::string> calls;
  // A map rather than a set of active axes, so that an axis reported as inactive can be told from
  // one not reported at all.
  std::map<int, bool> axisActive;
  std::vector<ArchiveArea> areas;
  GleichlaufDaten group;
  std::function<void(const std::string&)> onStep;

 private:
  void fillController(const std::string& name) {
    // Has to come before ControllerFolder() is used below, because that path is built from
    // x_current.
    x_current = name;
    fs::create_directories(ControllerFolder());
    for (const auto& file : {"xk4.md", "1k4.md", "2k4.md", "version.txt"})
      fs::copy_file(fs::path(kFirmwareFolder) / file, ControllerFolder() + file,
                    fs::copy_options::overwrite_existing);
  }

  std::string x_root;
  ConnectionList x_list;
  std::string x_current;
};

// A missing file reads as an empty string, so comparing with "keep" proves both that the file
// exists and that its content is unchanged.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class DataFetchTest : public LinkFixture {
 protected:
  void SetUp() override {
    // The range 4 to 6 puts the simulator's station 5 in the middle, so a search meets a silent
    // address before and after the one that answers. The stream is a temporary, closed before
    // Read() below opens the file.
    std::ofstream(root() + "/TARVOS.ini")
        << "[DatenHolen]\r\nAnzahlSchnittstellen=1\r\nAusgewaehlteSteuerung=1\r\nNrSchnittstelle=1\r\n"
           "MinAdresse=4\r\nMaxAdresse=6\r\n[Schnittstelle1]\r\nAnzeige=Seriell\r\nNameSchnittstelle=COM\r\n"
           "MinNrSchnittstelle=1\r\nMaxNrSchnittstelle=8\r\nMinAdresse=0\r\nMaxAdresse=31\r\n"
           "DefaultAdresse=5\r\nEinstellungen=9600 e 8 1 selvar 0\r\n";
    ASSERT_TRUE(host_.Connections()->Read());
    chain_.SetView(&view_);
    // Requests after the identification go to the current controller's address.
    link_->SetStationProvider([] { return std::uint8_t{kFetchStation}; });
    auto& s = sim_.state();
    s.station = kFetchStation;
    // The controller reports its programs itself ("n" and "z" items): slot 0
    // archived with its source, slot 1 without, slot 2 not archived.
    s.identification = "@tKVX40-2@v5_22@i5_22a@p20240101@NAXIS1@A2";
    // Seeds one value per definition, so each machine data request of a fetch can be answered.
    seedMachineData();
    const std::string code = tools::kvxsim::armour(std::string(14, 'c'));
    // Slot 0 is kept under 'X', slot 1 under '0' and slot 2 under '1'. The last two characters are
    // the digits of the "z" item: 11, 10 and 29 for the three slots.
    s.ncPrograms['X'] = {code, "PK-archive", "20240102030405", '1', '1'};
    s.ncPrograms['0'] = {code, "PK-archive", "20240102030405", '1', '0'};
    s.ncPrograms['1'] = {code, "PK-archive", "20240102030405", '2', '9'};
    // Two announced points and two stored ones; the fetched count ends up in kurven.dat as "2".
    s.curves[1].countField = 2;
    s.curves[1].points = {{0, 0}, {1000, 2000}};
  }

  // The controller holds a value for every definition of the axis tables.
  void seedMachineData() {
    for (std::size_t set = 0; set < kDefinitionFiles.size(); ++set) {
      CParamDefTabelle table;
      // A failed assertion leaves only this function, not SetUp(), so the test body still runs but
      // is already marked as failed.
      ASSERT_EQ(table.Load(std::string(kFirmwareFolder) + "/" + kDefinitionFiles[set]), 0);
      for (const ParamDefEintrag* r : table.GetInFileOrder())
        sim_.state().values['M'][static_cast<int>(set)][r->paramNumber] = {GetParamDefValueText(r),
                                                                           r->IsString()};
    }
  }

  std::string root() const { return x_dir.path().toStdString(); }
  std::string controller(const std::string& file = "") const {
    return host_.projectFolder() + "AXIS1/" + file;
  }

  // Runs the queue until nothing of the fetch is under way.
  void runChain() {
    for (int i = 0; i < 5000; ++i) {
      pump();
      if (!chain_.Busy()) return;
      clock_.advance(100);
    }
    FAIL() << "the fetch did not end";
  }

  void search() {
    chain_.Connect(FetchStart::kSearch);
    runChain();
  }

  void fetch() {
    // The address list survives a fetch, so repeated fetches in one test go straight to the chosen
    // controller.
    if (view_.addresses.empty()) search();
    chain_.OnFetchIntoProject();
    runChain();
  }

  QTemporaryDir x_dir;
  // Member order matters: the temporary directory must exist before the host takes its path, and
  // the chain, which keeps references to the host, comes last so that it is destroyed first.
  FakeHost host_{x_dir.path().toStdString()};
  RecordingView view_;
  DataFetchChain chain_{*link_, host_, &clock_};
};

// A key is matched at the start of an item and the rest up to the next "@" is the value. So "z1"
// against "z111" leaves "11", where the first 1 is the slot number. "n1" leaves nothing and counts
// as empty, not absent. Trimming drops the blanks at the ends but keeps the one inside "x y".
TEST(IdentificationItems, KeysValuesAndEmptyItems) {
  const std::string id = "@a5@tKVX40-2  @v@i5_22a@n1@z111@Nx y ";
  std::string value;
  EXPECT_EQ(GetIdentItem(id, "a", value), IdentItem::kFound);
  EXPECT_EQ(value, "5");
  EXPECT_EQ(GetIdentItem(id, "v", value), IdentItem::kEmpty);
  EXPECT_EQ(GetIdentItem(id, "I", value), IdentItem::kAbsent);  // letter case counts
  EXPECT_EQ(GetIdentItem(id, "z1", value), IdentItem::kFound);
  EXPECT_EQ(value, "11");
  EXPECT_EQ(GetIdentItem(id, "n1", value), IdentItem::kEmpty);
  EXPECT_EQ(GetIdentItem(id, "t", value), IdentItem::kFound);
  EXPECT_EQ(value, "KVX40-2  ");
  EXPECT_EQ(GetTrimmedIdentItem(id, "t", value), IdentItem::kFound);
  EXPECT_EQ(value, "KVX40-2");
  EXPECT_EQ(GetTrimmedIdentItem(id, "N", value), IdentItem::kFound);
  EXPECT_EQ(value, "x y");
}

// The second half runs the search again on the same view, so it also shows that the earlier "005"
// is cleared and the buttons are disabled again when nobody answers.
TEST_F(DataFetchTest, SearchProbesTheRangeAndListsWhoAnswered) {
  search();
  EXPECT_EQ(view_.opened, 1);
  EXPECT_EQ(view_.addresses, std::vector<std::string>{"005"});
  EXPECT_EQ(view_.selected, 0);
  EXPECT_EQ(view_.status, kSearchEndText);
  EXPECT_TRUE(view_.buttonsEnabled);
  EXPECT_TRUE(view_.okEnabled);
  EXPECT_FALSE(link_->IsConnected());

  sim_.state().station = 9;  // nobody answers in 4 to 6
  search();
  EXPECT_TRUE(view_.addresses.empty());
  EXPECT_FALSE(view_.buttonsEnabled);
}

TEST_F(DataFetchTest, QueryListsTheDefaultAddressAndShowShowsItsIdentification) {
  chain_.Connect(FetchStart::kQueryDefault);
  runChain();
  EXPECT_EQ(view_.addresses, std::vector<std::string>{"005"});
  chain_.OnShowIdentification();
  runChain();
  ASSERT_EQ(view_.shown.size(), 1u);
  // The string set in SetUp() starts with "@t", so the address item "@a5" is put in front of it on
  // the way to the view.
  EXPECT_EQ(view_.shown[0].rfind("@a5@", 0), 0u) << view_.shown[0];
  // Showing an identification must leave the project side alone, although it goes through the same
  // chain as a fetch.
  EXPECT_TRUE(host_.calls.empty());
}

TEST_F(DataFetchTest, AWholeFetchFillsTheNewProject) {
  fetch();
  // The complete log: the project is created once, the connection data is stored, and the fetch
  // ends with finish and no undoing call.
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"new AXIS1", "address 5 port 1", "finish"}));
  EXPECT_FALSE(link_->IsConnected());
  EXPECT_TRUE(fs::exists(controller("bustabelle.abs")));
  EXPECT_EQ(readFile(controller("kurven.dat")), "2");
  // Every axis table was saved with the controller's values.
  for (const auto& file : kDefinitionFiles) EXPECT_TRUE(fs::exists(controller(file))) << file;
  // "z" 11 keeps source and archive, 10 the archive only, anything else neither.
  const std::vector<std::pair<std::string, bool>> kept = {
      {"prog0.cod", true}, {"prog0.zip", true},  {"prog0.ncp", true},  {"prog0.fhr", true},
      {"prog1.cod", true}, {"prog1.zip", true},  {"prog1.ncp", false}, {"prog1.fhr", true},
      {"prog2.cod", true}, {"prog2.zip", false}, {"prog2.ncp", false}, {"prog2.fhr", true}};
  for (const auto& [file, present] : kept) EXPECT_EQ(fs::exists(controller(file)), present) << file;
  // One area for each program slot, also for slot 2, which has no archive; its digits 29 give
  // archiving 0 and an archive size of 0.
  ASSERT_EQ(host_.areas.size(), 3u);
  EXPECT_EQ(host_.areas[0].archiving, 1);
  EXPECT_EQ(host_.areas[0].sourceKept, 1);
  EXPECT_EQ(host_.areas[1].sourceKept, 0);
  EXPECT_EQ(host_.areas[2].archiving, 0);
  EXPECT_EQ(host_.areas[2].archiveSize, 0u);
  // SetUp() armoured 14 bytes of code, and the length recorded for it is 16.
  EXPECT_EQ(host_.areas[0].codeLength, 16u);
  // An axis counts as active when the controller has a program for it, archived or not, hence true
  // for slot 2. Comparing the whole map also catches an axis that was not reported.
  EXPECT_EQ(host_.axisActive, (std::map<int, bool>{{0, true}, {1, true}, {2, true}}));
  // version.txt enables the synchronous run: its block was fetched.
  EXPECT_EQ(sim_.state().telegrams.back().substr(0, 2), "DA") << sim_.state().telegrams.back();
}

// Covers the branches where the controller has less to give: no programs, no curves and a
// version.txt that switches the synchronous run off.
TEST_F(DataFetchTest, WithoutProgramItemsEveryAxisIsInactiveAndWithoutSyncRunTheLastRequestIsMissing) {
  sim_.state().ncPrograms.clear();
  host_.withCurves = false;
  search();
  chain_.OnFetchIntoProject();
  bool syncRead = false;
  host_.onStep = [&](const std::string& step) {
    if (step == "rparam windows") {
      // fillController() copies version.txt from the firmware folder, so the file can only be
      // replaced once the fetch is under way. This step comes before the switch is evaluated.
      std::ofstream(controller("version.txt")) << "[Gleichlauf]\r\nAktiv=0\r\n";
      syncRead = true;
    }
  };
  // Marks where the telegrams of this fetch begin, so that those of the preceding search are not
  // counted.
  const std::size_t before = sim_.state().telegrams.size();
  runChain();
  // Makes sure the hook was reached; otherwise version.txt would have stayed as copied and the
  // test would say nothing about the switched-off case.
  EXPECT_TRUE(syncRead);
  EXPECT_EQ(host_.axisActive, (std::map<int, bool>{{0, false}, {1, false}, {2, false}}));
  EXPECT_TRUE(host_.areas.empty());
  EXPECT_EQ(host_.calls.back(), "finish");
  std::set<std::string> commands;
  for (std::size_t i = before; i < sim_.state().telegrams.size(); ++i)
    commands.insert(sim_.state().telegrams[i].substr(0, 2));
  EXPECT_EQ(commands.count("GL"), 0u);
  EXPECT_FALSE(fs::exists(controller("prog0.cod")));
}

TEST_F(DataFetchTest, AnEmptyMainVersionFallsBackToTheFirmwareVersion) {
  // The "v" item holds two blanks and is empty after trimming, so "i" supplies "5_22", the one
  // version FakeHost reports as installed. With neither item the fetch would end with the
  // kNoVersion text.
  sim_.state().identification = "@tKVX40-2@v  @i5_22@p20240101@NAXIS1";
  host_.withCurves = false;
  fetch();
  ASSERT_FALSE(host_.calls.empty());
  EXPECT_EQ(host_.calls.front(), "new AXIS1");
  EXPECT_EQ(host_.calls.back(), "finish");
}

// A bad identification stops the fetch before anything is created.
TEST_F(DataFetchTest, BadIdentificationsCreateNothing) {
  struct Case {
    const char* name;
    std::string identification;
    int text;
  };
  const std::vector<Case> cases = {
      {"no type", "@v5_22@p1@NAXIS1", FetchText::kNoType},
      {"unknown type", "@tKVX99@v5_22@p1@NAXIS1", FetchText::kUnknownType},
      {"no version", "@tKVX40-2@p1@NAXIS1", FetchText::kNoVersion},
      {"version not installed", "@tKVX40-2@v9_99@p1@NAXIS1", FetchText::kVersionNotInstalled},
      {"no date identifier", "@tKVX40-2@v5_22@NAXIS1", FetchText::kNoDateIdentifier},
      {"no folder name", "@tKVX40-2@v5_22@p1", FetchText::kBadFolderName},
      {"folder name ..", "@tKVX40-2@v5_22@p1@N..", FetchText::kBadFolderName},
      {"folder name with a separator", "@tKVX40-2@v5_22@p1@Na/b", FetchText::kBadFolderName},
      {"empty folder name", "@tKVX40-2@v5_22@p1@N", FetchText::kBadFolderName},
  };
  // One search serves all cases. Only the identification changes, and it is requested anew by each
  // fetch.
  search();
  for (const Case& c : cases) {
    sim_.state().identification = c.identification;
    ui_.messages.clear();
    chain_.OnFetchIntoProject();
    runChain();
    EXPECT_TRUE(host_.calls.empty()) << c.name;
    ASSERT_EQ(ui_.messages.size(), 1u) << c.name;
    // rfind with position 0 looks only at the start, so this is a prefix test. At most 10
    // characters of the text are compared, which leaves open what the message adds after them.
    EXPECT_EQ(ui_.messages[0].rfind(ui_.Text(c.text).substr(0, 10), 0), 0u)
        << c.name << ": " << ui_.messages[0];
    EXPECT_FALSE(fs::exists(host_.projectFolder())) << c.name;
    // OK has to be enabled again after each refusal, or the dialog could not be left.
    EXPECT_TRUE(view_.okEnabled) << c.name;
  }
}

// The folder check comes before AddController(), so the log stays empty. That there is no remove
// call either is essential: undoing here would delete files the fetch did not create.
TEST_F(DataFetchTest, ANonEmptyFolderOfTheNameInTheOpenProjectIsRefused) {
  host_.projectOpen = true;
  fs::create_directories(controller());
  std::ofstream(controller("old.txt")) << "keep";
  fetch();
  EXPECT_TRUE(host_.calls.empty());
  EXPECT_EQ(ui_.messages, std::vector<std::string>{"<18057>"});
  EXPECT_EQ(readFile(controller("old.txt")), "keep");
}

// A failure at each step: a new project goes with its folder; in an open
// project only the added controller goes.
TEST_F(DataFetchTest, AFailureAtEveryStepUndoesWhatTheFetchCreated) {
  struct Case {
    const char* step;  // where the failure is injected
    int text;
    std::function<void()> arrange;
  };
  // Arms a single refusal for the next request, so it must be called right when the step to be hit
  // begins; an earlier request would otherwise use it up.
  const auto nak = [this] { sim_.injectNext({tools::kvxsim::SimFaultKind::Nak, 0x0012, {}, 0}); };
  const std::vector<Case> cases = {
      // The first request after a connect is tried again.
      {"bus table", FetchText::kBusTableFailed,
       [nak] {
         // One refusal per attempt is needed; with fewer, a repeated request would succeed and the
         // step would not fail.
         for (std::uint32_t i = 0; i < kSerialFirstRequestAttempts; ++i) nak();
       }},
      {"curve definitions", FetchText::kCurveDefsFailed, nak},
      {"curve points", FetchText::kCurvePointsFailed, nak},
      {"machine data 0", FetchText::kMachineDataFailed, nak},
      {"machine data 2", FetchText::kMachineDataFailed, nak},
      {"nc 1", FetchText::kNcProgramFailed, nak},
      {"sync run", FetchText::kSyncRunFailed, nak},
      {"curve file", FetchText::kCurveFileNotWritten, [this] { host_.curveWriteResult = -1; }},
      {"unpack", FetchText::kArchiveNotUnpacked, [this] { host_.unpackResult = -3; }},
      {"rparam windows", FetchText::kRParamWindowsFailed, [this] { host_.rparamResult = -1; }},
      {"definitions missing", FetchText::kDefinitionsNotLoaded, [this] { fs::remove(controller("1k4.md")); }},
  };
  for (bool openProject : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.step) + (openProject ? " in an open project" : " in a new project"));
      fs::remove_all(host_.projectFolder());
      // Assigning into host_ resets calls, results, hook and current controller while the chain's
      // reference stays valid. The new ConnectionList is unread, hence the Read() that follows.
      host_ = FakeHost(root());
      ASSERT_TRUE(host_.Connections()->Read());
      host_.projectOpen = openProject;
      if (openProject) {
        // A neighbouring controller that the fetch did not create; it has to survive the undoing.
        fs::create_directories(host_.projectFolder() + "OTHER");
        std::ofstream(host_.projectFolder() + "OTHER/keep.txt") << "keep";
      }
      ui_.messages.clear();
      const std::string injectAt = c.step;
      // These four failures are settings that last until they are used, so they can be arranged
      // early. "curve file" and "definitions missing" also have no hook of that name. The refusals
      // in the other cases need the exact step.
      const bool atStart = injectAt == "curve file" || injectAt == "unpack" || injectAt == "rparam windows" ||
                           injectAt == "definitions missing";
      if (atStart) {
        host_.onStep = [&, c](const std::string& step) {
          // The bus table step is the first chance to remove 1k4.md, since the file is copied only
          // when the controller is created.
          if (step == "bus table") c.arrange();
        };
      } else {
        host_.onStep = [&, c, injectAt](const std::string& step) {
          if (step == injectAt) c.arrange();
        };
      }
      fetch();
      ASSERT_FALSE(ui_.messages.empty()) << ::testing::PrintToString(host_.calls);
      EXPECT_EQ(ui_.messages.back().rfind(ui_.Text(c.text).substr(0, 10), 0), 0u) << ui_.messages.back();
      EXPECT_FALSE(link_->IsConnected());
      EXPECT_TRUE(view_.okEnabled);
      EXPECT_EQ(chain_.Busy(), 0);
      if (openProject) {
        // Being the last entry, the removal also shows that no finish followed it.
        EXPECT_EQ(host_.calls.back(), "remove AXIS1");
        EXPECT_FALSE(fs::exists(controller()));
        EXPECT_EQ(readFile(host_.projectFolder() + "OTHER/keep.txt"), "keep");
      } else {
        EXPECT_EQ(host_.calls.back(), "remove project");
        EXPECT_FALSE(fs::exists(host_.projectFolder()));
      }
    }
  }
}

// Closing the dialog stops whatever runs at that moment: its requests go,
// the link disconnects, a new project goes with its folder, and nothing of
// the stopped step comes later.
TEST_F(DataFetchTest, ClosingTheDialogStopsWhatRunsAndUndoesTheFetch) {
  struct Case {
    const char* when;
    std::function<void()> start;
    const char* step;  // the fetch's step under way when it stops; "" none
  };
  const std::vector<Case> cases = {
      {"identifying", [this] { chain_.OnShowIdentification(); }, ""},
      {"fetching the machine data of axis entry 1", [this] { chain_.OnFetchIntoProject(); },
       "machine data 1"},
      {"fetching the NC program of slot 2", [this] { chain_.OnFetchIntoProject(); }, "nc 2"},
      {"searching", [this] { chain_.Connect(FetchStart::kSearch); }, ""},
  };
  // Fills the address list and selects an entry, which showing an identification and fetching both
  // work with.
  search();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    fs::remove_all(host_.projectFolder());
    host_.calls.clear();
    host_.projectOpen = false;
    ui_.messages.clear();
    bool reached = std::string(c.step).empty();
    // Once true, reached stays true, even if later steps of other names run within the same pump.
    host_.onStep = [&](const std::string& step) { reached = reached || step == c.step; };
    c.start();
    for (int i = 0; i < 5000 && !reached && chain_.Busy(); ++i) {
      pump();
      clock_.advance(100);
    }
    ASSERT_TRUE(reached);
    // Guards the test itself: if the work had already ended, Stop() would have nothing to stop and
    // the checks below would prove nothing.
    ASSERT_EQ(chain_.Busy(), 1);
    chain_.Stop();
    EXPECT_EQ(chain_.Busy(), 0);
    EXPECT_FALSE(link_->IsConnected());
    EXPECT_TRUE(view_.okEnabled);
    const std::size_t telegrams = sim_.state().telegrams.size();
    // 50 rounds of 1000 ms give 50 s of manual time, room for pending timeouts or repeats to show
    // themselves as new telegrams.
    for (int i = 0; i < 50; ++i) {
      pump();
      clock_.advance(1000);
    }
    EXPECT_EQ(sim_.state().telegrams.size(), telegrams);
    // No message is expected, since closing is the user's own wish and not a failure. The streamed
    // front() is evaluated only when the check fails, and then the list has an entry.
    EXPECT_TRUE(ui_.messages.empty()) << ui_.messages.front();
    EXPECT_FALSE(fs::exists(host_.projectFolder()));
    // The log is empty for identifying and searching, which create nothing, so there is no undoing
    // to expect.
    if (!host_.calls.empty()) {
      EXPECT_EQ(host_.calls.back(), "remove project");
    }
  }
}

TEST_F(DataFetchTest, ASecondFetchAddsToTheProjectTheFirstCreated) {
  fetch();
  ASSERT_EQ(host_.calls.back(), "finish");
  // A new name is needed, because the folder AXIS1 is no longer empty and would be refused.
  sim_.state().identification = "@tKVX40-2@v5_22@p20240101@NAXIS2";
  host_.withCurves = false;
  chain_.OnFetchIntoProject();
  runChain();
  // The first fetch left three entries, new, address and finish, so the second one begins at index
  // 3.
  EXPECT_EQ(host_.calls[3], "add AXIS2");
  EXPECT_EQ(host_.calls.back(), "finish");
  EXPECT_TRUE(fs::exists(host_.projectFolder() + "AXIS1/bustabelle.abs"));
  EXPECT_TRUE(fs::exists(host_.projectFolder() + "AXIS2/bustabelle.abs"));
}

// The search over the serial transport to the simulator program, which is
// killed while the search goes on: the device is gone, the request waiting
// for it ends with the transport error at once (no timeout to wait for),
// the link says so once, and the search ends with the dialog free to close.
class DataFetchLineTest : public DataFetchTest {
 protected:
  void SetUp() override {
    program_.start(QString(SUITE_PROG_DIR) + "/kvxsim", {"--station", "5"});
    ASSERT_TRUE(program_.waitForStarted(3000));
    ASSERT_TRUE(program_.waitForReadyRead(3000));
    // The program's first output line names the device to open, so it has to be read before the
    // ini file can be written.
    const std::string device = program_.readLine().trimmed().toStdString();
    ASSERT_FALSE(device.empty());
    DataFetchTest::SetUp();
    // The search begins at the simulator's station 5 and goes on to 6.
    const std::string ini = root() + "/TARVOS.ini";
    std::ofstream(ini) << "[DatenHolen]\r\nAnzahlSchnittstellen=1\r\nAusgewaehlteSteuerung=1\r\n"
                          "NrSchnittstelle=1\r\nMinAdresse=5\r\nMaxAdresse=6\r\n[Schnittstelle1]\r\n"
                          "Anzeige=Seriell\r\nNameSchnittstelle=COM\r\nMinNrSchnittstelle=1\r\n"
                          "MaxNrSchnittstelle=8\r\nMinAdresse=0\r\nMaxAdresse=31\r\nDefaultAdresse=5\r\n"
                          "Einstellungen=9600 e 8 1 selvar 0\r\n[Ports]\r\nCOM1="
                       << device << "\r\n";
    // The base SetUp() has already read the first version of this ini file. Without dropping the
    // cached content, Read() could still see the range 4 to 6 and no port entry.
    platform::profile::clearCache();
    ASSERT_TRUE(host_.Connections()->Read());
    // Puts the real serial transport in place of the fixture's. The path is captured by value,
    // because the factory is called after this function has returned.
    link_->SetTransportFactory([ini](const LinkConnection& c) {
      auto tty = std::make_unique<CKvxTty>();
      tty->ApplyConnection(c);
      tty->SetMainIni(ini);
      return tty;
    });
  }
  void TearDown() override {
    // The link is closed while the device still exists. The program then gets its input closed and
    // 3 s to end by itself before it is killed; if a test has killed it already, nothing is left
    // to do.
    link_->CloseLink();
    if (program_.state() != QProcess::NotRunning) {
      program_.closeWriteChannel();
      if (!program_.waitForFinished(3000)) program_.kill();
    }
  }
  // Real time for the line, the manual clock standing still.
  bool waitFor(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
  }

  QProcess program_;
};

TEST_F(DataFetchLineTest, ASimulatorKilledMidSearchEndsTheSearchAtOnce) {
  ui_.texts[LinkText::kPortLost] = "lost %s %s %d";
  chain_.Connect(FetchStart::kSearch);
  // The manual clock is moved only here, so a timeout counted on it cannot be what ends the search
  // later.
  clock_.advance(kIdleIntervalMs);
  ASSERT_TRUE(waitFor([this] { return !view_.addresses.empty(); }));
  ASSERT_EQ(view_.addresses, std::vector<std::string>{"005"});
  ASSERT_EQ(chain_.Busy(), 1);  // the check of address 6 waits in the queue
  program_.kill();
  // Waits until the process is really gone, so that the end of the search is measured against a
  // lost device.
  program_.waitForFinished(3000);
  EXPECT_TRUE(waitFor([this] { return chain_.Busy() == 0; }));
  EXPECT_FALSE(link_->IsConnected());
  EXPECT_TRUE(view_.okEnabled);
  ASSERT_EQ(ui_.messages.size(), 2u);
  // "lost COM1 " is exactly 10 characters: the word, the port name and a blank after each. What
  // the other placeholders receive is left open.
  EXPECT_EQ(ui_.messages[0].substr(0, 10), "lost COM1 ");  // the link's, first
  EXPECT_EQ(ui_.messages[1].substr(0, 7), "<18051>");      // then the search's
}

}  // namespace
}  // namespace ctrllink::testing
