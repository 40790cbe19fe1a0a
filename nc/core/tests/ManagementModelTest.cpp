// The NC program management window's logic on the demo project's press
// controller (slot 0 "xk4.ncp", slot 1 "1k4.ncp", slot 2 "2k4.ncp"
// inactive): the window file built from the template and read back, the
// buttons' action, missing programs, the load failures, the layout, and the
// window's answers to the link.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "masks/core/MaskViewGeometry.h"
#include "nc/core/NcConstants.h"
#include "nc/core/NcLink.h"
#include "nc/core/NcVerwModel.h"
#include "platform/profile/Profile.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "project/model/Messages.h"
#include "project/model/ProjKonfig.h"

namespace nc {
namespace {

using platform::msg::Hwnd;
constexpr Hwnd kView = static_cast<Hwnd>(7);
constexpr Hwnd kLinkWindow = static_cast<Hwnd>(9);
constexpr std::uint32_t kAck = 0x402;

class RecordingSink : public project::model::MessageSink {
 public:
  RecordingSink() { previous_ = project::model::setMessageSink(this); }
  ~RecordingSink() override { project::model::setMessageSink(previous_); }
  int show(const project::model::Message& m) override {
    shown.push_back(project::model::composeMessage(m));
    return project::model::kAnswerOk;
  }
  std::string text(int id) override { return std::to_string(id); }
  std::vector<std::string> shown;

 private:
  project::model::MessageSink* previous_ = nullptr;
};

class FakeLink : public NcLink {
 public:
  Hwnd LinkWindow() const override { return kLinkWindow; }
  void RegisterLinkListener(Hwnd w, std::uint32_t base) override { listeners[w] = base; }
  void UnregisterLinkListener(Hwnd w, std::uint32_t) override { listeners.erase(w); }
  int CancelRequestsOfWindow(Hwnd) override { return 0; }
  bool HasExport(const std::string&) const override { return true; }
  int SendeNCProgramm(Hwnd, std::uint32_t, const std::string&, const iflib::ProtoRecordList&,
                      const std::string&, int, int, int, int, const std::string&) override {
    return 0;
  }
  int HoleNCProgrammZip(Hwnd, std::uint32_t, const std::string&, const std::string&, const std::string&,
                        std::uint32_t*, std::uint32_t*, int) override {
    return 0;
  }
  std::string ErrorText(std::uint32_t, std::uint32_t) const override { return {}; }
  std::map<Hwnd, std::uint32_t> listeners;
};

class FakeHost : public NcVerwHost {
 public:
  Hwnd ViewWindow() const override { return kView; }
  NcLink* Link() override { return &link; }
  bool PostAck(Hwnd window, std::uint32_t message) override {
    EXPECT_EQ(window, kLinkWindow);
    acks.push_back(message);
    return postWorks;
  }
  bool CommOnline() const override { return commCount > 0; }
  void CountIn() override { ++commCount; }
  void CountOut() override { --commCount; }
  std::optional<NcProgramEntry> Program(int slot) const override {
    const auto it = programs.find(slot);
    if (it == programs.end()) return std::nullopt;
    return it->second;
  }
  bool RParamWindowsOpen() const override { return rParamOpen; }
  void OpenProgram(const std::string& path, const NcProgramEntry& program) override {
    opened.emplace_back(program.slot, path);
  }
  void CloseManagementWindows() override { ++closes; }

  FakeLink link;
  std::vector<std::uint32_t> acks;
  bool postWorks = true;
  int commCount = 0;
  std::map<int, NcProgramEntry> programs;
  bool rParamOpen = false;
  std::vector<std::pair<int, std::string>> opened;
  int closes = 0;
};

class ManagementModelTest : public ::testing::Test {
 protected:
  ManagementModelTest() {
    suite::testing::copyTree(std::string(SUITE_SOURCE_DIR) + "/progdata/Beispiele/Demo", dir.path());
    for (int slot : {0, 1, 2}) {
      NcProgramEntry e;
      e.slot = slot;
      e.source = slot == 0 ? "xk4.ncp" : std::to_string(slot) + "k4.ncp";
      e.title = "Slot " + std::to_string(slot);
      e.folder = folder();
      host.programs[slot] = e;
    }
  }
  std::string folder() const { return dir.path() + "/Presse/"; }
  // Reads the project after the press controller's program entries were changed.
  project::model::CProjKonfig& project(const std::string& from = {}, const std::string& to = {}) {
    if (!from.empty()) {
      std::string text = suite::testing::readBytes(dir.path() + "/Demo._pr");
      text.replace(text.find(from), from.size(), to);
      suite::testing::writeBytes(dir.path() + "/Demo._pr", text);
    }
    if (!konfig.HasCurrentController()) {
      EXPECT_EQ(konfig.ReadProjectFile(), 0);
    }
    return konfig;
  }
  std::unique_ptr<NcVerwModel> open(project::model::CProjKonfig& p) {
    EXPECT_EQ(PrepareManagementWindow(p, 0, 0), verw::Prepare::kReady);
    sink.shown.clear();
    return std::make_unique<NcVerwModel>(p, host);
  }

  RecordingSink sink;
  suite::testing::TempFolder dir;
  project::model::SimpleProjectEnvironment env{dir.path() + "/Demo._pr",
                                               std::string(SUITE_SOURCE_DIR) + "/progdata", "e_"};
  project::model::CProjKonfig konfig{env};
  FakeHost host;
};

TEST_F(ManagementModelTest, TheWindowHasAButtonPerActiveSlotThatOpensItsProgram) {
  auto model = open(project("2k4.ncp 0", "2k4.ncp 1"));
  ASSERT_EQ(model->ErrorState(), 0);
  EXPECT_TRUE(sink.shown.empty());
  std::vector<masks::ControlEintrag>* controls = model->List().GetFensterWert(verw::kFirstWindow);
  ASSERT_NE(controls, nullptr);
  // Button, label, button, label, button, label: ids are slot + 1.
  ASSERT_EQ(controls->size(), 6u);
  for (int slot = 0; slot < 3; ++slot) {
    const masks::ControlEintrag& button = (*controls)[2u * static_cast<unsigned>(slot)];
    EXPECT_EQ(button.kind, masks::ControlKind::Button);
    EXPECT_EQ(button.id, slot + 1);
    EXPECT_EQ((*controls)[2u * static_cast<unsigned>(slot) + 1].kind, masks::ControlKind::Static);
  }
  // Slot 2's button opens window 30: slot 2's program.
  EXPECT_EQ(model->SlotOfWindow(30), 2);
  EXPECT_TRUE(NcVerwModel::RunEvents(*masks::FindControl(controls, 3), verw::kClicked));
  ASSERT_EQ(host.opened.size(), 1u);
  EXPECT_EQ(host.opened[0].first, 2);
  EXPECT_EQ(host.opened[0].second, folder() + "2k4.ncp");
  // Other numbers open nothing; other codes run nothing.
  for (int number : {0, 25, 40, -10}) EXPECT_EQ(model->OpenWindow(number), 0) << number;
  EXPECT_FALSE(NcVerwModel::RunEvents(*masks::FindControl(controls, 1), 0x200));
  EXPECT_EQ(host.opened.size(), 1u);
  // "2k4.ncp" does not exist: slot 2 is missing, titled as the program table has it.
  const auto missing = model->MissingPrograms();
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(missing[0].slot, 2);
  EXPECT_EQ(missing[0].title, "Slot 2");
}

TEST_F(ManagementModelTest, ActionListsFollowTheirNextIndexesAndEndEvenWhenTheyLoop) {
  int calls = 0;
  const masks::AktionsHandler count = [&calls](CMDvw*, masks::ControlEintrag&, int, int, double) {
    ++calls;
    return 0;
  };
  masks::ControlEintrag c;
  c.events.resize(1);
  c.events[0].code = verw::kClicked;
  c.events[0].actions.resize(3);
  for (auto& a : c.events[0].actions) a.then.handler = count;
  // Conditions are not looked at: an else part never runs.
  c.events[0].actions[0].conditions.resize(1);
  c.events[0].actions[0].otherwise.handler = [](CMDvw*, masks::ControlEintrag&, int, int, double) {
    ADD_FAILURE();
    return 0;
  };
  c.events[0].actions[0].then.next = 3;  // on at the third
  c.events[0].actions[2].then.next = -1;
  EXPECT_TRUE(NcVerwModel::RunEvents(c, verw::kClicked));
  EXPECT_EQ(calls, 2);
  c.events[0].actions[2].then.next = 1;  // back to the first, for ever
  calls = 0;
  EXPECT_TRUE(NcVerwModel::RunEvents(c, verw::kClicked));
  EXPECT_EQ(calls, masks::kMaxStepsPerEvent);
}

TEST_F(ManagementModelTest, OpeningNeedsAProgramATemplateSectionAndAWindowFile) {
  const std::string tmpl = folder() + "rpwin_muster.ini";
  std::string text = suite::testing::readBytes(tmpl);
  // Without the NC section the top section serves.
  platform::profile::deleteSection(tmpl, "NC-Hauptfenster");
  EXPECT_EQ(PrepareManagementWindow(project(), 0, 0), verw::Prepare::kReady);
  platform::profile::deleteSection(tmpl, "Uebergeordnet");
  EXPECT_EQ(PrepareManagementWindow(konfig, 0, 0), verw::Prepare::kNoTemplate);
  EXPECT_EQ(sink.shown, std::vector<std::string>{"6120"});
  suite::testing::writeBytes(tmpl, text);
  std::filesystem::remove(folder() + verw::kSummaryFile);
  std::filesystem::create_directory(folder() + verw::kSummaryFile);  // cannot be written
  EXPECT_EQ(PrepareManagementWindow(konfig, 0, 0), verw::Prepare::kBuildFailed);
  EXPECT_EQ(sink.shown.back(), "6119");
  sink.shown.clear();
  project("Achse x=xk4.ncp 1", "Achse x=xk4.ncp 0");
  project("Achse 1=1k4.ncp 1", "Achse 1=1k4.ncp 0");
  project::model::CProjKonfig none{env};
  ASSERT_EQ(none.ReadProjectFile(), 0);
  EXPECT_EQ(ActiveProgramCount(none), 0);
  EXPECT_EQ(PrepareManagementWindow(none, 0, 0), verw::Prepare::kNoProgram);
  EXPECT_TRUE(sink.shown.empty());
}

TEST_F(ManagementModelTest, AWindowFileOrLayoutThatDoesNotReadIsReportedAndLeftAtItsDefaults) {
  project::model::CProjKonfig& p = project();
  ASSERT_EQ(PrepareManagementWindow(p, 0, 0), verw::Prepare::kReady);
  const std::string file = folder() + verw::kSummaryFile;
  const std::string whole = suite::testing::readBytes(file);
  struct Case {
    const char* name;
    std::string bytes;  // empty: no file
    const char* shown;
    int state;
  };
  const Case cases[] = {
      {"missing", "", "6121: 3:  42", verw::LoadError::kNoSummaryFile},
      {"truncated", whole.substr(0, whole.size() / 2), "6121: 4:  26", verw::LoadError::kUnreadable},
      {"not a window file", "garbage", "6121: 4:  26", verw::LoadError::kUnreadable},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(file);
    if (!c.bytes.empty()) suite::testing::writeBytes(file, c.bytes);
    sink.shown.clear();
    NcVerwModel model(p, host);
    EXPECT_EQ(model.ErrorState(), c.state) << c.name;
    // (The window file's reader may name the file first.)
    ASSERT_FALSE(sink.shown.empty()) << c.name;
    EXPECT_EQ(sink.shown.back(), c.shown) << c.name;
    EXPECT_TRUE(model.List().windows().empty()) << c.name;
    EXPECT_EQ(model.SaveLayout(), 0) << c.name;
  }
  // A count beyond the entries present: 6122, and the windows open at their defaults.
  suite::testing::writeBytes(file, whole);
  const std::string ini = folder() + "nc.ini";
  platform::profile::writeString(ini, "Allgemein", "Name", "nc.ini");
  platform::profile::writeString(ini, "Allgemein", "AnzF", "99");
  sink.shown.clear();
  NcVerwModel model(p, host);
  EXPECT_EQ(model.ErrorState(), 0);
  EXPECT_EQ(sink.shown, std::vector<std::string>{"6122: 5:  27"});
  EXPECT_EQ(model.Layout().GetGroesse(1).left, project::model::kUseDefault);
}

TEST_F(ManagementModelTest, TheLayoutIsWrittenUnderItsKeysAndMarksTheWindowsToReopen) {
  project::model::CProjKonfig& p = project();
  {
    auto model = open(p);
    model->Layout().SetGroesse(1, 10, 20, 300, 200);
    model->MarkOpenWindows({1, 1000});
    EXPECT_EQ(model->SaveLayout(), 0);
  }
  const std::string ini = folder() + "nc.ini";
  EXPECT_EQ(platform::profile::getString(ini, "Allgemein", "AnzF", ""), "1");
  EXPECT_EQ(platform::profile::getString(ini, "Fenster1", "Groe", ""), "10 20 300 200");
  // The editors' record in the same file stays.
  EXPECT_EQ(platform::profile::getString(ini, "Ncaktiv", "anzahl", ""), "2");
  NcVerwModel again(p, host);
  EXPECT_EQ(again.Layout().GetGroesse(1).right, 300);
  EXPECT_EQ(again.Layout().GetAktiv(1), 1);
  EXPECT_TRUE(again.WindowsToReopen().empty());  // window 1 is the document's own
}

TEST_F(ManagementModelTest, TheWindowAnswersTheLinkAndCountsOnlyItself) {
  auto model = open(project());
  model->Register();
  EXPECT_EQ(host.link.listeners.at(kView), komm::kListenerBase);
  // Connect while the NC side is online (an editor counted in): the window counts in too.
  host.commCount = 1;
  EXPECT_TRUE(model->OnLinkMessage(verw::kLinkConnect, kAck));
  EXPECT_TRUE(model->Online());
  EXPECT_EQ(host.commCount, 2);
  // Disconnect: out, then the answer; without R-parameter windows it stays open.
  EXPECT_TRUE(model->OnLinkMessage(verw::kLinkDisconnect, kAck + 1));
  EXPECT_EQ(host.acks, (std::vector<std::uint32_t>{kAck, kAck + 1}));
  EXPECT_EQ(host.commCount, 1);
  EXPECT_EQ(host.closes, 0);
  // Offline already: a second disconnect counts no other window out, but
  // with R-parameter windows open the window closes.
  host.rParamOpen = true;
  model->OnDisconnect(kAck + 1);
  EXPECT_EQ(host.commCount, 1);
  EXPECT_EQ(host.closes, 1);
  // Connect while the NC side is offline: answered, not online.
  host.commCount = 0;
  model->OnConnect(kAck);
  EXPECT_FALSE(model->Online());
  model->ReleaseLink();
  EXPECT_TRUE(host.link.listeners.empty());
  EXPECT_EQ(model->Registration(), 0);
  // Released: a connect is refused with 6103; a failed post shows 6104.
  sink.shown.clear();
  model->OnConnect(kAck);
  model->Register();
  host.postWorks = false;
  model->OnConnect(kAck);
  model->OnDisconnect(kAck + 1);
  EXPECT_EQ(sink.shown, (std::vector<std::string>{"6103", "6104", "6105"}));
  EXPECT_FALSE(model->OnLinkMessage(verw::kTabFromButton, 0));
}

}  // namespace
}  // namespace nc
