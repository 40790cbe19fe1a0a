#include "scenario/DaySteps.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>

#include "iflib/contract/ProtoResult.h"
#include "link/core/LinkConstants.h"
#include "nc/core/NcCompilerClient.h"
#include "nc/core/NcCompilerConstants.h"
#include "nc/core/NcConstants.h"
#include "platform/fs/Fs.h"
#include "scenario/DayBusTable.h"
#include "scenario/DayRecording.h"
#include "scenario/ProgramRun.h"
#include "platform/profile/Profile.h"
#include "records/CParamDefTabelle.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/FreePort.h"
#include "scenario/DayConstants.h"
#include "scenario/DayContext.h"
#include "scenario/DayWait.h"
#include "scenario/CanCheck.h"
#include "scenario/FetchStep.h"
#include "scenario/FirmwareFault.h"
#include "project/model/Messages.h"
#include "project/model/NewProject.h"
#include "project/model/ProjKonfig.h"
#include "project/model/ProjectEnvironment.h"
#include "project/model/SteuerungsDefinition.h"

namespace scenario {

namespace {

// The new-project dialog as the engineer fills it in: the project's name in
// the day's work folder.
class NewProjectAnswers : public project::model::NewProjectHost {
 public:
  NewProjectAnswers(project::model::SimpleProjectEnvironment& env, std::string folder)
      : x_env(env), x_folder(std::move(folder)) {}
  bool CloseOpenProject() override { return true; }
  bool RunNewProjectDialog(project::model::NewProjectPaths& paths) override {
    paths = {kProjectName, x_folder, {}, {}, {}};
    return project::model::AcceptNewProject(paths) == project::model::NewProjectFormResult::kCreated;
  }
  int SetProjectFile(const std::string& path) override {
    x_env.projectFile = path;
    return 0;
  }
  void OpenProject() override { ++opened; }
  project::model::ControllerDialogs* DialogsFor(project::model::CProjKonfig&) override { return nullptr; }

  int opened = 0;

 private:
  project::model::SimpleProjectEnvironment& x_env;
  std::string x_folder;
};

// 1. A new project with a serial controller and a CAN controller, each
// served by the simulator program.
void CreateProject(DayContext& day) {
  project::model::SimpleProjectEnvironment env{"", day.ProgDir() + "/", kLanguage};
  project::model::CSteuerungsDefinition catalogue(day.ProgDir(), kLanguage);
  NewProjectAnswers answers(env, day.Work(""));
  project::model::NewProjectServices services{answers, env, catalogue, nullptr};
  ASSERT_EQ(project::model::NewProject(services, {1, kControllerType, kFirmware, kSerialFolder, "ID-1"}),
            project::model::NewProjectResult::kOk);
  ASSERT_EQ(answers.opened, 1);
  day.projectFile = env.projectFile;
  day.serialController = env.GetProjectDir() + kSerialFolder;

  project::model::CProjKonfig konfig(env);
  ASSERT_EQ(konfig.ReadProjectFile(), 0);
  konfig.SetControllerServices(&catalogue, nullptr, nullptr);
  ASSERT_EQ(konfig.SetupController(0, {1, "KVX40-2", kFirmware, kCanFolder, "ID-2"}), 0);
  platform::profile::clearCache();
  ASSERT_EQ(platform::profile::getString(day.projectFile, "Projekt", "Steuerungsanzahl", ""), "2");
  DayContext::Say("project " + day.projectFile + " with " + kSerialFolder + " and " + kCanFolder);

  // What the folder's templates do not bring, the engineer puts in: the
  // check scripts that come with the firmware, the machine's fault dialog and
  // its curves (here the sample's).
  for (const char* file : kEngineeringFiles)
    std::filesystem::copy_file(day.ProgDir() + "/Beispiele/Demo/Presse/" + file,
                               day.serialController + "/" + file);
  // The serial controller holds what the new controller folder holds.
  std::string error;
  ASSERT_TRUE(day.serialSim.Start(day.Prog("kvxsim"), {"--controller", day.serialController}, error))
      << error;
  DayContext::Say("serial controller on " + day.serialSim.FirstLine());
  // The link and the programs find the controller's port in the user's main INI.
  ASSERT_EQ(
      platform::profile::writeString(day.UserIni("TARVOS.ini"), "Ports", "COM1", day.serialSim.FirstLine()),
      0);

  day.canBus = "virtualcan:tcp://127.0.0.1:" + std::to_string(suite::testing::FreeLoopbackPort()) + "/can0";
  ASSERT_TRUE(
      day.canSim.Start(day.Prog("kvxsim"), {"--can", day.canBus, "--node", std::to_string(kCanNode)}, error))
      << error;
  ASSERT_EQ(day.canSim.FirstLine(), "can ready");
  DayContext::Say("CAN controller (node 2) on " + day.canBus);
  ReachCanController(day);
}

// The value the simulated controller holds: "get K S N" answers "value K S N V".
std::string SimValue(SimProcess& sim, char kind, int set, int number) {
  const std::string ask =
      std::string("get ") + kind + " " + std::to_string(set) + " " + std::to_string(number);
  for (const std::string& line : sim.Command(ask))
    if (line.rfind("value ", 0) == 0) return line.substr(line.rfind(' ') + 1);
  return "(none)";
}

// The first number of a table that a mask may change, that goes to the
// controller and has a positive upper limit it is not at; not `other`.
ParamDefEintrag* ChangeableValue(CParamDefTabelle& table, int other = -1) {
  for (ParamDefEintrag* r : table.GetInFileOrder())
    if (r->IsNumber() && r->access != '2' && r->transferMark != '2' && r->paramNumber != other &&
        std::strtod(r->maxText, nullptr) > 0 && std::strcmp(r->value, r->maxText) != 0)
      return r;
  return nullptr;
}

// 2. Connected, the status read; a machine-data value of set 0 changed in the
// controller's machine-data file and sent. The first send meets a NAK: it is
// reported with its reason, the controller keeps its old value, the file its
// new one, and the send again takes.
void SendMachineData(DayContext& day) {
  day.link = std::make_unique<DayLink>(day.UserIni("TARVOS.ini"));
  ctrllink::CReceiverProtoWnd& link = day.link->Link();
  ASSERT_EQ(day.link->Connect(), 0) << link.ConnectFailureText();
  std::uint8_t status[ctrllink::kStatusBufferBytes] = {};
  std::uint32_t code = 0, value = 0;
  ASSERT_EQ(link.StatusHolen(day.link->Target(), ctrllink::kStatusCompletion, status, sizeof status, 0), 0);
  ASSERT_TRUE(day.link->Wait(ctrllink::kStatusCompletion, code, value));
  ASSERT_EQ(code, 0u) << day.link->ErrorText(code, value);
  DayContext::Say("connected; status read");

  const std::string mdFile = day.serialController + "/" +
                             platform::profile::getString(day.projectFile, "Steuerung1", "MD Achse x", "");
  CParamDefTabelle table;
  ASSERT_EQ(table.Load(mdFile), 0) << mdFile;
  ParamDefEintrag* record = ChangeableValue(table);
  ASSERT_NE(record, nullptr) << mdFile;
  const int number = record->paramNumber;
  const std::string before = SimValue(day.serialSim, 'M', 0, number);
  std::strncpy(record->value, record->maxText, sizeof record->value - 1);
  ASSERT_EQ(table.Save(mdFile), 0);
  const std::string changed = record->value;
  day.sentMdNumber = number;
  day.sentMdValue = changed;
  DayContext::Say("machine data " + std::to_string(number) + ": " + before + " -> " + changed);

  const iflib::ProtoRecordList records{record};
  bool confirmed = false;
  day.serialSim.Command("fail mX 0012", &confirmed);
  ASSERT_TRUE(confirmed);
  ASSERT_EQ(link.RMWerteSenden(day.link->Target(), kMachineDataSent, "M", records, "", 0, 0), 0);
  ASSERT_TRUE(day.link->Wait(kMachineDataSent, code, value));
  EXPECT_EQ(code, static_cast<std::uint32_t>(iflib::ProtoResult::kNakWithReason));
  EXPECT_EQ(value, 0x12u);
  DayContext::Say("refused: " + day.link->ErrorText(code, value));
  EXPECT_EQ(SimValue(day.serialSim, 'M', 0, number), before);

  ASSERT_EQ(link.RMWerteSenden(day.link->Target(), kMachineDataSent, "M", records, "", 0, 0), 0);
  ASSERT_TRUE(day.link->Wait(kMachineDataSent, code, value));
  ASSERT_EQ(code, 0u) << day.link->ErrorText(code, value);
  const std::string now = SimValue(day.serialSim, 'M', 0, number);
  EXPECT_DOUBLE_EQ(std::strtod(now.c_str(), nullptr), std::strtod(changed.c_str(), nullptr)) << now;
  CParamDefTabelle again;
  ASSERT_EQ(again.Load(mdFile), 0);
  ASSERT_NE(again.Find(number), nullptr);
  EXPECT_STREQ(again.Find(number)->value, changed.c_str());
  DayContext::Say("sent again; the controller holds " + now);
}

// 3. The sample's program of axis 1 with its R-parameters and syntax table put into the serial
// controller's folder, compiled in process by the compiler module, sent
// (the first send refused), fetched back into a folder of its own and
// compared byte for byte.
void CompileSendFetchNc(DayContext& day) {
  const std::string sample = day.ProgDir() + "/Beispiele/Demo/Presse/";
  const std::string folder = day.serialController + "/";
  for (const char* file : {"1k4.ncp", "1k4.fhr", "1k4.pro"})
    std::filesystem::copy_file(sample + file, folder + file,
                               std::filesystem::copy_options::overwrite_existing);

  nc::NcCompilerClient client;
  std::vector<std::string> shown;
  client.create(kLanguage,
                [&shown](int n, const std::string& t) { shown.push_back(std::to_string(n) + " " + t); });
  ASSERT_TRUE(client.ready()) << (shown.empty() ? "" : shown.front());
  client.compiler().Init();
  client.compiler().PutAppPath(platform::fs::join(day.ProgDir(), nc::compile::kAppPathTable));
  client.compiler().AddModule(folder + "1k4.ncp");
  client.compiler().PutOptions("/o");
  client.compiler().NcCompile();
  ASSERT_TRUE(EventsUntil([&client] { return client.compiler().GetStatus() == 0; }, kProgramRunMs));
  QCoreApplication::processEvents();
  const std::string result = client.sink()->resultText();
  client.release();
  // The compiler names its output in capitals; the suite finds files by any letter case.
  const std::optional<std::string> codeFile = platform::fs::findExisting(folder + "1k4.cod");
  ASSERT_TRUE(codeFile.has_value()) << result;
  DayContext::Say("compiled: " + result);

  CParamDefTabelle definitions;
  ASSERT_EQ(definitions.Load(folder + "1k4.fhr"), 0);
  ctrllink::CReceiverProtoWnd& link = day.link->Link();
  const auto send = [&] {
    return link.SendeNCProgramm(day.link->Target(), kNcSent, *codeFile, definitions.GetInFileOrder(),
                                "1K4.FHR", 0, kNcSlot, 0, 0, "");
  };
  bool confirmed = false;
  day.serialSim.Command("fail n0 0012", &confirmed);
  ASSERT_TRUE(confirmed);
  std::uint32_t code = 0, value = 0;
  ASSERT_EQ(send(), 0);
  ASSERT_TRUE(day.link->Wait(kNcSent, code, value));
  EXPECT_EQ(code, static_cast<std::uint32_t>(iflib::ProtoResult::kNakWithReason));
  EXPECT_EQ(value, 0x12u);
  DayContext::Say("the first send refused: " + day.link->ErrorText(code, value));
  ASSERT_EQ(send(), 0);
  ASSERT_TRUE(day.link->Wait(kNcSent, code, value));
  ASSERT_EQ(code, 0u) << day.link->ErrorText(code, value);
  DayContext::Say("sent again");

  const std::string fetched = day.Work("fetched-nc/");
  std::filesystem::create_directories(fetched);
  std::uint32_t sizes[nc::komm::kFetchResultWords] = {};
  std::uint32_t definitionCount = 0;
  ASSERT_EQ(link.HoleNCProgrammZip(day.link->Target(), kNcFetched, fetched + "1k4.cod", fetched + "1k4.zip",
                                   fetched + "1k4.fhr", sizes, nc::komm::kFetchResultWords, &definitionCount,
                                   kNcSlot),
            0);
  ASSERT_TRUE(day.link->Wait(kNcFetched, code, value));
  ASSERT_EQ(code, 0u) << day.link->ErrorText(code, value);
  EXPECT_EQ(suite::testing::readBytes(fetched + "1k4.cod"), suite::testing::readBytes(*codeFile));
  DayContext::Say("fetched back: " + std::to_string(sizes[0]) + " bytes, " + std::to_string(definitionCount) +
                  " definitions, the same bytes");
}

// 6. The controller is said to run the older firmware; brixel, hidden as a
// caller starts it, moves the serial controller's
// folder to the newest firmware of the program folder: its packet answers 0,
// the project names the new version, the report lists what it carried over
// and the machine-data value sent earlier is still the folder's.
void ConvertFirmware(DayContext& day) {
  for (const char* key : {"SW-VersionsNr.", "Hauptvers"})
    platform::profile::writeString(day.projectFile, "Steuerung1", key, kOlderFirmware);
  // A value above its limit, as an older firmware allowed: the conversion
  // sets it to the limit and says so in its report.
  const std::string mdFile = day.serialController + "/" +
                             platform::profile::getString(day.projectFile, "Steuerung1", "MD Achse x", "");
  CParamDefTabelle table;
  ASSERT_EQ(table.Load(mdFile), 0);
  ParamDefEintrag* high = ChangeableValue(table, day.sentMdNumber);
  ASSERT_NE(high, nullptr);
  const std::string limit = high->maxText;
  std::snprintf(high->value, sizeof high->value, "%.0f", std::strtod(limit.c_str(), nullptr) + 1000);
  ASSERT_EQ(table.Save(mdFile), 0);

  const ProgramResult run = RunProgram(
      day.Prog("brixel"), {"/p:\"" + day.projectFile + "\"", "/n:0", "/s:e", "/w:0", "/f:f", "/h:%HANDLE%"});
  ASSERT_TRUE(run.ended) << run.errors;
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(run.packets.size(), 1u) << run.errors;
  EXPECT_EQ(run.packets[0].bytes, "0");
  platform::profile::clearCache();
  EXPECT_EQ(platform::profile::getString(day.projectFile, "Steuerung1", "Hauptvers", ""), kFirmware);
  const std::string report = suite::testing::readBytes(day.serialController + "/convert.txt");
  DayContext::Say("converted to " + std::string(kFirmware) + "; convert.txt:");
  DayContext::Say(report);
  char tag[16];
  std::snprintf(tag, sizeof tag, "Para No. %3d", high->paramNumber);
  EXPECT_NE(report.find(tag), std::string::npos) << report;

  CParamDefTabelle after;
  ASSERT_EQ(after.Load(mdFile), 0);
  ASSERT_NE(after.Find(high->paramNumber), nullptr);
  EXPECT_DOUBLE_EQ(std::strtod(after.Find(high->paramNumber)->value, nullptr),
                   std::strtod(limit.c_str(), nullptr));
  ASSERT_NE(after.Find(day.sentMdNumber), nullptr);
  EXPECT_STREQ(after.Find(day.sentMdNumber)->value, day.sentMdValue.c_str());
  SendConvertedMachineData(day);
}

// What the simulator took since `from` telegrams, one a line.
std::vector<std::string> TakenSince(SimProcess& sim, std::size_t from) {
  std::vector<std::string> log = sim.Command("log");
  if (from >= log.size()) return {};
  return std::vector<std::string>(log.begin() + static_cast<std::ptrdiff_t>(from), log.end());
}

std::vector<std::string> TarviniArguments(const DayContext& day, const char* run) {
  return {"/s:e", "/p:\"" + day.projectFile + "\"", "/n:0", std::string("/f:") + run, "/w:0", "/j"};
}

// 5. tarvini, hidden as tarvos32 starts it, initialises the serial
// controller from its folder (tarvos32's link lets the port go first). The
// first start has its initialisation mode refused: it says so with the
// reason and ends;
// the second sends the folder, from the identification to the end of the
// initialisation mode, as the simulator's log shows.
void InitialiseController(DayContext& day) {
  day.link.reset();
  const std::size_t before = day.serialSim.Command("log").size();
  bool confirmed = false;
  day.serialSim.Command("fail ia 0012", &confirmed);
  ASSERT_TRUE(confirmed);
  const ProgramResult refused = RunProgram(day.Prog("tarvini"), TarviniArguments(day, "i"));
  ASSERT_TRUE(refused.ended) << refused.errors;
  DayContext::Say("refused: " + refused.errors);
  // The user reads that the controller refused and why.
  const std::string refusal = day.LibraryWords(iflib::ProtoResult::kNakWithReason, kRefusalReason);
  ASSERT_FALSE(refusal.empty());
  EXPECT_NE(refused.errors.find(refusal), std::string::npos) << refused.errors;

  const std::size_t start = day.serialSim.Command("log").size();
  const ProgramResult run = RunProgram(day.Prog("tarvini"), TarviniArguments(day, "i"));
  ASSERT_TRUE(run.ended) << run.errors;
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  const std::vector<std::string> taken = TakenSince(day.serialSim, start);
  ASSERT_FALSE(taken.empty());
  EXPECT_EQ(taken.front(), "PK");
  EXPECT_EQ(taken.back().substr(0, 2), "ie");
  DayContext::Say("initialised: the controller took " + std::to_string(taken.size()) + " telegrams (" +
                  std::to_string(start - before) + " before the refusal)");
}

// 5b. tarvini's firmware check: the terminal program kvxtty takes the port,
// runs the folder's check script against the controller's monitor and hands
// the answer back.
void CheckFirmware(DayContext& day) {
  FirmwareCheckRefused(day, TarviniArguments(day, "f"));
  const ProgramResult run = RunProgram(day.Prog("tarvini"), TarviniArguments(day, "f"));
  ASSERT_TRUE(run.ended) << run.errors;
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  DayContext::Say("checked: " + (run.errors.empty() ? std::string("no message") : run.errors));
}

// The programs of the program folder's copy that are running.
std::vector<std::string> ProgramsRunning(const DayContext& day) {
  std::vector<std::string> running;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    std::error_code gone;
    const std::string exe = std::filesystem::read_symlink(entry.path() / "exe", gone).string();
    if (!gone && exe.rfind(day.ProgDir() + "/", 0) == 0) running.push_back(exe);
  }
  return running;
}

// Every file below the user's configuration folder, relative to it, sorted.
std::vector<std::string> ConfigFiles(const DayContext& day) {
  std::vector<std::string> files;
  const std::filesystem::path root = day.Config("");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    if (entry.is_regular_file()) files.push_back(std::filesystem::relative(entry.path(), root).string());
  std::sort(files.begin(), files.end());
  return files;
}

// 9. The day ends: the link lets the port go and the simulators end with
// their input; no program of the program folder is left running, and the
// user's configuration holds what the day changed (the port of the serial
// controller in the main INI) and nothing else.
void CloseTheDay(DayContext& day) {
  day.link.reset();
  const std::string device = day.serialSim.FirstLine();
  EXPECT_TRUE(day.serialSim.Stop());
  EXPECT_TRUE(day.canSim.Stop());
  const std::vector<std::string> running = ProgramsRunning(day);
  EXPECT_TRUE(running.empty()) << running.front();
  const std::vector<std::string> files = ConfigFiles(day);
  std::string listed;
  for (const std::string& f : files) listed += f + " ";
  DayContext::Say("the user's configuration: " + listed);
  EXPECT_EQ(files, kUserConfigFiles);
  EXPECT_EQ(platform::profile::getString(day.UserIni("TARVOS.ini"), "Ports", "COM1", ""), device);
}

}  // namespace

const std::vector<DayStep>& DaySteps() {
  static const std::vector<DayStep> steps = {
      {"create the project and its simulated controllers", &CreateProject},
      {"connect, read the status, send a machine-data value", &SendMachineData},
      {"compile an NC program, send it and fetch it back", &CompileSendFetchNc},
      {"record four channels, read them out and view them (Kurvana, kurvconv)", &RecordAndView},
      {"initialise the controller (tarvini, hidden)", &InitialiseController},
      {"check the controller's firmware (tarvini and kvxtty)", &CheckFirmware},
      {"convert the controller folder to the newest firmware (brixel)", &ConvertFirmware},
      {"fetch the bus table through the terminal program's monitor (kvxtty)", &FetchBusTableThroughMonitor},
      {"fetch the whole controller into a second project", &FetchIntoSecondProject},
      {"close everything", &CloseTheDay},
  };
  return steps;
}

}  // namespace scenario
