// Several controllers on one line, and the requests they refuse: on
// purpose (failNext) and as a controller would (machine data it lacks).
#include "tools/kvxsim/SimLine.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tools/kvxsim/SimFraming.h"
#include "tools/kvxsim/tests/support/HostTelegram.h"
#include "tools/kvxsim/SimPayload.h"

namespace tools::kvxsim {
namespace {

std::string poll(int station) { return std::string(1, kEnq) + static_cast<char>(0x40 + station); }

// Poll and telegram to a station; everything the line answered.
std::string exchange(SimLine& line, int station, const std::string& text) {
  return joinedChunks(line.receive(poll(station) + hostTelegram(text)));
}

std::string nak(const char* reason) { return std::string("\x06\x15") + reason; }

// The fetch of a named block ("BUS_TAB_", "GLF_EIN_").
std::string blockFetch(const std::string& name) {
  std::string p(1, '\0');
  p += name;
  p += '\0';
  putBe(p, 0, 4);
  return "DA3" + armour(p);
}

SimState controller(int station, const char* identification) {
  SimState s;
  s.station = static_cast<std::uint8_t>(station);
  s.identification = identification;
  s.values['M'][0][11] = {"1.5", false};
  s.values['M'][1][11] = {"2.5", false};
  return s;
}

SimLine lineOf5And7() { return SimLine({controller(5, "@NPresse"), controller(7, "@NStanze")}); }

TEST(SimLine, OnlyThePolledStationAnswersAndStationZeroOnlyOnce) {
  struct Case {
    const char* name;
    int station;
    std::string answer;
  };
  const Case cases[] = {
      {"station 5", 5, std::string(1, kAck)},
      {"station 6, which nobody has", 6, ""},
      {"station 7", 7, std::string(1, kAck)},
      {"station 0", 0, std::string(1, kAck)},
  };
  for (const Case& c : cases) {
    SimLine line = lineOf5And7();
    EXPECT_EQ(joinedChunks(line.receive(poll(c.station))), c.answer) << c.name;
  }
  SimLine line = lineOf5And7();
  EXPECT_EQ(exchange(line, 7, "PK"), "\x06\x06" + frameReply(7, "PK@NStanze"));
  EXPECT_EQ(exchange(line, 5, "PK"), "\x06\x06" + frameReply(5, "PK@NPresse"));
  EXPECT_EQ(line.at(0).state().telegrams.size(), 1u) << "station 5 took only its own telegram";
}

TEST(SimLine, ARequestFailsOnceAtWhicheverStationTakesItFirst) {
  struct Step {
    int station;
    std::string text;
    std::string answer;  // the whole answer, or only its start when `starts`
    bool starts = false;
  };
  struct Case {
    const char* name;
    std::string command;
    unsigned reason;
    std::vector<Step> steps;
  };
  const std::string ok = "\x06\x06";
  const Case cases[] = {
      {"identification with the default reason",
       "PK",
       kRefusedOnPurposeReason,
       {{7, "PK", nak("0012")}, {7, "PK", ok + frameReply(7, "PK@NStanze")}}},
      {"machine data of a set with a reason",
       "MX",
       0x33,
       {{5, "M0MP00 011", ok, true}, {5, "MXMP0X 011", nak("0033")}, {5, "MXMP0X 011", ok, true}}},
      {"the synchronous run, not the bus table",
       "DAGLF_EIN_",
       kRefusedOnPurposeReason,
       {{5, blockFetch("BUS_TAB_"), ok, true}, {5, blockFetch("GLF_EIN_"), nak("0012")}}},
      {"any named block",
       "DA",
       0x12,
       {{5, blockFetch("BUS_TAB_"), nak("0012")}, {5, blockFetch("GLF_EIN_"), ok, true}}},
      {"shared by the stations",
       "PK",
       0x19,
       {{5, "PK", nak("0019")}, {7, "PK", ok, true}, {5, "PK", ok, true}}},
  };
  for (const Case& c : cases) {
    SimLine line = lineOf5And7();
    line.failNext(c.command, c.reason);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      const std::string answer = exchange(line, s.station, s.text);
      if (s.starts)
        EXPECT_EQ(answer.substr(0, s.answer.size()), s.answer) << c.name << ", step " << i;
      else
        EXPECT_EQ(answer, s.answer) << c.name << ", step " << i;
    }
  }
}

// A send refused on purpose, or by the NAK fault of the next exchange,
// leaves the controller's value as it was; the send again takes.
TEST(SimLine, ARefusedSendChangesNothing) {
  const std::function<void(SimLine&)> refusals[] = {
      [](SimLine& line) { line.failNext("mX", 0x12); },
      [](SimLine& line) {
        line.station(5)->injectNext({SimFaultKind::Nak, 0x12, {}, 0});
      },
  };
  const std::string send = "mXMP0X00 0119.5";
  for (std::size_t i = 0; i < std::size(refusals); ++i) {
    SimLine line = lineOf5And7();
    refusals[i](line);
    EXPECT_EQ(exchange(line, 5, send), nak("0012")) << "refusal " << i;
    EXPECT_EQ(exchange(line, 5, "MXMP0X 011"), "\x06\x06" + frameReply(5, "MXMP0X00 0111.5"))
        << "refusal " << i;
    EXPECT_EQ(exchange(line, 5, send), "\x06\x06") << "refusal " << i;
    EXPECT_EQ(exchange(line, 5, "MXMP0X 011"), "\x06\x06" + frameReply(5, "MXMP0X00 0119.5"))
        << "refusal " << i;
  }
}

TEST(SimLine, MachineDataFetchesOfWhatTheControllerLacksAreRefused) {
  struct Case {
    const char* name;
    std::string text;
    std::string answer;
  };
  const Case cases[] = {
      {"held parameter of set 0", "MXMP0X 011", "\x06\x06" + frameReply(5, "MXMP0X00 0111.5")},
      {"held parameter of set 1", "M0MP00 011", "\x06\x06" + frameReply(5, "M0MP0000 0112.5")},
      {"parameter it does not hold", "MXMP0X 011 012", nak("0013")},
      {"set it has no values in", "M1MP01 011", nak("0014")},
      {"empty list of a set it has no values in", "M1MP01", nak("0014")},
      {"set character it does not know", "M7MP07 011", nak("0012")},
  };
  for (const Case& c : cases) {
    SimLine line = lineOf5And7();
    EXPECT_EQ(exchange(line, 5, c.text), c.answer) << c.name;
  }
}

}  // namespace
}  // namespace tools::kvxsim
