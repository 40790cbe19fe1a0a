#include "scenario/FetchStep.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QRegularExpression>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "iflib/contract/ProtoResult.h"
#include "link/core/DataFetchChain.h"
#include "link/ui/CDatenHolenDlg.h"
#include "link/ui/DataFetchWindow.h"
#include "link/ui/RegisterWindows.h"
#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "platform/testing/FileBytes.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ScriptedPrompter.h"
#include "platform/ui/UiText.h"
#include "project/model/ProjKonfig.h"
#include "link/core/LinkConstants.h"
#include "records/BusTabelle.h"
#include "records/CParamDefTabelle.h"
#include "records/CSRecordCodec.h"
#include "scenario/DayConstants.h"
#include "scenario/DayContext.h"
#include "scenario/DayWait.h"
#include "tarvos32/ui/CMainApp.h"

namespace scenario {

namespace {

namespace fsys = std::filesystem;

// The machine-data files of the serial controller, by set (0 axis x, 1, 2).
std::vector<std::string> MachineDataFiles(const DayContext& day) {
  std::vector<std::string> files;
  for (const char* key : {"MD Achse x", "MD Achse 1", "MD Achse 2"}) {
    const std::string name = platform::profile::getString(day.projectFile, "Steuerung1", key, "");
    if (!name.empty()) files.push_back(day.serialController + "/" + name);
  }
  return files;
}

// Sends every set; the first failure's code and value, or 0.
std::uint32_t SendSets(DayContext& day, const std::vector<std::string>& files, std::uint32_t& value) {
  for (std::size_t set = 0; set < files.size(); ++set) {
    CParamDefTabelle table;
    if (table.Load(files[set]) != 0) {
      ADD_FAILURE() << files[set];
      return 1;
    }
    iflib::ProtoRecordList records;
    for (ParamDefEintrag* r : table.GetInFileOrder())
      if (r->transferMark != '2') records.push_back(r);
    std::uint32_t code = 0;
    if (day.link->Link().RMWerteSenden(day.link->Target(), kMachineDataSent, "M", records, "",
                                       static_cast<int>(set), 0) != 0 ||
        !day.link->Wait(kMachineDataSent, code, value)) {
      ADD_FAILURE() << "set " << set << " not sent";
      return 1;
    }
    if (code != 0) return code;
  }
  return 0;
}

// The numbers of a set-0 definition file whose values the controller does
// not hold ("get M 0 N" answers "value M 0 N V").
std::vector<int> NotHeld(SimProcess& sim, const std::string& file) {
  CParamDefTabelle table;
  std::vector<int> numbers;
  if (table.Load(file) != 0) return {-1};
  for (ParamDefEintrag* r : table.GetInFileOrder()) {
    if (!r->IsNumber() || r->transferMark == '2') continue;
    const std::vector<std::string> lines = sim.Command("get M 0 " + std::to_string(r->paramNumber));
    const std::string held = lines.empty() ? std::string() : lines.back().substr(lines.back().rfind(' ') + 1);
    if (std::strtod(held.c_str(), nullptr) != std::strtod(r->value, nullptr))
      numbers.push_back(r->paramNumber);
  }
  return numbers;
}

// Every file below a folder, relative to it, with its bytes.
std::map<std::string, std::string> FolderBytes(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fsys::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      files[fsys::relative(entry.path(), folder).string()] = suite::testing::readBytes(entry.path());
  return files;
}

// The table a "bustabelle.abs" holds, header and data; empty when unreadable.
std::vector<std::uint8_t> BusTable(const std::string& path) {
  std::vector<std::uint8_t> image(fieldbus::kBusTableBytes);
  if (CSRecordCodec().ReadBusTableFile(path, image.data(), image.data() + fieldbus::kBusHeaderBytes) != 0)
    return {};
  return image;
}

// The values of a definition file by parameter number; empty when unreadable.
std::map<int, std::string> Values(const std::string& path) {
  CParamDefTabelle table;
  std::map<int, std::string> values;
  if (table.Load(path) != 0) return values;
  for (ParamDefEintrag* r : table.GetInFileOrder()) values[r->paramNumber] = r->value;
  return values;
}

// Dates and times that a file takes as it is written read the same.
std::string Masked(const std::string& text) {
  static const QRegularExpression kFileDate("[0-9]{2}\\.[0-9]{2}\\.[0-9]{4} [0-9]{2}:[0-9]{2}(:[0-9]{2})?");
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()))
      .replace(kFileDate, "<date>")
      .toLatin1()
      .toStdString();
}

// tarvos32 in this process as its main composes it for the fetch: the
// application object with the link's windows, started, its boxes and
// dialogs answered by script.
class TarvosInProcess {
 public:
  explicit TarvosInProcess(const DayContext& day) {
    // The engineer works in English and has seen the introductions.
    const std::string ini = day.UserIni("TARVOS.ini");
    platform::profile::writeString(ini, "Allgemeines", "Sprache", kLanguage);
    for (const char* key : {"main", "pj"}) platform::profile::writeString(ini, "HelpHandling", key, "0");
    platform::profile::clearCache();
    app = std::make_unique<tarvos32::ui::CMainApp>(std::vector<std::string>{});
    ctrllink::ui::registerWindows(app->windowKinds(), *app);
    started = app->InitInstance();
  }
  ~TarvosInProcess() {
    if (app) app->shutdown();
    app.reset();
    QCoreApplication::processEvents();
  }

  ctrllink::ui::CDatenHolenDlg& Dialog() {
    return *app->FindFrameCompanion<ctrllink::ui::DataFetchWindow>()->Dialog();
  }
  bool WaitIdle() {
    return EventsUntil([this] { return !Dialog().Chain().Busy(); }, kProgramRunMs);
  }
  // The controller of the interface's default address, fetched into a new
  // project `name` in `parent`; false when the fetch did not end in time.
  bool Fetch(const std::string& name, const std::string& parent) {
    bool idle = false;
    prompter.onDialog([this, &idle](QDialog& d) {
      idle = WaitIdle();
      d.done(QDialog::Accepted);
      return int(QDialog::Accepted);
    });
    app->OnDatenHolen(0);
    if (!idle || Dialog().AddressCount() == 0) return false;
    Dialog().SelectAddress(0);
    prompter.onDialog([name, parent](QDialog& d) {
      d.findChild<QLineEdit*>(platform::ui::controlName(kNewProjectName))
          ->setText(QString::fromStdString(name));
      d.findChild<QLineEdit*>(platform::ui::controlName(kNewProjectParent))
          ->setText(QString::fromStdString(parent));
      d.accept();
      return d.result();
    });
    prompter.answer(platform::ui::kIdOk);  // the project folder is created
    Dialog().Chain().OnFetchIntoProject();
    return WaitIdle();
  }

  platform::ui::ScriptedPrompter prompter;
  std::unique_ptr<tarvos32::ui::CMainApp> app;
  bool started = false;

 private:
  // The new-project dialog's name and parent folder fields.
  static constexpr int kNewProjectName = 15123;
  static constexpr int kNewProjectParent = 15121;
};

}  // namespace

void SendConvertedMachineData(DayContext& day) {
  day.link = std::make_unique<DayLink>(day.UserIni("TARVOS.ini"));
  ASSERT_EQ(day.link->Connect(), 0) << day.link->Link().ConnectFailureText();
  const std::vector<std::string> files = MachineDataFiles(day);
  ASSERT_FALSE(files.empty());
  // The first request after a connect is tried twice; the status read is it.
  std::uint8_t status[ctrllink::kStatusBufferBytes] = {};
  std::uint32_t code = 0, value = 0;
  ASSERT_EQ(
      day.link->Link().StatusHolen(day.link->Target(), ctrllink::kStatusCompletion, status, sizeof status, 0),
      0);
  ASSERT_TRUE(day.link->Wait(ctrllink::kStatusCompletion, code, value));
  ASSERT_EQ(code, 0u);
  // What the conversion changed in set 0, the controller does not hold yet.
  const std::vector<int> changed = NotHeld(day.serialSim, files[0]);
  EXPECT_FALSE(changed.empty());
  bool confirmed = false;
  day.serialSim.Command("nak 0012", &confirmed);
  ASSERT_TRUE(confirmed);
  code = SendSets(day, files, value);
  EXPECT_EQ(code, static_cast<std::uint32_t>(iflib::ProtoResult::kNakWithReason));
  EXPECT_EQ(value, 0x12u);
  EXPECT_EQ(NotHeld(day.serialSim, files[0]), changed) << "the refused send changed the controller";
  DayContext::Say("refused: " + day.link->ErrorText(code, value));
  ASSERT_EQ(SendSets(day, files, value), 0u);
  EXPECT_EQ(NotHeld(day.serialSim, files[0]), std::vector<int>{});
  DayContext::Say("the converted machine data sent again: " + std::to_string(files.size()) + " sets");
  day.link.reset();
}

void FetchIntoSecondProject(DayContext& day) {
  day.link.reset();  // the fetch takes the port
  const std::map<std::string, std::string> first = FolderBytes(day.serialController);
  TarvosInProcess tarvos(day);
  ASSERT_TRUE(tarvos.started);
  const std::string parent = day.Work("second");

  // The machine data of axis entry 0 refused: the fetch says so with the
  // link's words for the refusal and removes the project it began.
  bool confirmed = false;
  day.serialSim.Command("fail MX 0012", &confirmed);
  ASSERT_TRUE(confirmed);
  ASSERT_TRUE(tarvos.Fetch(kProjectName, parent));
  const QStringList refused = tarvos.prompter.texts();
  ASSERT_FALSE(refused.isEmpty());
  DayContext::Say("refused: " + refused.join(" | ").toStdString());
  const std::string refusal = day.LibraryWords(iflib::ProtoResult::kNakWithReason, kRefusalReason);
  ASSERT_FALSE(refusal.empty());
  EXPECT_NE(refused.join("\n").toStdString().find(refusal), std::string::npos);
  EXPECT_EQ(tarvos.app->IsProjectOpen(), 0);
  EXPECT_FALSE(fsys::exists(parent + "/" + kProjectName));
  EXPECT_EQ(FolderBytes(day.serialController), first) << "the first project changed";

  tarvos.prompter.clear();
  ASSERT_TRUE(tarvos.Fetch(kProjectName, parent));
  ASSERT_EQ(tarvos.app->IsProjectOpen(), 1) << tarvos.prompter.texts().join("\n").toStdString();
  project::model::CProjKonfig& konfig = *tarvos.app->GetProjKonfig();
  const std::string fetched = tarvos.app->GetProjectDir() + konfig.GetOrdnername();
  DayContext::Say("fetched into " + fetched);

  // The files the fetch writes: the bus table, the curve file, the machine
  // data of every axis entry and the active NC programs with their files.
  // The curves come only into a folder with a curve definition, which the
  // new controller's folder does not bring.
  std::vector<std::string> written;
  if (platform::fs::findExisting(fetched + "/ku.def")) written.push_back("kurven.kuv");
  for (int i = 0; i <= konfig.GetAchsanzahl(); ++i) {
    std::string name;
    konfig.GetAchsText(i, name);
    const std::string md = platform::fs::diskName(name);
    // The conversion rewrote the first project's definitions with the
    // language's texts; the values are what the controller holds.
    const std::map<int, std::string> values = Values(fetched + "/" + md);
    EXPECT_FALSE(values.empty()) << md;
    EXPECT_EQ(values, Values(day.serialController + "/" + md)) << md;
    konfig.GetAchse(i, name);
    const std::string base = name.substr(0, name.rfind('.'));
    for (const char* ext : {".cod", ".zip", ".ncp"})
      if (platform::fs::findExisting(fetched + "/" + base + ext)) written.push_back(base + ext);
    // The controller keeps no texts of the R-parameters: their values compare.
    if (const auto fhr = platform::fs::findExisting(fetched + "/" + base + ".fhr")) {
      const auto own = platform::fs::findExisting(day.serialController + "/" + base + ".fhr");
      ASSERT_TRUE(own.has_value()) << base << ".fhr not in the first project";
      EXPECT_FALSE(Values(*fhr).empty()) << base << ".fhr";
      EXPECT_EQ(Values(*fhr), Values(*own)) << base << ".fhr";
    }
  }
  // A controller without a bus table hands over an empty one, which the
  // fetch writes record by record and the project keeps in its short form:
  // both read as the same table.
  const std::vector<std::uint8_t> table = BusTable(fetched + "/bustabelle.abs");
  EXPECT_FALSE(table.empty());
  EXPECT_EQ(table, BusTable(day.serialController + "/bustabelle.abs"));
  for (const std::string& file : written) {
    const std::optional<std::string> mine = platform::fs::findExisting(fetched + "/" + file);
    std::optional<std::string> theirs = platform::fs::findExisting(day.serialController + "/" + file);
    // The conversion leaves no code behind: the program as fetched back after its send.
    if (!theirs) theirs = platform::fs::findExisting(day.Work("fetched-nc/") + file);
    ASSERT_TRUE(mine.has_value()) << file << " not fetched";
    ASSERT_TRUE(theirs.has_value()) << file << " not in the first project";
    EXPECT_EQ(Masked(suite::testing::readBytes(*mine)), Masked(suite::testing::readBytes(*theirs))) << file;
  }
  std::string listed = "bustabelle.abs, the machine-data and R-parameter values, ";
  for (const std::string& file : written) listed += file + " ";
  DayContext::Say("the same as the first project's: " + listed);
  EXPECT_EQ(FolderBytes(day.serialController), first) << "the first project changed";
}

}  // namespace scenario
