// The NC communication window at connect: the comparison with the
// controller's stamps, the send and fetch series with their completions, the
// preparation and processing of a fetch, and the answers to the link's
// notifications, each exactly once. The demo project's press controller:
// slot 0 "xk4.ncp" (its source missing), slot 1 "1k4.ncp", axis 2 inactive.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <utime.h>

#include "link/core/tests/support/LinkFixture.h"
#include "nc/core/CNcKommWnd.h"
#include "nc/core/CZipArchiv.h"
#include "nc/core/NcConstants.h"
#include "nc/core/NcLink.h"
#include "platform/fs/Fs.h"
#include "platform/msg/ManualClock.h"
#include "platform/profile/Profile.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestData.h"
#include "project/model/ArchivEinstellungen.h"
#include "project/model/Messages.h"
#include "project/model/ProjKonfig.h"

namespace nc {
namespace {

using ctrllink::testing::Recorder;
using platform::msg::Hwnd;
namespace fs = platform::fs;

constexpr std::uint32_t kConnectAck = 0x402;
constexpr std::uint32_t kDisconnectAck = 0x403;
constexpr char kCodeStamp[] = "20240102030405";
constexpr char kOtherStamp[] = "20230101010101";

// Sets a file's time from 14 digits read as local time, so it can be compared with the stamps used
// here: "20240102030405" becomes 2 January 2024, 03:04:05. std::tm counts years from 1900 and
// months from 0, hence the two subtractions.
void setModified(const std::string& path, const char* digits) {
  std::tm tm{};
  std::sscanf(digits, "%4d%2d%2d%2d%2d%2d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour, &tm.tm_min,
              &tm.tm_sec);
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  // A negative value lets mktime work out whether daylight saving time applies on that date; a
  // fixed 0 would shift summer dates by an hour.
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  utimbuf times{t, t};
  ::utime(path.c_str(), &times);
}

// Texts come back as "<id>", the titles and the formatted ones with their argument.
class RecordingSink : public project::model::MessageSink {
 public:
  // Installs itself for its own lifetime and puts the previous sink back on destruction, so sinks
  // must be destroyed in the reverse order of their creation.
  RecordingSink() { previous_ = project::model::setMessageSink(this); }
  ~RecordingSink() override { project::model::setMessageSink(previous_); }
  // Records the composed text and the first id, 0 when there is none. The answer comes from the
  // queue while it lasts and then falls back to the message's default, so a test that queues
  // nothing behaves like a user who just presses Return.
  int show(const project::model::Message& m) override {
    shown.push_back(project::model::composeMessage(m));
    const auto ids = m.ids();
    shownIds.push_back(ids.empty() ? 0 : ids.front());
    if (answers.empty()) return project::model::defaultAnswerOf(m);
    const int a = answers.front();
    answers.erase(answers.begin());
    return a;
  }
  std::string text(int id) override {
    switch (id) {
      case komm::kTextAxisTitle:
        return "Achse";
      case komm::kTextGeneralTitle:
        return "Allgemein";
      case komm::kTextSendAxis:
      case komm::kTextFetchAxis:
        // The placeholder is kept so that the test sees the argument too: the send text for axis 1
        // comes out as "6127 Achse1".
        return std::to_string(id) + " %s";
      case komm::kTextSyncError:
        return std::to_string(id) + " %d";
      case komm::kTextDefinitionsNotLoaded:
        return std::to_string(id) + " %s";
      default:
        return std::to_string(id);
    }
  }
  std::vector<std::string> shown;
  std::vector<int> shownIds;
  std::vector<int> answers;

 private:
  project::model::MessageSink* previous_ = nullptr;
};

// One call made to the link. A fetch also keeps the caller's two output pointers, which are filled
// later when the test plays the completion, so they must stay valid until then; a send leaves them
// null.
struct Request {
  bool fetch;
  int slot;
  int more;
  std::string code, archive, definitions;
  std::uint32_t* result;
  std::uint32_t* definitionCount;
};

// Stands in for the link by recording requests and returning at once; nothing completes until the
// test calls complete(). The refuse value is what both transfer calls return.
class FakeLink : public NcLink {
 public:
  Hwnd LinkWindow() const override { return window; }
  void RegisterLinkListener(Hwnd, std::uint32_t base) override { registered = base; }
  void UnregisterLinkListener(Hwnd, std::uint32_t) override { registered = 0; }
  int CancelRequestsOfWindow(Hwnd) override { return 0; }
  bool HasExport(const std::string& name) const override { return fetchExport && name == komm::kFetchExport; }
  int SendeNCProgramm(Hwnd, std::uint32_t message, const std::string& code, const iflib::ProtoRecordList&,
                      const std::string& definitionName, int more, int slot, int, int,
                      const std::string& archive) override {
    EXPECT_EQ(message, komm::kSendDone);
    // The fields follow Request's order, code, archive, definitions, which differs from the
    // parameter order of this call.
    requests.push_back({false, slot, more, code, archive, definitionName, nullptr, nullptr});
    return refuse;
  }
  int HoleNCProgrammZip(Hwnd, std::uint32_t message, const std::string& code, const std::string& archive,
                        const std::string& definitions, std::uint32_t* result, std::uint32_t* count,
                        int slot) override {
    EXPECT_EQ(message, komm::kFetchDone);
    requests.push_back({true, slot, 0, code, archive, definitions, result, count});
    return refuse;
  }
  std::string ErrorText(std::uint32_t code, std::uint32_t value) const override {
    return "link " + std::to_string(code) + "/" + std::to_string(value);
  }
  Hwnd window = Hwnd::Null;
  std::uint32_t registered = 0;
  bool fetchExport = true;
  int refuse = 0;
  std::vector<Request> requests;
};

// Plays the window's surroundings. Calls with a visible effect append a word to log, so one string
// comparison checks both which steps happened and their order; answers to dialogs come from
// members set beforehand.
class FakeHost : public NcKommHost {
 public:
  FakeHost(project::model::CProjKonfig& project, project::model::CArchivEinstellungen& archive)
      : project_(project), archive_(archive) {}
  const project::model::CProjKonfig& Project() const override { return project_; }
  project::model::CArchivEinstellungen* ArchiveSettings() override { return &archive_; }
  // A missing key gives -1 and an empty value -2, so the two can be told apart; 0 means a usable
  // value.
  int GetIdentItem(const std::string& key, std::string& value) const override {
    const auto it = ident.find(key);
    if (it == ident.end()) return -1;
    value = it->second;
    return value.empty() ? -2 : 0;
  }
  NcLink* Link() override { return &link; }
  void RequestWindowsClose(int which) override { log += "close" + std::to_string(which) + " "; }
  int ChooseTransfer(const std::string& list, bool fetchPossible) override {
    log += "choose ";
    shownList = list;
    shownFetch = fetchPossible;
    // With no choice queued the dialog counts as cancelled.
    if (choices.empty()) return komm::Choice::kCancel;
    const int c = choices.front();
    choices.erase(choices.begin());
    return c;
  }
  void ShowProgress(const std::string& text) override { log += "show[" + text + "] "; }
  void SetProgressText(const std::string& text) override { log += "text[" + text + "] "; }
  void CloseProgress() override { log += "hide "; }
  bool EditProperties(NcProperties& values) override {
    offered = values;
    if (!propertiesOk) return false;
    values = answer;
    return true;
  }

  FakeLink link;
  std::map<std::string, std::string> ident;
  std::vector<int> choices;
  std::string log, shownList;
  bool shownFetch = false;
  NcProperties offered, answer;
  bool propertiesOk = true;

 private:
  project::model::CProjKonfig& project_;
  project::model::CArchivEinstellungen& archive_;
};

// Works on a fresh copy of the demo project for each test, with both codes newer than their
// sources and the controller's stamps equal to the local ones. A plain connect therefore finds
// nothing to transfer, and tests change just the item that interests them.
class CommWindowTest : public ::testing::Test {
 protected:
  CommWindowTest() {
    ctrllink::testing::ensureCoreApp();
    host.link.window = linkWindow.hwnd();
    std::filesystem::copy(std::string(SUITE_SOURCE_DIR) + "/progdata/Beispiele/Demo", dir.path(),
                          std::filesystem::copy_options::recursive);
    // The general program's source stays missing here.
    std::filesystem::remove(path("xk4.ncp"));
    // The project has to be read first: the axis count it yields fixes how many slots the archive
    // settings load, one more than there are axes because slot 0 is the general program.
    EXPECT_EQ(konfig.ReadProjectFile(), 0);
    archive.Load(konfig, dir / "Presse", konfig.GetAchsanzahl() + 1);
    // Both programs compiled after their sources were saved.
    setModified(path("1k4.ncp"), "20240101000000");
    for (const char* code : {"xk4.cod", "1k4.cod"}) {
      dir.put("Presse/" + std::string(code), std::string(16, 'A'));
      // The source got a time one day earlier, so the code counts as up to date, and the same
      // digits serve below as the controller's stamps.
      setModified(path(code), kCodeStamp);
    }
    host.ident = {{"n0", kCodeStamp}, {"n1", kCodeStamp}, {"z0", "11"}, {"z1", "11"}};
  }

  std::string path(const std::string& name) const { return dir / ("Presse/" + name); }
  std::unique_ptr<CNcKommWnd> open() {
    auto w = std::make_unique<CNcKommWnd>(host, &clock);
    w->Create();
    return w;
  }
  void connect(CNcKommWnd& w) { w.OnMessage(komm::kConnectMessage, kConnectAck, 0); }
  // Pumps the queued messages and counts what the link window has received since the test began.
  // The count is cumulative: loops over several windows expect a total, and an unchanged number
  // shows that no second answer went out.
  int acks(std::uint32_t message = kConnectAck) {
    ctrllink::testing::pump(3);
    return static_cast<int>(linkWindow.only(message).size());
  }
  // The link completes the last request; a fetch writes what the
  // controller holds into the files it names first.
  void complete(CNcKommWnd& w, std::uint32_t code = 0) {
    const Request& r = host.link.requests.back();
    if (r.fetch && code == 0) fetched(r);
    // The handler may start the next transfer, and the request appended then can invalidate r. The
    // arguments are evaluated before the call, so r must not be used after it. A failure carries
    // the value 9, which shows up in the error text.
    w.OnMessage(r.fetch ? komm::kFetchDone : komm::kSendDone, code, code ? 9 : 0);
  }
  void fetched(const Request& r) {
    suite::testing::writeBytes(r.code, "FETCHED-CODE");
    // The definitions come from the backup, so this works only once the window has backed up its
    // files for the fetch; without the backup the copy throws.
    std::filesystem::copy_file(path("1k4.fhr.bak"), r.definitions,
                               std::filesystem::copy_options::overwrite_existing);
    // No overwriting here: the copy throws if the window left an old archive at the target.
    if (!archiveOf.empty()) std::filesystem::copy_file(archiveOf, r.archive);
    r.result[0] = 2048;
    r.result[1] = 900;
    *r.definitionCount = 3;
  }

  // Order matters, as later members use earlier ones: the environment needs the folder, the
  // project the environment, the host the project and the archive settings, and the link window
  // the clock. Destruction runs the other way round.
  suite::testing::TempFolder dir{"nc-comm"};
  project::model::SimpleProjectEnvironment env{dir / "Demo._pr", std::string(SUITE_SOURCE_DIR) + "/progdata"};
  project::model::CProjKonfig konfig{env};
  project::model::CArchivEinstellungen archive;
  FakeHost host{konfig, archive};
  RecordingSink sink;
  platform::msg::ManualClock clock{0};
  Recorder linkWindow{&clock};
  std::string archiveOf;  // the archive a fetch brings, none when empty
};

TEST_F(CommWindowTest, TableOfTheControllerAndItsListenerRegistration) {
  auto w = open();
  EXPECT_EQ(host.link.registered, komm::kListenerBase);
  // The general program and two axes make three slots; the inactive axis keeps its slot but has no
  // program.
  ASSERT_EQ(w->SlotCount(), 3);
  EXPECT_EQ(w->GetProgram(0)->title, "Allgemein");
  EXPECT_EQ(w->GetProgram(1)->title, "Achse1");
  EXPECT_FALSE(w->GetProgram(2));
  EXPECT_NE(w->Generator(), nullptr);  // the demo's template reads
  w->Destroy();
  EXPECT_EQ(host.link.registered, 0u);
}

TEST_F(CommWindowTest, AgreeingStampsGoOnlineAtOnce) {
  const std::map<std::string, std::string> cases[] = {
      {{"n0", kCodeStamp}, {"n1", kCodeStamp}},
      {{"n0", "*"}, {"n1", kCodeStamp}},  // nothing to compare for slot 0
  };
  for (const auto& ident : cases) {
    host.ident = ident;
    auto w = open();
    connect(*w);
    EXPECT_TRUE(w->IsOnline());
    // Slot 2 has no program and still counts as synchronized, otherwise an inactive axis would
    // keep the window offline.
    EXPECT_TRUE(w->IsSynchronized(0) && w->IsSynchronized(1) && w->IsSynchronized(2));
    EXPECT_EQ(host.log, "");
    w->OnMessage(komm::kDisconnectMessage, kDisconnectAck, 0);
    EXPECT_FALSE(w->IsOnline());
  }
  // Two windows connected and disconnected in turn, so one answer of each kind per window.
  EXPECT_EQ(acks(), 2);
  EXPECT_EQ(acks(kDisconnectAck), 2);
  EXPECT_TRUE(sink.shown.empty());
}

// A stamp must be present and consist of 14 digits. If one cannot be compared, the window neither
// offers a transfer nor shows a message, yet it still answers the connect, once per round.
TEST_F(CommWindowTest, AnIdentificationThatCannotBeComparedLeavesItOffline) {
  const std::map<std::string, std::string> cases[] = {
      {{"n0", kCodeStamp}},                            // no item for slot 1
      {{"n0", kCodeStamp}, {"n1", "2024010203040"}},   // 13 digits
      {{"n0", kCodeStamp}, {"n1", "2024010203040x"}},  // a letter
      {{"n0", kCodeStamp}, {"n1", ""}},                // empty
  };
  for (const auto& ident : cases) {
    host.ident = ident;
    auto w = open();
    connect(*w);
    EXPECT_FALSE(w->IsOnline());
  }
  EXPECT_EQ(acks(), 4);
  EXPECT_EQ(host.log, "");
  EXPECT_TRUE(host.link.requests.empty());
  EXPECT_TRUE(sink.shown.empty());
}

TEST_F(CommWindowTest, AProgramEditedAfterItsCodeIsListedToCompileFirst) {
  // A year newer than the code's stamp. The stamps on both sides still agree, so it is the
  // source's time alone that stops the connect before any choice is offered.
  setModified(path("1k4.ncp"), "20250101000000");
  auto w = open();
  connect(*w);
  ASSERT_EQ(sink.shownIds, std::vector<int>{komm::kTextCompileFirst});
  EXPECT_EQ(sink.shown[0], "6113");
  EXPECT_FALSE(w->IsOnline());
  EXPECT_EQ(acks(), 1);
  EXPECT_EQ(host.log, "");
}

TEST_F(CommWindowTest, TheWindowNeverCreatedRefusesTheConnect) {
  CNcKommWnd w(host, &clock);
  connect(w);
  EXPECT_EQ(sink.shownIds, std::vector<int>{komm::kTextNotCreated});
  // Without Create the connect gets a message but no answer to the link, unlike the other
  // refusals, which are acknowledged.
  EXPECT_EQ(acks(), 0);
}

// Both slots differ, so the series has two requests and each completion triggers the next step.
// The connect is answered only after the last one, and the progress window opens once and merely
// changes its text between slots.
TEST_F(CommWindowTest, SendingMovesSlotBySlotAndGoesOnlineOnceComplete) {
  host.ident["n0"] = host.ident["n1"] = kOtherStamp;
  host.choices = {komm::Choice::kSend};
  auto w = open();
  connect(*w);
  EXPECT_EQ(host.shownList, "- Allgemein\n- Achse1");
  EXPECT_TRUE(host.shownFetch);
  ASSERT_EQ(host.link.requests.size(), 1u);
  EXPECT_EQ(host.link.requests[0].slot, 0);
  // Counts the transfers still to follow: 1 for the first of two, 0 for the last.
  EXPECT_EQ(host.link.requests[0].more, 1);
  EXPECT_EQ(host.link.requests[0].code, path("xk4.cod"));
  // The code goes by full path, the definitions by bare name in capitals.
  EXPECT_EQ(host.link.requests[0].definitions, "XK4.FHR");
  EXPECT_EQ(w->RunningSeries(), komm::kSendDone);
  EXPECT_EQ(acks(), 0);  // the link waits for the series

  complete(*w);
  ASSERT_EQ(host.link.requests.size(), 2u);
  EXPECT_EQ(host.link.requests[1].slot, 1);
  EXPECT_EQ(host.link.requests[1].more, 0);
  complete(*w);
  EXPECT_EQ(host.log, "choose show[6126] text[6127 Achse1] hide ");
  EXPECT_EQ(w->RunningSeries(), 0u);
  EXPECT_TRUE(w->IsOnline());
  EXPECT_EQ(acks(), 1);
  // No series is running any more, so the late message must neither send a request nor answer the
  // connect again.
  complete(*w);  // a stray completion changes nothing
  EXPECT_EQ(acks(), 1);
}

TEST_F(CommWindowTest, AFailedSendEndsTheSeriesOffline) {
  host.ident["n0"] = host.ident["n1"] = kOtherStamp;
  host.choices = {komm::Choice::kSend};
  auto w = open();
  connect(*w);
  complete(*w, 12);
  // Code 12 and value 9 from the link, followed by the file the request was about.
  EXPECT_EQ(sink.shown, std::vector<std::string>{"link 12/9\n" + path("xk4.cod")});
  EXPECT_EQ(host.link.requests.size(), 1u);  // slot 1 is not sent
  EXPECT_EQ(host.log, "choose show[6126] hide ");
  EXPECT_FALSE(w->IsOnline());
  EXPECT_EQ(acks(), 1);
}

// The definitions are loaded before the progress window opens: the log ends at the choice, with
// neither a show nor a hide, and the connect is still answered.
TEST_F(CommWindowTest, ADefinitionFileThatDoesNotLoadStartsNoSeries) {
  host.ident["n0"] = host.ident["n1"] = kOtherStamp;
  host.choices = {komm::Choice::kSend};
  suite::testing::writeBytes(path("xk4.fhr"), "no definitions");
  auto w = open();
  connect(*w);
  ASSERT_EQ(sink.shownIds, std::vector<int>{komm::kTextDefinitionsNotLoaded});
  EXPECT_NE(sink.shown[0].find(path("xk4.fhr")), std::string::npos);
  EXPECT_EQ(host.log, "choose ");
  EXPECT_FALSE(w->IsOnline());
  EXPECT_EQ(acks(), 1);
}

// Only slot 1 differs, so a single request is open when the disconnect arrives. Its answer is held
// back until that request completes; then both the connect and the disconnect are answered, once
// each.
TEST_F(CommWindowTest, ADisconnectDuringASeriesIsAnsweredWhenItEnds) {
  host.ident["n1"] = kOtherStamp;
  host.choices = {komm::Choice::kSend};
  auto w = open();
  connect(*w);
  w->OnMessage(komm::kDisconnectMessage, kDisconnectAck, 0);
  EXPECT_EQ(acks(kDisconnectAck), 0);
  complete(*w, 3);  // the link fails the request it could not finish
  EXPECT_EQ(acks(), 1);
  EXPECT_EQ(acks(kDisconnectAck), 1);
  EXPECT_FALSE(w->IsOnline());
}

TEST_F(CommWindowTest, CancelOrABadArchiveItemTransfersAndDeletesNothing) {
  const struct {
    std::map<std::string, std::string> archiveItems;
    std::vector<int> choices;
    std::vector<int> messages;
  } cases[] = {
      {{{"z1", "11"}}, {komm::Choice::kCancel}, {}},
      {{}, {komm::Choice::kFetch}, {komm::kTextSyncError}},             // no "z1": code 1
      {{{"z1", "1"}}, {komm::Choice::kFetch}, {komm::kTextSyncError}},  // one character: code 2
  };
  for (const auto& c : cases) {
    sink.shownIds.clear();
    // Rebuilt for each round, so that the archive item of one case does not carry over into the
    // next.
    host.ident = {{"n0", kCodeStamp}, {"n1", kOtherStamp}};
    host.ident.insert(c.archiveItems.begin(), c.archiveItems.end());
    host.choices = c.choices;
    auto w = open();
    connect(*w);
    EXPECT_EQ(sink.shownIds, c.messages);
    EXPECT_FALSE(w->IsOnline());
  }
  EXPECT_EQ(acks(), 3);
  EXPECT_TRUE(host.link.requests.empty());
  EXPECT_TRUE(fs::exists(path("1k4.ncp")));
  EXPECT_FALSE(fs::exists(path("1k4.ncp.bak")));
}

// Return on a fetch question keeps the editor's programs: each defaults to Cancel.
TEST_F(CommWindowTest, TheFetchQuestionsDefaultToCancel) {
  // No answers are queued, so the sink returns each message's own default. The archive item
  // selects the question: "11" asks about a fetch with source, "10" without source and "00" about
  // one without an archive. No request and no backup may result.
  const struct {
    const char* archiveItem;
    int question;
  } cases[] = {{"11", komm::kTextFetchWithSource},
               {"10", komm::kTextFetchWithoutSource},
               {"00", komm::kTextFetchNoArchive}};
  for (const auto& c : cases) {
    sink.shownIds.clear();
    host.ident = {{"n0", kCodeStamp}, {"n1", kOtherStamp}, {"z1", c.archiveItem}};
    host.choices = {komm::Choice::kFetch};
    auto w = open();
    connect(*w);
    EXPECT_EQ(sink.shownIds, std::vector<int>{c.question}) << c.archiveItem;
    EXPECT_FALSE(w->IsOnline()) << c.archiveItem;
  }
  EXPECT_TRUE(host.link.requests.empty());
  EXPECT_TRUE(fs::exists(path("1k4.ncp")));
  EXPECT_FALSE(fs::exists(path("1k4.ncp.bak")));
}

// Follows a fetch in two halves. Before the request goes out, the old files are backed up and the
// source removed; after the completion, the archive is unpacked and the sizes recorded. The source
// can thus have come only from the controller's archive.
TEST_F(CommWindowTest, FetchingBacksUpFetchesUnpacksAndRecordsTheSizes) {
  // The controller's archive of axis 1 holds its source.
  suite::testing::TempFolder packed{"nc-pack"};
  packed.put("1k4.ncp", "FROM THE CONTROLLER\r\n");
  archiveOf = packed / "1k4.zip";
  ASSERT_EQ(CZipArchiv().PackArchive(archiveOf, {"1k4.ncp"}, packed.path()), 0);
  host.ident["n1"] = kOtherStamp;
  host.ident["z1"] = "11";
  host.choices = {komm::Choice::kFetch};
  sink.answers = {project::model::kAnswerOk};  // 6132
  auto w = open();
  connect(*w);
  EXPECT_EQ(sink.shownIds, std::vector<int>{komm::kTextFetchWithSource});
  EXPECT_TRUE(fs::exists(path("1k4.ncp.bak")));
  EXPECT_TRUE(fs::exists(path("1k4.cod.bak")));
  EXPECT_FALSE(fs::exists(path("1k4.ncp")));
  EXPECT_EQ(host.log, "choose close1 close2 show[6129 Achse1] ");
  ASSERT_EQ(host.link.requests.size(), 1u);
  EXPECT_EQ(host.link.requests[0].slot, 1);

  complete(*w);
  EXPECT_EQ(suite::testing::readBytes(path("1k4.ncp")), "FROM THE CONTROLLER\r\n");
  // The 900 is the second value written by fetched(); the 18 below is its 3 definitions times 6.
  EXPECT_EQ(platform::profile::getString(path("pj.ini"), "Archivierung", "1zip", ""), "900");
  EXPECT_EQ(platform::profile::getString(path("pj.ini"), "Archivierung", "1fhr", ""), "18");
  EXPECT_EQ((w->FetchedCounts(1)), (std::array<std::uint32_t, 3>{2048, 900, 3}));
  EXPECT_TRUE(fs::exists(path("1k4_standard.bin")));
  EXPECT_TRUE(w->IsOnline());
  EXPECT_EQ(acks(), 1);
}

// Both rounds must end with the local files as they were, whether the transfer itself fails or
// succeeds and its archive is then refused. The second uses completion code 0, so the files do
// arrive and the code has to be restored over "FETCHED-CODE".
TEST_F(CommWindowTest, AFailedFetchPutsTheBackupsBack) {
  // The fetch fails on the wire; or its archive holds a hostile entry.
  const std::string hostile = suite::testing::dataFile("entry_with_parent_folder.zip");
  const struct {
    std::string archive;
    std::uint32_t code;
    int error;
  } cases[] = {{"", 7, komm::SyncError::kFetchFailed}, {hostile, 0, komm::SyncError::kUnpackFailed}};
  int expectedAcks = 0;
  for (const auto& c : cases) {
    sink.shown.clear();
    archiveOf = c.archive;
    host.ident["n1"] = kOtherStamp;
    host.choices = {komm::Choice::kFetch};
    sink.answers = {project::model::kAnswerOk};  // the fetch question
    const std::string source = suite::testing::readBytes(path("1k4.ncp"));
    auto w = open();
    connect(*w);
    complete(*w, c.code);
    // The fetch question was shown first, so the error is the last message.
    EXPECT_EQ(sink.shown.back(), "6130 " + std::to_string(c.error)) << c.error;
    EXPECT_EQ(suite::testing::readBytes(path("1k4.ncp")), source);
    EXPECT_EQ(suite::testing::readBytes(path("1k4.cod")), std::string(16, 'A'));
    // The parent of the controller folder, where an entry leading one level up would land.
    EXPECT_FALSE(fs::exists(dir / "escaped.ncp"));
    EXPECT_FALSE(w->IsOnline());
    EXPECT_EQ(acks(), ++expectedAcks);
    // Leaves the next round without old backups, so its restore depends on the ones it makes
    // itself.
    for (const char* bak : {"1k4.ncp.bak", "1k4.cod.bak", "1k4.fhr.bak"}) fs::removeFile(path(bak));
  }
}

TEST_F(CommWindowTest, ChangedArchiveSettingsAskForEveryProgramToBeCompiledAgain) {
  auto w = open();
  // Stays set for both calls: the first time it differs from the offered values, the second time
  // it equals what was saved.
  host.answer = {0, 0, true, "", 0, 1};
  w->EditProperties();
  EXPECT_EQ(host.offered.archiveActive, 1);
  EXPECT_FALSE(host.offered.archiveAvailable);  // xk4.ncp is missing
  EXPECT_EQ(sink.shownIds, std::vector<int>{komm::kTextRecompileAll});
  // Deleting the code files is what enforces the new compile; the recorded code size drops to 0
  // with them.
  EXPECT_FALSE(fs::exists(path("1k4.cod")));
  EXPECT_FALSE(fs::exists(path("xk4.cod")));
  EXPECT_EQ(platform::profile::getString(path("pj.ini"), "Archivierung", "Aktiv", ""), "0");
  EXPECT_EQ(platform::profile::getString(path("pj.ini"), "Archivierung", "1cod", ""), "0");
  EXPECT_FALSE(w->Settings().editor().autoParamInfo);

  // The same settings again: nothing deleted.
  dir.put("Presse/1k4.cod", "X");
  sink.shownIds.clear();
  w->EditProperties();
  EXPECT_TRUE(sink.shownIds.empty());
  EXPECT_TRUE(fs::exists(path("1k4.cod")));
}

}  // namespace
}  // namespace nc
