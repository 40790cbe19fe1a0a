// Whole runs of the sample controller against the simulator on a
// pseudo-terminal, through the real link, interface library and terminal
// program.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/fs/tests/KilledSet.h"
#include "platform/testing/FileBytes.h"
#include "tarvini/core/tests/support/InitRunRig.h"

namespace tarvini {
namespace {

// The telegrams that do not begin as expected, with their positions; a
// telegram missing or left over shows as such.
std::vector<std::string> Mismatches(const std::vector<std::string>& telegrams,
                                    const std::vector<std::string>& expected) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < std::max(telegrams.size(), expected.size()); ++i) {
    const std::string got = i < telegrams.size() ? telegrams[i].substr(0, 8) : "(none)";
    const std::string want = i < expected.size() ? expected[i] : "(none)";
    if (i >= telegrams.size() || i >= expected.size() || telegrams[i].rfind(want, 0) != 0)
      out.push_back(std::to_string(i) + ": " + got + " for " + want);
  }
  return out;
}

// Identification, check script, initialisation mode, station 0 before the
// switch, the switch, the bus table, the definitions of axes 1, 2 and x, the
// NC programs of x and 1 (axis 2 sends none) each with its R-parameter
// definitions, the fault dialog and its texts, the mask, the curves, the
// synchronous run, the project identification, back to 9600, the end.
const std::vector<std::string> kSampleRun = {
    "PK",   "MKvk", "MKar", "ia@A2", "PK",  "sb90", "sb90", "da3",  "d0MP0", "d1MP0", "dXMP0",
    "nX",   "nX",   "nX",   "fX",    "n0",  "n0",   "n0",   "f0",   "t0 0",  "t0 0",  "pm00",
    "pm01", "pm02", "pm03", "kd3",   "da3", "pk@p", "sb71", "sb71", "ie@A2"};

TEST(InitRunEndToEnd, SampleControllerInOrder) {
  testing::InitRunRig rig;
  ASSERT_TRUE(rig.RunInitialisation());
  EXPECT_EQ(rig.Host().boxes, std::vector<std::string>{});
  EXPECT_EQ(Mismatches(rig.Telegrams(), kSampleRun), std::vector<std::string>{});
  rig.Sim().with([](tools::kvxsim::SimController& sim) {
    const tools::kvxsim::SimState& s = sim.state();
    EXPECT_FALSE(s.initActive);
    EXPECT_EQ(s.processMask.size(), 4u);
    EXPECT_EQ(s.syncRun.size(), 764u);
    EXPECT_NE(s.identificationSent.find("@tKVX40@NPresse"), std::string::npos) << s.identificationSent;
    EXPECT_EQ(s.baudDigit, '7');
    return 0;
  });
  EXPECT_EQ(rig.Controller().adresse, "1");
}

TEST(InitRunEndToEnd, RunsThatTakeAnotherPath) {
  struct Case {
    const char* name;
    std::function<void(std::string&)> project;
    std::function<void(testing::InitRunRig&)> setUp;
    std::vector<std::string> telegrams;
    std::vector<std::string> boxes;
    const char* addressAfter = "1";
  };
  // Takes the last of each.
  const auto without = [](std::vector<std::string> v, const std::vector<std::string>& gone) {
    for (const std::string& g : gone) v.erase(std::find(v.rbegin(), v.rend(), g).base() - 1);
    return v;
  };
  const std::vector<std::string> noSwitch = without(kSampleRun, {"PK", "sb90", "sb90", "sb71", "sb71"});
  const Case cases[] = {
      // Above 32 the controller is asked for at station 0, which it is at
      // already: no second identification before the switch. (Outside the
      // synchronous run, whose stations end at 32.)
      {"address 40",
       [](std::string& p) { p.replace(p.find("AnzahlTeilnehmer=2"), 18, "AnzahlTeilnehmer=0"); },
       [](auto& rig) {
         rig.Controller().adresse = "40";
         rig.Sim().with([](auto& sim) { return sim.state().station = 40; });
       },
       without(kSampleRun, {"PK", "da3"}),
       {"?<16079 40  >"},
       "40"},
      {"equal baud rates",
       {},
       [](auto& rig) { rig.Controller().verbindung.transferBaud = "9600"; },
       noSwitch,
       {}},
      {"axis count 0: axis x alone",
       {},
       [](auto& rig) { rig.Controller().achsanzahl = "0"; },
       {"PK",   "MKvk", "MKar", "ia@A0", "PK",   "sb90", "sb90", "da3", "dXMP0", "nX",   "nX",   "nX",   "fX",
        "t0 0", "t0 0", "pm00", "pm01",  "pm02", "pm03", "kd3",  "da3", "pk@p",  "sb71", "sb71", "ie@A0"},
       {}},
  };
  for (const Case& c : cases) {
    testing::InitRunRig rig(c.project);
    c.setUp(rig);
    ASSERT_TRUE(rig.RunInitialisation(c.boxes.empty())) << c.name;
    EXPECT_EQ(rig.Host().boxes, c.boxes) << c.name;
    EXPECT_EQ(rig.Controller().adresse, c.addressAfter) << c.name;
    EXPECT_EQ(Mismatches(rig.Telegrams(), c.telegrams), std::vector<std::string>{}) << c.name;
  }
}

// A compile's code and definitions, written as one set, that a crash cut
// short once its journal was whole: the run sends the new code.
TEST(InitRunEndToEnd, ASetCutShortIsCompletedBeforeItsFilesAreSent) {
  testing::InitRunRig rig;
  const std::string otherCode = suite::testing::readBytes(rig.Folder() + "xk4.cod");
  ASSERT_TRUE(suite::testing::killSetAt(
      "rename 1k4.cod", {{rig.Folder() + "1k4.cod", otherCode},
                         {rig.Folder() + "1k4.fhr", suite::testing::readBytes(rig.Folder() + "1k4.fhr")}}));
  ASSERT_TRUE(rig.RunInitialisation());
  EXPECT_EQ(rig.Host().boxes, std::vector<std::string>{});
  rig.Sim().with([](tools::kvxsim::SimController& sim) {
    EXPECT_EQ(sim.state().ncPrograms['0'].code, sim.state().ncPrograms['X'].code);
    return 0;
  });
  EXPECT_EQ(suite::testing::readBytes(rig.Folder() + "1k4.cod"), otherCode);
}

// The older library has no bus-table send: no check script, the terminal
// program sends the table through the monitor, the mode is started again
// after it, and no baud switch happens. (It cannot send a synchronous run,
// so the controller is none of its participants here; the project
// identification goes with the date alone.)
TEST(InitRunEndToEnd, OlderLibrarySendsTheBusTableThroughTheTerminal) {
  testing::InitRunRig rig(
      [](std::string& p) { p.replace(p.find("AnzahlTeilnehmer=2"), 18, "AnzahlTeilnehmer=0"); });
  rig.Controller().verbindung.serialStem = "selvar_alt";
  // The library's texts, whose warnings count as success during a run.
  std::filesystem::copy_file(rig.Folder() + "d_selvar.txt", rig.Folder() + "d_selvar_alt.txt");
  rig.Sim().with([](tools::kvxsim::SimController& sim) { return sim.state().olderFirmware = true; });
  ASSERT_TRUE(rig.RunInitialisation());
  EXPECT_EQ(rig.Host().boxes, std::vector<std::string>{});
  const std::vector<std::string> expected = {
      "PK",   "ia@A2", "ia@A2", "d0MP0", "d1MP0", "dXMP0", "nX",   "nX",   "fX",  "n0",
      "n0",   "f0",    "t0 0",  "t0 0",  "pm00",  "pm01",  "pm02", "pm03", "kd3", "pk2006030290507",
      "ie@A2"};
  EXPECT_EQ(Mismatches(rig.Telegrams(), expected), std::vector<std::string>{});
  EXPECT_EQ(rig.Telegrams()[rig.Telegrams().size() - 2], "pk2006030290507");
}

// The adapter is pulled while the controller is checked: the request that
// waits for the device ends with the transport error at once, the run says
// so and ends, and nothing more is sent.
TEST(InitRunEndToEnd, ADeviceThatGoesAwayEndsTheRun) {
  testing::InitRunRig rig;
  rig.Sim().unplugOn("MKar");
  ASSERT_TRUE(rig.RunInitialisation());
  EXPECT_TRUE(rig.Sim().unplugged());
  ASSERT_EQ(rig.Host().boxes.size(), 2u);
  EXPECT_EQ(rig.Host().boxes[0].rfind("<16083>\n\n", 0), 0u) << rig.Host().boxes[0];
  EXPECT_EQ(rig.Host().boxes[1], "<16046>");
  EXPECT_EQ(Mismatches(rig.Telegrams(), {"PK", "MKvk", "MKar"}), std::vector<std::string>{});
}

TEST(InitRunEndToEnd, FirmwareCheckAnswers) {
  struct Case {
    const char* name;
    const char* script;  // nullptr: none in the folder
    std::vector<std::string> boxes;
  };
  const Case cases[] = {
      {"the sample's script against the monitor: 0", "", {}},
      {"258",
       "9 \"@@\" \"258\"\r\n99\r\n",
       {"<16059>\n\nDie Steuerung meldet eine andere Firmware.", "<16068>"}},
      {"a request, no number alone", "9 \"@@\" \"0 KVXTTY\"\r\n99\r\n", {"<16059>", "<16068>"}},
      {"the program ends without an answer", "99\r\n", {"<16059>", "<16068>"}},
      {"no script", nullptr, {}},
  };
  for (const Case& c : cases) {
    testing::InitRunRig rig;
    const std::string script = rig.Folder() + "k4_v5_22a.script";
    if (c.script == nullptr)
      std::filesystem::remove(script);
    else if (*c.script != '\0')
      suite::testing::writeBytes(script, c.script);
    ASSERT_TRUE(rig.RunFirmwareCheck()) << c.name;
    std::vector<std::string> boxes = c.boxes;
    if (c.script == nullptr) boxes = {"<16059>\n\n<16060 " + script + "  >", "<16067>"};
    EXPECT_EQ(rig.Host().boxes, boxes) << c.name;
    EXPECT_EQ(rig.Controller().adresse, "1") << c.name;
  }
}

}  // namespace
}  // namespace tarvini
