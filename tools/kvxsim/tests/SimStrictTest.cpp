// The simulated controller refuses what a controller would refuse, each
// payload kind with the NAK reason 0012, and a lenient one takes it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tools/kvxsim/SimCommands.h"
#include "tools/kvxsim/SimFraming.h"
#include "tools/kvxsim/SimPayload.h"
#include "tools/kvxsim/SimController.h"
#include "tools/kvxsim/SimSampleCurves.h"

namespace tools::kvxsim {
namespace {

std::string be(std::uint32_t v, int bytes) {
  std::string out;
  putBe(out, v, bytes);
  return out;
}

// A parameter list entry: number, type, address.
std::string entry(std::uint16_t number, std::uint32_t address) {
  return be(number, 2) + '\0' + be(address, 4);
}

std::string curve(int number, std::uint8_t xTyp, std::uint8_t yTyp, int points) {
  std::string c(1, static_cast<char>(number));
  c += be(static_cast<std::uint32_t>(points), 2);
  c += static_cast<char>(xTyp);
  c += '\3';
  c += std::string(5, '\0');
  c += static_cast<char>(yTyp);
  c += '\3';
  c += std::string(5, '\0');
  for (int i = 0; i < points; ++i) c += be(static_cast<std::uint32_t>(i * 1000), 4) + be(0, 4);
  return c;
}

std::string recording(int channels) {
  std::string p(1, static_cast<char>(channels));
  for (int i = 0; i < channels; ++i) p += entry(10, static_cast<std::uint32_t>(i));
  return p + be(1, 4) + '\0';
}

// A synchronous-run block of two addresses, master 1, mode 1, 500 kbit/s.
std::string syncRun(std::size_t length, char mode) {
  std::string d(764, '\0');
  const std::string own = be(764, 4);
  d.replace(0, 4, own);
  d[6] = 5;
  d[43] = 2;
  d[44] = mode;
  d[52] = 1;
  d[53] = 2;
  d.resize(length, '\0');
  return std::string(1, '\0') + "GLF_EIN_" + '\0' + be(static_cast<std::uint32_t>(d.size()), 4) + d;
}

// A CANopen bus table with one receive block of two entries (2 and 4
// bytes), changed by `change`, in its named block of `length` bytes.
std::string busTable(const std::function<void(std::string&)>& change = {}, std::size_t length = 2996) {
  std::string d(2996, '\0');
  d.replace(0, 4, be(756, 4));
  d[6] = 1;
  d[8] = 1;
  d[84 + 2] = 6;
  d[84 + 3] = 2;
  d[84 + 12 + 3] = 2;
  d[84 + 30 + 3] = 4;
  d[756] = 'C';
  if (change) change(d);
  d.resize(length, '\0');
  return std::string(1, '\0') + "BUS_TAB_" + '\0' + be(static_cast<std::uint32_t>(d.size()), 4) + d;
}

std::string nibbleText(std::uint32_t v, int bytes) { return nibbles(be(v, bytes)); }

std::string ncHeader(int blocks, std::uint32_t decodedSize = 14) {
  return "n00" + nibbleText(0xFF, 1) + nibbleText(decodedSize, 2) +
         nibbleText(static_cast<std::uint32_t>(blocks), 1) + "20240102030405";
}

// The current header: archive size and the archive and source digits behind the date.
std::string ncHeaderWithArchive(int blocks, std::uint32_t archiveBytes) {
  return ncHeader(blocks) + nibbleText(archiveBytes, 2) + "11";
}

std::string ncBlock(int block, const std::string& payload) {
  return "n03" + nibbleText(static_cast<std::uint32_t>(block), 1) +
         nibbleText(static_cast<std::uint32_t>(payload.size()), 2) +
         nibbleText(static_cast<std::uint32_t>(block), 1) + payload;
}

// Runs one exchange (poll, telegram) and returns what came back.
std::string talk(SimController& sim, const std::string& text) {
  const std::uint8_t x = blockCheckOf(text);
  const std::string frame = std::string(
                                "\x05"
                                "A") +
                            kStx + text + kEtx + static_cast<char>('0' + (x >> 4)) +
                            static_cast<char>('0' + (x & 0x0F));
  std::string out;
  for (const std::string& chunk : sim.receive(frame)) out += chunk;
  return out;
}

const std::string kRefused = std::string("\x06\x15") + "0012";

// The text of the reply frame in what an exchange brought back.
std::string reply(const std::string& answer) {
  const std::size_t from = answer.find('\x02');
  const std::size_t to = answer.find('\x03', from);
  return from == std::string::npos || to == std::string::npos ? std::string()
                                                              : answer.substr(from + 1, to - from - 1);
}

}  // namespace

TEST(SimStrict, RefusesWhatAControllerCannotTake) {
  struct Case {
    const char* name;
    std::function<void(SimState&)> setUp;
    std::vector<std::string> before;  // taken first, each acknowledged
    std::string telegram;
    bool lenientTakes = true;
  };
  const auto known = [](SimState& s) { s.parameters[{10, 0}] = 1.0; };
  const auto none = [](SimState&) {};
  const auto rFile = [](SimState& s) {
    s.values['R'][0][7] = {"1", false};
    s.rFileNames[0] = "1k4.fhr";
  };
  const Case cases[] = {
      {"armour cut short",
       known,
       {},
       "VA3" + armour(std::string("1") + be(1, 2) + entry(10, 0)).substr(0, 7),
       false},
      {"armour without its top bit", known, {}, "VA3" + std::string(8, 'A')},
      {"count beyond the payload", known, {}, "VA3" + armour(std::string("0") + be(5, 2) + entry(10, 0))},
      {"unknown parameter read", known, {}, "VA3" + armour(std::string("0") + be(1, 2) + entry(11, 0))},
      {"unknown parameter write",
       known,
       {},
       "va3" + armour(std::string("S") + be(1, 2) + entry(11, 0) + be(0, 4))},
      {"parameter read with entries behind its count",
       known,
       {},
       "VA3" + armour(std::string("0") + be(1, 2) + entry(10, 0) + entry(10, 0))},
      {"parameter write with values behind its count",
       known,
       {},
       "va3" + armour(std::string("S") + be(1, 2) + entry(10, 0) + be(0, 4) + entry(10, 0) + be(0, 4))},
      {"flag write to a word not held",
       [](SimState& s) {
         s.flagWords[{40, 0}] = 0;
       },
       {},
       "va3" + armour(std::string("S") + be(1, 2) + be(40, 2) + '\0' + be(1, 4) + be(1, 4))},
      {"recording of 0 channels", none, {}, "yv3" + armour(recording(0))},
      {"recording of 5 channels", none, {}, "yv3" + armour(recording(5))},
      {"recording cut short", none, {}, "yv3" + armour(recording(2).substr(0, 9))},
      {"recording longer than its count", none, {}, "yv3" + armour(recording(2) + entry(10, 9))},
      {"recording trigger flag 2", none, {}, "yv3" + armour(recording(1).replace(12, 1, 1, '\2'))},
      {"recording divider 0", none, {}, "yv3" + armour(recording(1).replace(8, 4, be(0, 4)))},
      {"recording read before its end", none, {"yv3" + armour(recording(1))}, "YG0", false},
      {"recording block beyond the last",
       [](SimState& s) { s.recordingValues = 60; },
       {"yv3" + armour(recording(1))},
       "YG3",
       false},
      {"curve x type 5", none, {}, "kd3" + armour('\1' + curve(1, 5, 0, 2))},
      {"curve y type 4", none, {}, "kd3" + armour('\1' + curve(1, 0, 4, 2))},
      {"curve of one point", none, {}, "kd3" + armour('\1' + curve(1, 0, 0, 1))},
      {"curve number 0", none, {}, "kd3" + armour('\1' + curve(0, 0, 0, 2))},
      {"curve number 11", none, {}, "kd3" + armour('\1' + curve(11, 0, 0, 2))},
      {"curve points beyond the payload",
       none,
       {},
       "kd3" + armour('\1' + curve(1, 0, 0, 3).substr(0, 33)),
       false},
      {"curve count beyond the payload", none, {}, "kd3" + armour('\2' + curve(1, 0, 0, 2)), false},
      {"synchronous run mode 3", none, {}, "da3" + armour(syncRun(764, 3))},
      {"synchronous run too short", none, {}, "da3" + armour(syncRun(700, 1))},
      {"block length beyond the payload", none, {}, "da3" + armour(syncRun(764, 1)).substr(0, 800)},
      {"bus table short of a byte", none, {}, "da3" + armour(busTable({}, 2995))},
      {"bus table header length 512", none, {}, "da3" + armour(busTable([](std::string& d) {
                                                  d[2] = 2;
                                                  d[3] = 0;
                                                }))},
      {"bus type 3", none, {}, "da3" + armour(busTable([](std::string& d) { d[6] = 3; }))},
      {"bus block of five entries", none, {}, "da3" + armour(busTable([](std::string& d) {
                                                d[84 + 3] = 5;
                                              }))},
      {"bus block length not the entries' sum", none, {}, "da3" + armour(busTable([](std::string& d) {
                                                            d[420 + 2] = 1;
                                                          }))},
      {"bus name empty", none, {}, "da3" + armour(busTable([](std::string& d) { d[756] = 0; }))},
      {"bus name byte 255", none, {}, "da3" + armour(busTable([](std::string& d) { d[756] = '\xFF'; }))},
      {"bus table frame byte", none, {}, "da3" + armour(busTable().replace(9, 1, 1, 'x'))},
      {"NC block without a header", none, {}, ncBlock(0, armour("1234567"))},
      {"NC blocks out of order", none, {ncHeader(2)}, ncBlock(0, armour("1234567"))},
      {"NC block length field", none, {ncHeader(1)}, ncBlock(0, armour("1234567")).substr(0, 15)},
      {"NC code without bit 7", none, {ncHeader(1)}, ncBlock(0, "12345678")},
      {"NC program under 8 characters", none, {}, ncHeader(1, 0)},
      {"NC archive over 65,534 bytes", none, {}, ncHeaderWithArchive(2, 65535)},
      {"baud digit", none, {}, "sb51"},
      {"baud mode", none, {}, "sb72"},
      {"R-parameter not defined", none, {}, "R" + std::string(14, ' ') + " 007"},
      {"R values of another file than the set's definitions", rFile, {}, "RX    OTHER.FHR 007"},
      {"R values sent for another file", rFile, {}, "rX    OTHER.FHR00 0072.5"},
  };
  for (const Case& c : cases) {
    for (const bool lenient : {false, true}) {
      SimController sim;
      c.setUp(sim.state());
      sim.state().lenient = lenient;
      for (const std::string& t : c.before) ASSERT_EQ(talk(sim, t), "\x06\x06") << c.name;
      // A recording set up beforehand has finished only in the block case.
      if (c.telegram == "YG3") sim.state().recordingStatus = '3';
      const std::string answer = talk(sim, c.telegram);
      if (!lenient) {
        EXPECT_EQ(answer, kRefused) << c.name;
      } else if (c.lenientTakes) {
        EXPECT_NE(answer, kRefused) << c.name << " (lenient)";
      }
    }
  }
}

TEST(SimStrict, RecordingWaitsRunsAndFinishesAsPollsGoBy) {
  SimController sim;
  sim.state().recordingPollsPerStep = 2;
  sim.state().recordingValues = 380;
  ASSERT_EQ(talk(sim, "yv3" + armour(recording(3))), "\x06\x06");
  std::string seen;
  for (int i = 0; i < 6; ++i) seen += reply(talk(sim, "YS")).substr(2, 1);
  EXPECT_EQ(seen, "122333");
  // Block 0 tells the three value kinds, the 0.4 ms time base and 380
  // values in eight blocks, the last a short one.
  const std::string zero = unarmour(reply(talk(sim, "YG0")).substr(3));
  EXPECT_EQ(zero[1], 3);
  EXPECT_EQ(std::string({zero[2 + 7], zero[2 + 17 + 7], zero[2 + 34 + 7]}), "lrm");
  EXPECT_EQ(static_cast<std::int32_t>(getBe(zero, 2 + 51, 4)), -40);
  EXPECT_EQ(getBe(zero, 2 + 51 + 9, 2), 380u);
  EXPECT_EQ(zero[2 + 51 + 11], 8);
  EXPECT_EQ(getBe(unarmour(reply(talk(sim, "YG8")).substr(3)), 3, 2), 30u);
}

TEST(SimStrict, TakesWhatTheInterfaceLibrarySends) {
  SimController sim;
  sim.state().parameters[{10, 0}] = 1.0;
  EXPECT_EQ(talk(sim, "VA3" + armour(std::string("0") + be(1, 2) + entry(10, 0))).substr(0, 2), "\x06\x06");
  EXPECT_EQ(talk(sim, "yv3" + armour(recording(4))), "\x06\x06");
  EXPECT_EQ(talk(sim, "kd3" + armour('\1' + curve(1, 4, 3, 2))), "\x06\x06");
  EXPECT_EQ(talk(sim, "da3" + armour(syncRun(764, 2))), "\x06\x06");
  EXPECT_EQ(talk(sim, "da3" + armour(busTable())), "\x06\x06");
  EXPECT_EQ(sim.state().busTable.size(), 2996u);
  // A table of header length 0 leaves the controller without one.
  EXPECT_EQ(talk(sim, "da3" + armour(busTable([](std::string& d) { d.assign(2996, '\0'); }))), "\x06\x06");
  EXPECT_TRUE(sim.state().busTable.empty());
  EXPECT_EQ(talk(sim, ncHeader(2)), "\x06\x06");
  EXPECT_EQ(talk(sim, ncBlock(1, armour("1234567"))), "\x06\x06");
  EXPECT_EQ(talk(sim, ncBlock(0, armour("abcdefg"))), "\x06\x06");
  EXPECT_EQ(sim.state().ncPrograms['0'].code, armour("1234567") + armour("abcdefg"));
  EXPECT_EQ(talk(sim, "sb01"), "\x06\x06");
  // R values name the file of the set's definitions, in any case.
  sim.state().values['R'][0][7] = {"1", false};
  sim.state().rFileNames[0] = "1k4.fhr";
  EXPECT_EQ(talk(sim, "RX      1K4.FHR 007").substr(0, 2), "\x06\x06");
  EXPECT_EQ(talk(sim, "rX      1K4.FHR00 0072.5"), "\x06\x06");
  EXPECT_EQ(sim.state().values['R'][0][7].text, "2.5");
}

TEST(SimStrict, NcSlotsReportTheirStampsAndAFailedBlockStoresNothing) {
  SimController sim;
  auto& s = sim.state();
  s.identification = "@tKVX40";
  EXPECT_NE(talk(sim, "PK").find("\x02PK@tKVX40\x03"), std::string::npos);  // no program held: no items
  ASSERT_EQ(talk(sim, ncHeaderWithArchive(1, 0)), "\x06\x06");
  ASSERT_EQ(talk(sim, ncBlock(0, armour("1234567"))), "\x06\x06");
  EXPECT_NE(talk(sim, "PK").find("PK@n120240102030405@z111@tKVX40"), std::string::npos);

  // A block refused on request: the transfer is over and the slot keeps its program.
  s.ncFailNextBlock = true;
  ASSERT_EQ(talk(sim, ncHeader(1)), "\x06\x06");
  EXPECT_EQ(talk(sim, ncBlock(0, armour("abcdefg"))), kRefused);
  EXPECT_EQ(s.ncPrograms['0'].code, armour("1234567"));
  EXPECT_EQ(talk(sim, "N00" + nibbleText(0xFF, 1)).substr(0, 2), "\x06\x06");
  EXPECT_EQ(talk(sim, "NX0" + nibbleText(0xFF, 1)), kRefused);  // the general slot is empty
}

TEST(SimStrict, FlagAndParameterWritesGoByTheIdentifier) {
  SimController sim;
  auto& s = sim.state();
  s.parameters[{10, 1}] = 0.0;  // address 1 of parameter 10 ...
  s.flagWords[{40, 1}] = 0;     // ... and word 1 of flag 40
  // Set bit 2 of word 1 of flag 40: mask least significant byte first.
  EXPECT_EQ(talk(sim, "va3" + armour(std::string("S") + be(1, 2) + be(40, 2) + '\0' + be(1, 4) + "\x04" +
                                     std::string(3, '\0'))),
            "\x06\x06");
  EXPECT_EQ((s.flagWords[{40, 1}]), 4u);
  EXPECT_EQ((s.parameters[{10, 1}]), 0.0);
  // A parameter write to address 1 of parameter 10 is one, whatever its bytes.
  const std::string write = "va3" + armour(std::string("S") + be(1, 2) + entry(10, 1) + be(0x80000041, 4));
  EXPECT_EQ(talk(sim, write), "\x06\x06");
  EXPECT_NE((s.parameters[{10, 1}]), 0.0);
  EXPECT_EQ((s.flagWords[{40, 1}]), 4u);
}

TEST(SimStrict, RampMovesValuesOnEachRead) {
  SimController sim;
  sim.state().parameters[{10, 0}] = 1.0;
  sim.state().ramp = true;
  const std::string read = "VA3" + armour(std::string("0") + be(1, 2) + entry(10, 0));
  talk(sim, read);
  const double first = sim.state().parameters[{10, 0}];
  talk(sim, read);
  EXPECT_GT((sim.state().parameters[{10, 0}]), first);
}

// "kp" replaces the points and keeps what the controller holds of the curve.
TEST(SimStrict, PointSendKeepsTheStoredDefinition) {
  SimController sim;
  loadSampleCurves(sim.state());
  sim.state().curves[2].countField |= 0x8000;
  EXPECT_EQ(talk(sim, "kp3" + armour('\1' + curve(2, 3, 1, 3))), "\x06\x06");
  const SimCurve& c = sim.state().curves[2];
  EXPECT_EQ(c.xTyp, 0);
  EXPECT_EQ(c.yTyp, 0);
  EXPECT_EQ(c.countField, 0x8003);
  ASSERT_EQ(c.points.size(), 3u);
  EXPECT_EQ(c.points[2].first, 2000);
  EXPECT_TRUE(setCurvePoint(sim.state(), 2, 3, 2.5, -1));
  EXPECT_EQ(c.points[2], (std::pair<std::int32_t, std::int32_t>{2500, -1000}));
  EXPECT_FALSE(setCurvePoint(sim.state(), 2, 4, 0, 0));
  EXPECT_FALSE(setCurvePoint(sim.state(), 11, 1, 0, 0));
}

// A controller restarting after "!!" leaves its next polls unanswered.
TEST(SimStrict, ResetSilencesTheNextPolls) {
  SimController sim;
  EXPECT_EQ(talk(sim, "!!"), "\x06\x06");
  for (int i = 0; i < kQuietPollsAfterReset; ++i) {
    EXPECT_TRUE(sim.receive("\x05"
                            "A")
                    .empty())
        << i;
  }
  EXPECT_EQ(sim.receive("\x05"
                        "A")
                .size(),
            1u);
}

}  // namespace tools::kvxsim

TEST(SimStrict, TheExecutingLineIsAnsweredForTheSlotOfTheMask) {
  using namespace tools::kvxsim;
  SimState s;
  // One mask byte as two nibble characters, nothing else.
  for (const char* bad : {"BZ", "BZ1", "BZ012", "BZx1"}) {
    const SimAnswer a = answerTelegram(s, bad);
    EXPECT_FALSE(a.ack) << bad;
    EXPECT_EQ(a.nakReason, kMalformedReason) << bad;
  }
  s.ncRuns[1] = {3, 4};  // slot 1 runs from line 3 to 4
  s.ncRuns[3] = {7, 7};
  const struct {
    const char* request;
    const char* reply;
  } cases[] = {{"BZ02", "BZ10003"}, {"BZ02", "BZ10004"}, {"BZ02", "BZ10004"},  // stays at its end
               {"BZ08", "BZ10007"}, {"BZ01", "BZ0"},     {"BZ00", "BZ0"}};
  for (const auto& c : cases) {
    const SimAnswer a = answerTelegram(s, c.request);
    EXPECT_TRUE(a.ack) << c.request;
    EXPECT_EQ(a.reply, c.reply) << c.request;
  }
}
namespace tools::kvxsim {
namespace {

TEST(SimStrict, InitialisationModeChecksItsAxesAndOrder) {
  const std::string ack = "\x06\x06";
  const std::string refused = std::string("\x06\x15") + "0012";
  const struct {
    const char* name;
    std::string identification;
    std::vector<std::string> before;
    std::string telegram;
    bool taken;
  } cases[] = {
      {"start for the axes it has", "@tK@A2", {}, "ia@A2", true},
      {"start for fewer axes", "@tK@A2", {}, "ia@A0", true},
      {"start for more axes", "@tK@A2", {}, "ia@A3", false},
      {"one axis without @A", "@tK", {}, "ia@A2", false},
      {"end after a start", "@tK@A2", {"ia@A2"}, "ie@A2", true},
      {"end without a start", "@tK@A2", {}, "ie@A2", false},
      {"end after an end", "@tK@A2", {"ia@A2", "ie@A2"}, "ie@A2", false},
      {"no @A", "@tK@A2", {}, "ia2", false},
      {"no digit", "@tK@A2", {}, "ia@Ax", false},
      {"too long", "@tK@A2", {}, "ia@A22", false},
  };
  for (const auto& c : cases) {
    SimController sim;
    sim.state().identification = c.identification;
    for (const std::string& t : c.before) ASSERT_EQ(talk(sim, t), ack) << c.name;
    EXPECT_EQ(talk(sim, c.telegram), c.taken ? ack : refused) << c.name;
  }
}

TEST(SimStrict, MonitorAnswersAndTheTelegramLog) {
  SimController sim;
  EXPECT_FALSE(setMonitorAnswer(sim.state(), "=OK"));
  EXPECT_FALSE(setMonitorAnswer(sim.state(), "ver"));
  ASSERT_TRUE(setMonitorAnswer(sim.state(), "ver=5.22a "));
  EXPECT_NE(talk(sim, "MKver").find("MK5.22a \x03"), std::string::npos);
  EXPECT_NE(talk(sim, "MKdt").find("MKdt\x03"), std::string::npos);  // not set: echoed
  ASSERT_EQ(talk(sim, "sb70"), "\x06\x06");
  EXPECT_EQ(telegramLog(sim.state()), "MKver\nMKdt\nsb70\n");
  sim.state().telegrams = {std::string("da3\x01\\", 5)};
  EXPECT_EQ(telegramLog(sim.state()), "da3\\x01\\x5C\n");
}

TEST(SimStrict, ProcessMaskLinesAreKeptInOrderAndOthersRefused) {
  SimController sim;
  const std::string ack = "\x06\x06";
  ASSERT_EQ(talk(sim, "pm00Druck Zyl. 1"), ack);
  ASSERT_EQ(talk(sim, "pm01"), ack);  // an empty line of the mask
  EXPECT_EQ(talk(sim, "pm2Druck"), kRefused);
  EXPECT_EQ(talk(sim, "pm02" + std::string(41, 'x')), kRefused);
  EXPECT_EQ(talk(sim, "pq00Druck"), std::string("\x06\x15") + "0010");  // still unknown
  EXPECT_EQ(sim.state().processMask, (std::vector<std::string>{"00Druck Zyl. 1", "01"}));
}

}  // namespace
}  // namespace tools::kvxsim
