// The command line, the version search and the conversion command with its
// result codes, driven through a scripted user interface.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>
#include <cstdlib>
#include <future>

#include "brixel/core/BrixelCommandLine.h"
#include "brixel/core/CConversionCommand.h"
#include "brixel/core/CProjKonfig.h"
#include "brixel/core/VersionSearch.h"
#include "brixel/core/tests/BrixelTestSupport.h"
#include "platform/copydata/CopyDataEndpoint.h"
#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "platform/testing/FileBytes.h"
#include "project/model/ShellUtil.h"

namespace brixel::testing {
namespace {

namespace C = ConversionCode;

// Parses whole argument lists and compares every field of the result, so a switch that wrongly
// affects another field is noticed too.
TEST(CommandLineTest, Arguments) {
  struct Case {
    std::vector<std::string> args;
    bool complete;
    std::string project;
    int controller;
    char language;
    bool automatic, hidden, hasCaller;
    std::uint32_t caller;
  };
  // The first list has all it needs, with quotes removed from the path and the caller read as
  // hexadecimal. In the second the first /n wins, 2 and not 5, and /w:0 hides. The third and
  // fourth lack a value for /n or /p and so are incomplete. The fifth shows that a switch must
  // start the argument and is case-sensitive, and that a missing closing quote is tolerated.
  const Case cases[] = {
      {{"/p:\"/p/Demo._pr\"", "/n:0", "/s:e", "/f:f", "/h:1a2b"},
       true,
       "/p/Demo._pr",
       0,
       'e',
       true,
       false,
       true,
       0x1a2b},
      {{"/n:2", "/p:/p/Demo._pr", "/w:0", "/n:5", "/f:x"},
       true,
       "/p/Demo._pr",
       2,
       '\0',
       false,
       true,
       false,
       0},
      {{"/p:/p/Demo._pr", "/n:", "/w:1"}, false, "/p/Demo._pr", 0, '\0', false, false, false, 0},
      {{"/n:1", "/p:", "/s:"}, false, "", 1, '\0', false, false, false, 0},
      {{"x/p:/a._pr", "/N:1", "/p:\"/a/with blank._pr"},
       false,
       "/a/with blank._pr",
       0,
       '\0',
       false,
       false,
       false,
       0},
  };
  for (const Case& c : cases) {
    const BrixelCommandLine l = ParseBrixelCommandLine(c.args);
    const std::string what = c.args.front();
    EXPECT_EQ(l.Complete(), c.complete) << what;
    EXPECT_EQ(l.projectFile, c.project) << what;
    EXPECT_EQ(l.controller, c.controller) << what;
    EXPECT_EQ(l.language, c.language) << what;
    EXPECT_EQ(l.automatic, c.automatic) << what;
    EXPECT_EQ(l.hidden, c.hidden) << what;
    EXPECT_EQ(l.hasCaller, c.hasCaller) << what;
    EXPECT_EQ(l.callerHandle, c.caller) << what;
  }
  // The extension is compared without regard to case and either kind of slash will do, but a bare
  // file name is not accepted as a path.
  EXPECT_TRUE(IsProjectFilePath("/p/DEMO._PR"));
  EXPECT_TRUE(IsProjectFilePath("C:\\p\\Demo._pr"));
  EXPECT_FALSE(IsProjectFilePath("/p/Demo.pr"));
  EXPECT_FALSE(IsProjectFilePath("Demo._pr"));
}

TEST(CommandLineTest, TheResultPacket) {
  // QCoreApplication keeps references to argc and argv for its whole life, which is longer than
  // this test, so they have to be static.
  static int argc = 1;
  static char name[] = "brixel_core_tests";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  // The runtime folder is redirected before the endpoint opens, which keeps its files away from
  // those of the user's session.
  suite::testing::TempFolder runtime("brixel-copydata");
  ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  std::vector<platform::copydata::Packet> got;
  platform::copydata::CopyDataEndpoint caller([&](const platform::copydata::Packet& p) { got.push_back(p); });
  ASSERT_TRUE(caller.IsOpen());
  for (int code : {0, -6}) {
    // The send runs on a second thread while this one processes Qt events, so that the endpoint
    // living here can take the packet during the call.
    auto sent = std::async(std::launch::async, [&] { return SendConversionResult(caller.Handle(), code); });
    QElapsedTimer t;
    t.start();
    // The five seconds limit only the event processing; get() below still waits for the sender to
    // finish.
    while (sent.wait_for(std::chrono::seconds(0)) != std::future_status::ready && t.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_TRUE(sent.get());
  }
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].dwData, kConversionResultPacket);
  // The code travels as decimal text without a terminating zero: one byte for 0, two for -6.
  EXPECT_EQ(got[0].bytes, std::string("0", 1));
  EXPECT_EQ(got[1].bytes, std::string("-6", 2));
  // A handle that belongs to no endpoint makes the send fail instead of passing unnoticed.
  EXPECT_FALSE(SendConversionResult(caller.Handle() + 1, 0));
}

// A program folder with version folders given as (name, version.txt text).
class VersionSearchTest : public ::testing::Test {
 protected:
  void add(const std::string& name, const std::string& versionTxt) {
    suite::testing::writeBytes(dir / ("T/" + name + "/version.txt"), versionTxt);
  }
  // Text of a version.txt. The defaults give a folder the search accepts; without a firmware
  // argument the key is left out altogether, which is not the same as "0".
  static std::string keys(const std::string& main, const char* pc = "8", const char* firmware = nullptr) {
    std::string t = "[Version]\r\nHauptVers=" + main + "\r\nPC=" + pc + "\r\n";
    if (firmware) t += std::string("Firmware=") + firmware + "\r\n";
    return t;
  }

  ScriptedUi ui;
  suite::testing::TempFolder dir{"brixel-versions"};
  std::vector<std::string> versions;
};

// The search and the filter are checked together: which folders count, in what order they are
// listed, and which remain for a given main version.
TEST_F(VersionSearchTest, NewerVersionsNewestFirst) {
  add("ver5.01", keys("5.01"));
  add("ver5.04", keys("5.04", "9", "1"));
  add("ver5.10", keys("5.10"));
  add("ver5.9", keys("5.9"));
  add("VER5.11", "[Version]\r\nvers=5.11\r\nPC=7\r\n");  // "vers" without "HauptVers"
  // The version folders at 6 and the folder "other" would be the newest of all if they were let
  // in, so a missing exclusion shows at once in the lists below.
  add("ver6.00", keys("6.00", "10"));                    // unknown generation
  add("ver6.01", keys("6.01", "8", "0"));                // not a firmware folder
  add("other", keys("7.00"));
  ASSERT_EQ(BuildVersionList(dir.path(), "T", versions), 0);
  // The list comes oldest first and compares the parts as numbers, so 5.9 stands before 5.10;
  // sorted as text it would be the other way round.
  EXPECT_EQ(versions, (std::vector<std::string>{"5.01", "5.04", "5.9", "5.10", "5.11"}));
  // The filter changes the list it is given, so each check works on a copy.
  std::vector<std::string> newer = versions;
  ASSERT_EQ(FilterNewerVersions("5.01", newer), 0);
  // The filter also turns the order round to newest first and drops the main version itself.
  EXPECT_EQ(newer, (std::vector<std::string>{"5.11", "5.10", "5.9", "5.04"}));
  newer = versions;
  ASSERT_EQ(FilterNewerVersions("5.10", newer), 0);
  EXPECT_EQ(newer, (std::vector<std::string>{"5.11"}));
  newer = {"5_07", "5_22", "5_30"};
  ASSERT_EQ(FilterNewerVersions("5_22", newer), 0);
  EXPECT_EQ(newer, (std::vector<std::string>{"5_30"}));
  newer.clear();
  // An empty input list is an error, not an empty result.
  EXPECT_EQ(FilterNewerVersions("5_22", newer), -1);
}

// The order of tarvos32's catalogue: by number, a version text that is no
// number ("neu") older than every numbered one, so never offered over one.
TEST_F(VersionSearchTest, NumberOrderAsTheCatalogueHasIt) {
  // The folders are added out of order, so the expected order can come only from the comparison.
  for (const std::string v : {"5_9", "5_10", "5_22", "5_07", "neu"}) add("ver" + v, keys(v));
  ASSERT_EQ(BuildVersionList(dir.path(), "T", versions), 0);
  std::vector<std::string> catalogue;
  ASSERT_EQ(project::model::ListFirmwareVersions(dir / "T", catalogue), 0);
  EXPECT_EQ(versions, catalogue);
  // This is the project model's filter, not the one under test. An empty main version lets every
  // entry through, which shows "neu" in its place at the end.
  project::model::FilterNewerVersions("", catalogue);
  EXPECT_EQ(catalogue, (std::vector<std::string>{"5_22", "5_10", "5_9", "5_07", "neu"}));
  ASSERT_EQ(FilterNewerVersions("5_07", versions), 0);
  EXPECT_EQ(versions, (std::vector<std::string>{"5_22", "5_10", "5_9"}));
}

// The folder visited last decides the result: "ver9" without a version key fails the search, but
// not once "verz" follows it.
TEST_F(VersionSearchTest, AKeylessLastEntryFailsTheSearch) {
  add("ver5.01", keys("5.01"));
  add("ver9", "[Version]\r\nPC=8\r\n");
  EXPECT_EQ(BuildVersionList(dir.path(), "T", versions), -1);
  add("verz", keys("5.30"));  // an entry after it decides again
  EXPECT_EQ(BuildVersionList(dir.path(), "T", versions), 0);
  // The versions are 5.01 and 5.30; the keyless folder adds nothing even when the search succeeds.
  EXPECT_EQ(versions.size(), 2u);
  // A controller type that would lead out of the program folder is refused.
  EXPECT_EQ(BuildVersionList(dir.path(), "..", versions), -1);
}

// The conversion command on the fixture project, with a scripted version dialog.

class ScriptedCommandUi : public ConversionCommandUi {
 public:
  // Messages are handed to the inner ScriptedUi, which is also the registered sink, so both routes
  // end in the same list in the order they occurred.
  int show(const project::model::Message& m) override { return script.show(m); }
  std::string text(int id) override { return script.text(id); }
  void SetWaitCursor(bool shown) override { script.SetWaitCursor(shown); }
  bool ShowReport(const std::string&) override { return true; }
  // Records what was offered and returns the scripted choice: an index into the versions, or -1
  // for a cancelled dialog.
  int ChooseVersion(const std::vector<std::string>& versions, const std::string& main) override {
    offered = versions;
    offeredMain = main;
    return choice;
  }

  ScriptedUi script;
  int choice = 0;
  std::vector<std::string> offered;
  std::string offeredMain;
};

class ConversionCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    konfig.SetProjectFile(f.projectFile());
    ASSERT_EQ(konfig.Read(), 0);
    // Controller 1 is "Presse links" at version 5_22; the indexes start at 0, while the sections
    // of the project file start at "Steuerung1".
    ASSERT_TRUE(konfig.SelectController(1));
  }
  // Each run gets a new command but the same konfig, so a version changed by one run is seen by
  // the next.
  int run() { return CConversionCommand(konfig, f.prog(), "e_", ui).Run(); }

  FixtureFolders f;
  CProjKonfig konfig;
  ScriptedCommandUi ui;
};

TEST_F(ConversionCommandTest, ConvertsToTheChosenVersion) {
  // OK confirms the conversion, No declines the offer to show the report.
  ui.script.answers = {project::model::kAnswerOk, project::model::kAnswerNo};
  EXPECT_EQ(run(), C::kConverted);
  // The fixture also has 5_07 and 5_22 installed; neither is newer than 5_22, so neither is
  // offered.
  EXPECT_EQ(ui.offered, (std::vector<std::string>{"5_30"}));
  EXPECT_EQ(ui.offeredMain, "5_22");
  EXPECT_EQ(ui.script.shown.front(), "<16013>Presse links<16014>5_22<16007>");
  EXPECT_EQ(konfig.GetHauptversion(), "5_30");
}

// A controller without a display name is asked about by its folder's name.
TEST_F(ConversionCommandTest, AControllerWithoutANameIsNamedByItsFolder) {
  platform::profile::writeString(f.projectFile(), "Steuerung2", "Name", "");
  // SetUp has already read the project, so the emptied name takes effect only after another Read.
  ASSERT_EQ(konfig.Read(), 0);
  ASSERT_TRUE(konfig.SelectController(1));
  ui.script.answers = {project::model::kAnswerCancel};
  EXPECT_EQ(run(), C::kCancelled);
  EXPECT_EQ(ui.script.shown.front(), "<16013>Presse<16014>5_22<16007>");
}

// One project is taken through the refusals in turn. Each step builds on the folders removed or
// added before it, so the order of the blocks matters.
TEST_F(ConversionCommandTest, RefusalsAndCancels) {
  ui.script.answers = {project::model::kAnswerCancel};
  EXPECT_EQ(run(), C::kCancelled);
  // The scripted answers are used up, so the question gets its default consent and the cancel
  // comes from the version dialog.
  ui.choice = -1;
  EXPECT_EQ(run(), C::kCancelled);
  EXPECT_EQ(konfig.GetHauptversion(), "5_22");
  // The newest installed version: nothing newer (a version that is no number is none).
  platform::fs::removeTree(f.prog() + "KVX40/ver5_30");
  // "neu" is not offered over 5_22, because text that is no number ranks below every numbered
  // version.
  suite::testing::writeBytes(f.prog() + "KVX40/verneu/version.txt", "[Version]\r\nHauptVers=neu\r\nPC=8\r\n");
  ui.script.shown.clear();
  EXPECT_EQ(run(), C::kNoneNewer);
  EXPECT_EQ(ui.script.shown, (std::vector<std::string>{"<16021:5_22>"}));
  // No version folder at all.
  for (const char* v : {"ver5_22", "ver5_07", "verneu"}) platform::fs::removeTree(f.prog() + "KVX40/" + v);
  ui.script.shown.clear();
  EXPECT_EQ(run(), C::kNoneFound);
  // The message is the same as for no newer version; only the result code tells the two apart.
  EXPECT_EQ(ui.script.shown, (std::vector<std::string>{"<16021:5_22>"}));
  // A broken last version folder.
  suite::testing::writeBytes(f.prog() + "KVX40/verx/version.txt", "[Version]\r\nPC=8\r\n");
  ui.script.shown.clear();
  EXPECT_EQ(run(), C::kNoVersionList);
  EXPECT_EQ(ui.script.shown, (std::vector<std::string>{"<16011>-2<16012>"}));
  // A project of main version 4: refused without a word.
  platform::profile::writeString(f.projectFile(), "Projekt", "VersionsNr.COM-SW PC", "4_14m03");
  // The broken folder from the step before is still there, yet the result is kNotVersion5: the
  // main version is checked before the folders are searched.
  ASSERT_EQ(konfig.Read(), 0);
  ui.script.shown.clear();
  EXPECT_EQ(run(), C::kNotVersion5);
  EXPECT_TRUE(ui.script.shown.empty());
}

TEST_F(ConversionCommandTest, AFailedConversion) {
  // "HauptVers" stays, so the version is still found and offered; the failure comes only when the
  // conversion asks for "Vers".
  platform::profile::deleteKey(f.prog() + "KVX40/ver5_30/version.txt", "Version", "Vers");
  ui.script.answers = {project::model::kAnswerOk};
  EXPECT_EQ(run(), C::kConversionFailed);
  // The message carries the code of UpdateFirmware, while the command returns its own general
  // code.
  EXPECT_EQ(ui.script.shown.back(), "<16011>UpdateFirmware() -21<16012>");
}

}  // namespace
}  // namespace brixel::testing
