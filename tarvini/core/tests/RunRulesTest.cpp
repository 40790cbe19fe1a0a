// What a run reads from the identification text and from the terminal
// program's answer, and the script it hands over.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tarvini/core/FirmwareCheck.h"
#include "tarvini/core/Identification.h"

namespace tarvini {
namespace {

// A field runs from its mark to the next "@" or the end, and "@a" differs from "@A". An "@i" with
// nothing behind it gives an empty text, a missing one gives no value; an axis count that is not a
// number falls back to 1.
TEST(RunRulesTest, IdentificationFields) {
  const struct {
    std::string text;
    int address;
    std::optional<std::string> firmware;
    int axes;
  } cases[] = {
      {"K4@a5@i5.22a@A2@dX", 5, "5.22a", 2},
      {"K4@a7@i5.22a", 7, "5.22a", 1},  // no "@A": one axis
      {"K4@i5.22a@A", -1, "5.22a", 1},  // no "@a"; "@A" at the end
      {"K4@a40@Ax@i", 40, "", 1},
      {"K4", -1, std::nullopt, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReportedAddress(c.text), c.address) << c.text;
    EXPECT_EQ(ReportedFirmware(c.text), c.firmware) << c.text;
    EXPECT_EQ(ReportedAxisCount(c.text), c.axes) << c.text;
  }
}

// "5.1" against "5.12" would pass a comparison of beginnings. An empty project version matches
// nothing, not even an empty report.
TEST(RunRulesTest, FirmwareMustMatchAsAWhole) {
  const struct {
    std::string project, reported;
    bool match;
  } cases[] = {
      {"5.22a", "5.22a", true}, {"5.1", "5.12", false}, {"5.22a", "5.22", false},
      {"", "5.22a", false},     {"", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(FirmwareMatches(c.project, c.reported), c.match) << c.project;
}

// Ten digits are refused although 1234567890 would fit an int, so the length counts as well as the
// characters.
TEST(RunRulesTest, AnswerCountsOnlyAsADecimalNumberAlone) {
  const struct {
    std::string answer;
    std::optional<int> code;
  } cases[] = {
      {"0", 0},
      {"258", 258},
      {"-3", -3},
      {"0 KVXTTY", std::nullopt},  // a request packet, not a result
      {"S00600004844521B", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"1234567890", std::nullopt},
      {" 0", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(AnswerCode(c.answer), c.code) << c.answer;
}

TEST(RunRulesTest, VersionScriptNameStaysInTheControllerFolder) {
  EXPECT_EQ(VersionScriptName("5.10"), "k4_v5.10.script");
  EXPECT_EQ(VersionScriptName("5_22a"), "k4_v5_22a.script");
  // Besides the empty text, a slash, a backslash or a colon is enough to refuse the name.
  for (const std::string bad : {"", "../x", "5/1", "a\\b", "5:1"})
    EXPECT_EQ(VersionScriptName(bad), std::nullopt) << bad;
}

TEST(RunRulesTest, TerminalArgumentsInOrder) {
  const std::vector<std::string> expected = {
      "/COM3",        "/language:d_", "/file:/pj/Presse/k4_v5.10.script", "/script", "/window:hide",
      "/handle:1a2b", "/kvxadresse:0"};
  // The window handle is passed as lower-case hex without a prefix, 0x1A2B as "1a2b". The order of
  // the list is part of the check.
  EXPECT_EQ(TerminalArguments("3", "d_", "/pj/Presse/k4_v5.10.script", 0x1A2B, "0"), expected);
}

}  // namespace
}  // namespace tarvini
