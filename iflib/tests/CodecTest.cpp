/*
 * Pins the codec's wire formats with worked values, and adds round trips over random data for the
 * armour and the controller floats. Framing, nibble characters, armour, float conversion and
 * rounding are tested independently of each other. The random tests use fixed seeds, so a failure
 * can be repeated.
 */
#include "iflib/codec/Codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace iflib::codec {
namespace {

std::span<const std::uint8_t> bytesOf(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The expected check agrees with the XOR of all four bytes from STX to ETX: 02, 53, 58 and 03 give
// 0A, written as '0' and ':'.
TEST(TelegramFrame, SxFramesWithCheckCharactersZeroAndColon) {
  std::uint8_t frame[6] = {};
  ASSERT_EQ(buildTelegram("SX", frame), 6u);
  const std::uint8_t expected[6] = {0x02, 'S', 'X', 0x03, '0', ':'};
  EXPECT_EQ(0, std::memcmp(frame, expected, sizeof frame));
  // The literal is split after \x03 because a hex escape takes in every hex digit that follows, so
  // the '0' would become part of it. The length is given explicitly.
  EXPECT_EQ(frameTelegram("SX"), std::string("\x02SX\x03"
                                             "0:",
                                             6));
}

// The same telegram passes with and without ACK, ENQ and station in front, so those bytes do not
// enter the check. In the high-bits case 0xF0 shifted left by four leaves 0x00 in a byte and 0x7A
// contributes 0x0A, the same value as "0:".
TEST(TelegramFrame, BlockCheckOfReceivedReplies) {
  struct Case {
    const char* name;
    std::string received;
    int expected;
  };
  const Case cases[] = {
      {"reply with ack and station",
       std::string("\x06\x05\x41\x02SX\x03"
                   "0:",
                   9),
       0},
      // Only the low nibble of the second character counts, and the high
      // nibble of the first is shifted out.
      {"high bits ignored",
       std::string("\x05\x41\x02SX\x03"
                   "\xF0\x7A",
                   8),
       0},
      {"wrong check",
       std::string("\x05\x41\x02SX\x03"
                   "0;",
                   8),
       kBlockCheckFailed},
      {"only one check character",
       std::string("\x05\x41\x02SX\x03"
                   "0",
                   7),
       kBlockCheckFailed},
      {"no etx", std::string("\x05\x41\x02SX", 5), kBlockCheckFailed},
      {"empty", std::string(), kBlockCheckFailed},
      // Bytes behind the first ETX's check characters do not matter.
      {"trailing bytes",
       std::string("\x02SX\x03"
                   "0:\x03zz",
                   9),
       0},
  };
  for (const Case& c : cases) EXPECT_EQ(checkBlockCheck(bytesOf(c.received)), c.expected) << c.name;
}

// Nibbles above 9 carry on in ASCII after '9': 0xA is ':', 0xC is '<' and 0xF is '?'. So 0x9A is
// written "9:" and 0x3C is "3<".
TEST(NibbleCharacters, EncodeUsesColonToQuestionMarkAndDecodesBack) {
  const std::uint8_t bytes[] = {0x00, 0x9A, 0xFF, 0x3C};
  // Eight characters and the terminating NUL that the string comparison relies on.
  char text[9];
  nibbleHexEncode(bytes, 4, text);
  EXPECT_STREQ(text, "009:??3<");

  std::uint8_t back[4] = {};
  // Start index 2 skips the "xx"; the return value counts bytes, not characters.
  EXPECT_EQ(nibbleHexDecode("xx009:??3<", 2, back, 4), 4u);
  EXPECT_EQ(0, std::memcmp(back, bytes, 4));

  std::uint8_t reversed[4] = {};
  // The last pair of characters becomes the first byte.
  EXPECT_EQ(nibbleHexDecodeReversed("12345678", 0, reversed, 4), 4u);
  EXPECT_EQ(reversed[0], 0x78);
  EXPECT_EQ(reversed[3], 0x12);

  std::string number;
  // The width is in bytes, so 2 yields four characters, leading zero included.
  appendNibbleNumber(0x01F4, 2, number);
  EXPECT_EQ(number, "01?4");
  EXPECT_EQ(nibbleNumber(number, 0, 2), 0x01F4u);
}

TEST(NibbleCharacters, DecodeStopsAtTheEndOfTheText) {
  std::uint8_t out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  EXPECT_EQ(nibbleHexDecode("123", 0, out, 4), 1u);  // one whole pair only
  EXPECT_EQ(out[0], 0x12);
  // The fill value 0xEE shows that the half pair '3' wrote nothing.
  EXPECT_EQ(out[1], 0xEE);
  // The byte that is present keeps its high place and the absent one reads as zero.
  EXPECT_EQ(nibbleNumber("12", 0, 2), 0x1200u);
}

TEST(Armour, WorkedGroups) {
  std::string ones;
  armourEncode(std::vector<std::uint8_t>(7, 0xFF), ones);
  EXPECT_EQ(ones, std::string(8, '\xFF'));

  std::string zeros;
  armourEncode(std::vector<std::uint8_t>(7, 0x00), zeros);
  EXPECT_EQ(zeros, std::string(8, '\x80'));

  // Top bit of byte 1 lands in bit 6 of the eighth character.
  std::string first;
  // Each byte keeps its low seven bits and gets bit 7 set, so 0x81 stays 0x81 and 0x01 becomes
  // 0x81. The top bit of the first byte moves to the eighth character: 0x80 + 0x40 = 0xC0.
  armourEncode(std::vector<std::uint8_t>{0x81, 0, 0, 0, 0, 0, 0x01}, first);
  EXPECT_EQ(first, std::string("\x81\x80\x80\x80\x80\x80\x81\xC0", 8));

  std::string none;
  armourEncode({}, none);
  EXPECT_TRUE(none.empty());
}

TEST(Armour, RoundTripOfRandomBytesAndPartialGroupIgnored) {
  std::mt19937 rng(7);
  std::vector<std::uint8_t> bytes(7 * 50);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
  std::string text;
  armourEncode(bytes, text);
  ASSERT_EQ(text.size(), armouredSize(bytes.size()));
  for (char c : text) ASSERT_TRUE(static_cast<std::uint8_t>(c) & 0x80);

  text += "\x81\x82\x83";  // an incomplete group is not decoded
  // The 350 bytes came from 400 characters. The seven extra bytes, filled with 0xAA, would reveal
  // a write for the incomplete group.
  std::vector<std::uint8_t> back(bytes.size() + 7, 0xAA);
  EXPECT_EQ(armourDecode(text, back.data()), bytes.size());
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), back.begin()));
  EXPECT_EQ(back[bytes.size()], 0xAA);
}

// The values fit a low byte of sign and exponent plus 64, below a 24-bit mantissa with its leading
// one kept. 1.0 is 0.5 times 2 to the power 1, hence 0x41 under 0x800000; -1.0 adds 0x80 to give
// 0xC1. Values too small become 0, while those too large, infinite or NaN share one pattern
// whatever their sign.
TEST(ControllerFloat, WorkedValues) {
  struct Case {
    float value;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {1.0f, 0x80000041u},  {-1.0f, 0x800000C1u},  {0.5f, 0x80000040u},     {1e-20f, 0u},       {0.0f, 0u},
      {1e20f, 0xFFFFFF7Fu}, {-1e20f, 0xFFFFFF7Fu}, {INFINITY, 0xFFFFFF7Fu}, {NAN, 0xFFFFFF7Fu},
  };
  for (const Case& c : cases) EXPECT_EQ(floatToController(c.value), c.expected) << c.value;
  EXPECT_EQ(controllerToFloat(0x80000041u), 1.0f);
  EXPECT_EQ(controllerToFloat(0x800000C1u), -1.0f);
  EXPECT_EQ(controllerToFloat(0u), 0.0f);
}

TEST(ControllerFloat, RoundTripOfRandomValuesInRange) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> mantissa(0.5, 1.0);
  // These exponents stay inside the format's range, so no value is flushed to zero or saturated
  // and the comparison can demand exact equality.
  std::uniform_int_distribution<int> exponent(-60, 60);
  std::vector<float> values(1000);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double sign = i % 2 ? -1.0 : 1.0;
    values[i] = static_cast<float>(sign * std::ldexp(mantissa(rng), exponent(rng)));
  }
  std::vector<std::uint32_t> wire(values.size());
  std::vector<float> back(values.size());
  floatToController(values.data(), wire.data(), values.size());
  controllerToFloat(wire.data(), back.data(), values.size());
  for (std::size_t i = 0; i < values.size(); ++i) ASSERT_EQ(back[i], values[i]) << values[i];
}

// 2.5 and 62.5 tell this rule from rounding to even, which would give 2 and 62. NaN yields 0, and
// a value beyond the integer range is clamped.
TEST(RoundHalfAway, HalvesGoAwayFromZero) {
  EXPECT_EQ(roundHalfAway(2.5), 3);
  EXPECT_EQ(roundHalfAway(-2.5), -3);
  EXPECT_EQ(roundHalfAway(1.9), 2);
  EXPECT_EQ(roundHalfAway(-0.4), 0);
  EXPECT_EQ(roundHalfAway(62.5), 63);
  EXPECT_EQ(roundHalfAway(NAN), 0);
  EXPECT_EQ(roundHalfAway(1e300), INT64_MAX);
}

}  // namespace
}  // namespace iflib::codec
