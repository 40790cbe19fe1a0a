/*
 * Feeds raw serial input to a simulated controller and compares its whole output byte for byte. A
 * poll, 0x05 and '@' plus the station number, has to come before a telegram; each of the two is
 * acknowledged separately, and a reply frame follows in the same output. The controllers here keep
 * their default station 1, hence the letter A.
 */
#include "tools/kvxsim/SimController.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/kvxsim/SimFraming.h"
#include "tools/kvxsim/tests/support/HostTelegram.h"

namespace tools::kvxsim {
namespace {

TEST(SimController, FramesRepliesWithTheWorkedCheckCharacters) {
  // The bytes 02 53 58 03 XOR to 0x0A, written as '0' plus each nibble: "0:". The literals are
  // split because a hex escape would swallow a following A or 0 as another digit.
  EXPECT_EQ(frameReply(1, "SX"), std::string("\x05"
                                             "A\x02SX\x03"
                                             "0:",
                                             8));
  EXPECT_TRUE(
      frameCheckMatches(std::string("\x02SX\x03"
                                    "0:",
                                    6)));
  EXPECT_FALSE(
      frameCheckMatches(std::string("\x02SX\x03"
                                    "0;",
                                    6)));
}

TEST(SimController, AnswersOnlyItsOwnPollsAndRefusesBadTelegrams) {
  struct Case {
    const char* name;
    std::string input;
    std::string output;
  };
  const Case cases[] = {
      {"poll for another station",
       "\x05"
       "B",
       ""},
      {"poll for station 0", "\x05@", "\x06"},
      {"reset",
       "\x05"
       "A" +
           hostTelegram("!!"),
       "\x06\x06"},
      {"bad check",
       "\x05"
       "A\x02!!\x03"
       "00",
       "\x06\x15"
       "0011"},
      {"unknown command",
       "\x05"
       "A" +
           hostTelegram("qq"),
       "\x06\x15"
       "0010"},
      {"telegram without a poll", hostTelegram("!!"), ""},
  };
  for (const Case& c : cases) {
    // A new controller per case, so no earlier poll can admit the telegram sent without one.
    SimController sim;
    EXPECT_EQ(joinedChunks(sim.receive(c.input)), c.output) << c.name;
  }
}

TEST(SimController, StatusReplyCarriesTheStatusAsNibblePairs) {
  SimController sim;
  sim.state().statusBytes = {0x00, 0xAB};
  const std::string out =
      joinedChunks(sim.receive("\x05"
                               "A" +
                               hostTelegram("SX")));
  // 0xAB becomes ':' and ';', that is '0' + 10 and '0' + 11, so the digits above 9 are not
  // letters.
  const std::string expected = std::string("\x06\x06") + frameReply(1,
                                                                    "SX0"
                                                                    "00:;");  // poll ACK, telegram ACK, reply
  EXPECT_EQ(out, expected);
  EXPECT_EQ(nibbleValue("00:;", 0, 2), 0x00ABu);
}

}  // namespace
}  // namespace tools::kvxsim
