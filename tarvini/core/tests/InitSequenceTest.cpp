// The initialisation run against a scripted link: the order of its
// requests, its texts and the end path on every kind of failure.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "tarvini/core/CInitSequence.h"
#include "tarvini/core/tests/FakeRunPorts.h"
#include "tarvini/core/TarviniConstants.h"

namespace tarvini {
namespace {

using testing::FakeHost;
using testing::FakeLink;
using testing::Posted;

// A controller folder with the files a run reads, the controller record
// of the sample "Presse" (two axes, axis 2 not sent) and a group it is in.
struct RunFixture {
  // Sets up a run that succeeds, so that a test or a table case changes just the thing it is about
  // and whatever differs afterwards comes from that change.
  RunFixture() {
    const std::string source = SUITE_SOURCE_DIR;
    folder_ = t_.path() + "/Presse/";
    // The request line "ver" comes back as "MKver" in the expected calls. The reply line "5_22a"
    // has to equal monitorReplies["ver"] set below; one trailing blank in the reply already ends
    // the run, as the failure table shows.
    t_.put("Presse/Pruefen.script", "// firmware\r\nver\r\n5_22a   // reply\r\n1A3\r\n");
    suite::testing::writeBytes(
        folder_ + kBusTableFile,
        suite::testing::readBytes(source + "/progdata/KVX40-2/ver5_22/bustabelle.abs"));
    suite::testing::writeBytes(
        folder_ + kCurveFile,
        suite::testing::readBytes(source + "/progdata/Beispiele/Demo/Presse/kurven.kuv"));
    // The source is written before the code file so that the code is not the older of the two. A
    // code file older than its source ends the run with <16022>.
    t_.put("Presse/k4x.nc", "N1\r\n");
    t_.put("Presse/k4x.cod", "code");
    link_.monitorReplies["ver"] = "5_22a";
    c_.adresse = "1";
    c_.swVersion = "5_22a";
    c_.hauptvers = "5";
    c_.achsanzahl = "2";
    c_.ordnername = "Presse";
    c_.steuerungstyp = "KVX40-2";
    // The two rates differ on purpose: that makes the run switch to 38400 for the transfer and
    // back to 9600 at the end. With equal rates there is no switch.
    c_.verbindung.baud = "9600";
    c_.verbindung.transferBaud = "38400";
    // Three entries for an axis count of 2, because axis 0 is counted extra. The number is the
    // send flag: axis 2 has 0, so its definitions k4a2.md are still loaded but no "nc2" request
    // follows.
    c_.achsen = {{"k4x.nc", 1, "k4x.md"}, {"prog1.nc", 1, "k4a1.md"}, {"prog2.nc", 0, "k4a2.md"}};
    ClearGleichlauf(group_);
    // The group's one participant carries the controller's own folder name. It shows up as "pk
    // Presse" after "sync" in the full run.
    group_.anzahlTeilnehmer = 1;
    std::strcpy(group_.teilnehmer[0], "Presse");
  }

  // Starts a run and hands every posted message back until none is left.
  bool RunAll() {
    CInitSequence run(host_, link_, c_, folder_, "d_", group_);
    const bool started = run.Start(false);
    // The guard stops a run that keeps posting. After 200 messages the loop ends and the check on
    // Running() below fails, where the test would otherwise hang.
    for (int guard = 0; guard < 200 && !host_.posts.empty(); ++guard) {
      // Copied and removed before the call, because OnMessage may post again and so change the
      // queue while it works.
      const Posted p = host_.posts.front();
      host_.posts.pop_front();
      run.OnMessage(p.message, p.code, p.value);
    }
    // Holds for a refused start as well, so each test that uses RunAll also checks that the run
    // came to its end.
    EXPECT_FALSE(run.Running());
    return started;
  }

  suite::testing::TempFolder t_{"tarvini-run"};
  std::string folder_;
  FakeHost host_;
  // Built from host_, so it has to stay declared after it: members are constructed in the order of
  // their declaration.
  FakeLink link_{host_};
  InitSteuerungsDaten c_;
  GleichlaufDaten group_{};
};

// RunFixture is a base class of its own, not part of the test class, so that the failure table can
// build a fresh one for each of its cases.
class InitSequenceTest : public ::testing::Test, public RunFixture {};

TEST_F(InitSequenceTest, FullRunInOrder) {
  EXPECT_TRUE(RunAll());
  // The rate request goes out before and after the port changes, in both directions. Definitions
  // are loaded for axes 1 and 2 first and for axis 0 last, while the programs start with axis 0.
  // On the way out the old rate is restored before "ie2" ends the mode, and the disconnect comes
  // last.
  const std::vector<std::string> expected = {"connect",
                                             "PK@1",
                                             "MKver",
                                             "ia2",
                                             "PK@0",
                                             "sb38400 0",
                                             "port38400",
                                             "sb38400 0",
                                             "bus",
                                             "load k4a1.md",
                                             "def1",
                                             "load k4a2.md",
                                             "def2",
                                             "load k4x.md",
                                             "def0",
                                             "nc0 k4x.cod K4X.FHR",
                                             "nc1 prog1.cod PROG1.FHR",
                                             "t0 d_qp7.dlg",
                                             "t0 d_qp7.stx",
                                             "mask d_k4qp7.prm",
                                             "curves10",
                                             "sync",
                                             "pk Presse",
                                             "sb9600 1",
                                             "port9600",
                                             "sb9600 1",
                                             "ie2",
                                             "disconnect"};
  EXPECT_EQ(link_.calls, expected);
  // The confirmation question is the single box; an error text would add a second entry.
  EXPECT_EQ(host_.boxes, std::vector<std::string>{"?<16069>"});
  EXPECT_EQ(host_.closed, 1);
  // The run starts with "PK@1" and goes on with "PK@0", yet the controller record has to hold its
  // own address again at the end.
  EXPECT_EQ(c_.adresse, "1");
}

TEST_F(InitSequenceTest, StationAbove32RunsAtStation0AndGetsItsAddressBack) {
  c_.adresse = "40";
  // Reports the same station 40 as the project, so that no question about a different station
  // comes up.
  link_.identification = "@tKVX40@a40@i5_22a@A2";
  c_.verbindung.transferBaud = "9600";  // no switch
  EXPECT_TRUE(RunAll());
  EXPECT_EQ(host_.boxes.front(), "?<16079 40  >");
  EXPECT_EQ(link_.calls[1], "PK@0");
  // In the full run "bus" stands at index 8. Here the three calls of the rate switch and the
  // second "PK@0" fall away, as the run already began at station 0: 8 - 3 - 1 = 4.
  EXPECT_EQ(link_.calls[4], "bus");
  EXPECT_EQ(c_.adresse, "40");
}

TEST_F(InitSequenceTest, OlderLibrarySendsTheBusTableThroughTheTerminalWithoutCheckOrSwitch) {
  // With no exports at all the bus table goes out as "bus-tty", "MKver" and the rate calls are
  // missing, and "ia2" is sent a second time after the table.
  link_.exports.clear();
  EXPECT_TRUE(RunAll());
  const std::vector<std::string> head = {"connect", "PK@0", "ia2", "bus-tty", "ia2", "load k4a1.md"};
  EXPECT_EQ(std::vector<std::string>(link_.calls.begin(), link_.calls.begin() + 6), head);
  EXPECT_EQ(host_.boxes, std::vector<std::string>{"?<16078 5  >"});
  EXPECT_EQ(c_.adresse, "1");
}

TEST_F(InitSequenceTest, AxisCountZeroStillSendsAxis0) {
  // The axis entries 1 and 2 stay in the record, and axis 1 even has its send flag set. The count
  // alone decides that neither their definitions nor their programs are sent.
  c_.achsanzahl = "0";
  // Takes away a single export, so the table still goes out as "bus" and not as "bus-tty", which
  // the empty set gives.
  link_.exports.erase(kBaudExport);
  EXPECT_TRUE(RunAll());
  const std::vector<std::string> middle = {"bus", "load k4x.md", "def0", "nc0 k4x.cod K4X.FHR",
                                           "t0 d_qp7.dlg"};
  const auto at = std::find(link_.calls.begin(), link_.calls.end(), "bus");
  ASSERT_NE(at, link_.calls.end());
  EXPECT_EQ(std::vector<std::string>(at, at + 5), middle);
}

// Files compiled or copied on another system may be spelt in upper case.
TEST_F(InitSequenceTest, AProgramsFilesAreSentWhateverTheCaseOfTheirNames) {
  // The request has to name the file as it is spelt on disk, while the target name K4X.FHR stays
  // the same.
  std::filesystem::rename(folder_ + "k4x.cod", folder_ + "K4X.COD");
  EXPECT_TRUE(RunAll());
  EXPECT_EQ(host_.boxes, std::vector<std::string>{"?<16069>"});
  EXPECT_NE(std::find(link_.calls.begin(), link_.calls.end(), "nc0 K4X.COD K4X.FHR"), link_.calls.end());
  EXPECT_EQ(link_.calls.back(), "disconnect");
}

TEST_F(InitSequenceTest, FailuresEndTheRunWithTheirTexts) {
  struct Case {
    const char* name;
    std::function<void(RunFixture&)> setUp;
    std::vector<std::string> boxes;  // after the confirmation question
    // True when "sb9600 1" is the last call before the disconnect. It is false for a refused "ie2"
    // too, because there "ie2" itself stands in that place, after the rate was restored.
    bool switchedBack;
  };
  // A result code scripted into the link appears in the box as "E<code>/0": 7 for "PK@1" gives
  // "E7/0". The closing text depends on how far the run came: <16046> up to the check script,
  // <16047> after it. For a program's code 158 the box names k4x.zip, for 109 k4x.cod.
  const Case cases[] = {
      {"no answer to the identification",
       [](auto& f) { f.link_.results["PK@1"] = 7; },
       {"<16048>\n\nE7/0", "<16046>"},
       false},
      {"another station, Cancel",
       [](auto& f) {
         // Firmware and axis count fit the project, so station 7 in place of 1 is the one
         // difference, and the question shows both numbers.
         f.link_.identification = "@a7@i5_22a@A2";
         f.host_.answerOk = false;
       },
       {"?<16001><16002><16004>1<16005>7<16003>", "<16046>"},
       false},
      {"shorter firmware",
       [](auto& f) { f.link_.identification = "@a1@i5_22@A2"; },
       {"<16015><16016><16011>", "<16046>"},
       false},
      {"no @A with two axes",
       [](auto& f) { f.link_.identification = "@a1@i5_22a"; },
       {"<16015><16012 2 1 1>", "<16046>"},
       false},
      {"check reply with a trailing blank",
       [](auto& f) { f.link_.monitorReplies["ver"] = "5_22a "; },
       {"<16083>\n\nE419/0", "<16046>"},
       false},
      {"no check script",
       [](auto& f) { std::filesystem::remove(f.folder_ + "Pruefen.script"); },
       {"<16085>", "<16046>"},
       false},
      {"unreadable curve file",
       [](auto& f) { std::filesystem::remove(f.folder_ + kCurveFile); },
       {"<16033>", "<16047>"},
       true},
      {"code older than its source by a second",
       [](auto& f) {
         // The source's time is derived from the code file's, so the gap is one second however
         // fast the fixture wrote the two files.
         const auto code = std::filesystem::last_write_time(f.folder_ + "k4x.cod");
         std::filesystem::last_write_time(f.folder_ + "k4x.nc", code + std::chrono::seconds(1));
       },
       {"<16022 <16045>  >\n%Fk4x.cod", "<16047>"},
       true},
      // Each message about a program's file names it.
      {"no code file",
       [](auto& f) { std::filesystem::remove(f.folder_ + "k4x.cod"); },
       {"<16022 <16045>  >\n%Fk4x.cod", "<16047>"},
       true},
      {"unreadable code file",
       [](auto& f) { f.link_.results["nc0 k4x.cod K4X.FHR"] = 109; },
       {"<16051>\n\nE109/0\n%Fk4x.cod", "<16047>"},
       true},
      {"unreadable archive",
       [](auto& f) { f.link_.results["nc0 k4x.cod K4X.FHR"] = 158; },
       {"<16051>\n\nE158/0\n%Fk4x.zip", "<16047>"},
       true},
      {"definitions unreadable",
       [](auto& f) { f.link_.definitionsLoad = DefinitionsLoad::kNoTable; },
       {"<16018 <16019>  >", "<16047>"},
       true},
      {"end of the mode refused",
       [](auto& f) { f.link_.results["ie2"] = 3; },
       {"<16058>\n\nE3/0", "<16047>"},
       false},
  };
  for (const Case& c : cases) {
    // A new folder, link and record for each case; a removed file or a scripted result must not
    // reach the next one.
    RunFixture f;
    c.setUp(f);
    f.RunAll();
    // Leaves out the first box, the confirmation question that comes before each of these
    // failures.
    const std::vector<std::string> boxes(f.host_.boxes.begin() + 1, f.host_.boxes.end());
    std::vector<std::string> expected = c.boxes;
    // The folder is a temporary one whose path the table cannot know, so "%F" stands for it and is
    // filled in here.
    for (std::string& box : expected)
      if (const auto at = box.find("%F"); at != std::string::npos) box.replace(at, 2, f.folder_);
    EXPECT_EQ(boxes, expected) << c.name;
    EXPECT_EQ(f.link_.calls.back(), "disconnect") << c.name;
    EXPECT_EQ(f.host_.closed, 1) << c.name;
    EXPECT_EQ(f.c_.adresse, "1") << c.name;
    // The call before the last one. The size is tested first because the subtraction is unsigned
    // and would wrap around on a list that is too short.
    const bool backAtEnd = f.link_.calls.size() > 2 && f.link_.calls[f.link_.calls.size() - 2] == "sb9600 1";
    EXPECT_EQ(backAtEnd, c.switchedBack) << c.name;
    if (c.switchedBack) {
      // On this failure path the rate is put back and the line closed without ending the mode
      // first.
      EXPECT_EQ(std::count(f.link_.calls.begin(), f.link_.calls.end(), "ie2"), 0) << c.name;
    }
  }
}

TEST_F(InitSequenceTest, DeclinedQuestionOrFailedConnectSendsNothing) {
  host_.answerYes = false;
  // The connection is made before the question is asked, so even a "no" leaves a connect and its
  // disconnect in the list.
  EXPECT_FALSE(RunAll());
  EXPECT_EQ(link_.calls, (std::vector<std::string>{"connect", "disconnect"}));
  // A host and a link of their own, because host_ already holds the box of the declined question
  // and the list below must be exact.
  FakeHost host;
  FakeLink link(host);
  link.connectCode = 4;
  CInitSequence run(host, link, c_, folder_, "d_", group_);
  EXPECT_FALSE(run.Start(false));
  // The connect code 4 is shown as "E4/0", and no question comes before it.
  EXPECT_EQ(host.boxes, std::vector<std::string>{"<10004>\n\nE4/0"});
  // Nothing is left to hand back, so a failed start needs no message loop to finish.
  EXPECT_TRUE(host.posts.empty());
}

}  // namespace
}  // namespace tarvini
