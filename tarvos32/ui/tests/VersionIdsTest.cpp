/*
 * Checks version ids as plain strings: how a program's id compares with a project's, and which
 * upgrade steps lead from an older project to the current one.
 */
#include <gtest/gtest.h>

#include "tarvos32/ui/VersionIds.h"

namespace tarvos32::ui {
namespace {

TEST(VersionIds, CompareCases) {
  // After the first four characters come letter groups with two digits each, which are compared
  // group by group; the v group going from 05 to 04 alone gives 0.
  const std::string p = "5_22m03n03d01x01k01v05";
  struct Case {
    std::string program, project;
    int expected;
  } cases[] = {
      {p, p, 1},
      {p, "5_07m03n03d01x01k01v05", 1},   // characters 2 to 4 play no part
      {p, "5_22m03n03d01x01k01v04", 0},   // older in one group
      {p, "5_22m03n03d01x01k02v04", -1},  // newer in one group, older in another
      {p, "5_22m03n03d01x01k01v0", -1},   // other length
      {p, "4_04m03n03d01x01k01v05", -2},
      {"6_22m03n03d01x01k01v05", "4_04m03n03d01x01k01v05", -1},
      {"6_22m03n03d01x01k01v05", "4_02m03n03d01x01k01v05", -2},
      {p, "4_00m03n03d01x01k01v05", -3},
      {p, "", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(CompareVersionIds(c.program, c.project), c.expected) << c.project;
}

TEST(VersionIds, OnlyKnownBodiesUpgradeAndOnlyToTheCurrentBody) {
  const std::string p = "5_22m03n03d01x01k01v05";
  // Five steps for the oldest body, matching the five-entry chain in the next test. An unlisted
  // mix such as m02n03 gives 0, and so does a program at v06, since the known steps end at v05.
  EXPECT_EQ(UpgradeStepCount(p, "5_22m01n01d01x01k01v01"), 5);
  EXPECT_EQ(UpgradeStepCount(p, "5_22m03n03d01x01k01v04"), 1);
  EXPECT_EQ(UpgradeStepCount(p, "5_22m02n03d01x01k01v04"), 0);
  EXPECT_EQ(UpgradeStepCount("5_22m03n03d01x01k01v06", "5_22m03n03d01x01k01v04"), 0);
}

TEST(VersionIds, EachOlderBodyHasItsChainOfSteps) {
  using S = UpgradeStep;
  constexpr S T = S::TemplatesAndVersion, V = S::VersionOnly, F = S::Folder;
  const std::string p = "5_22m03n03d01x01k01v05";
  // Each known body joins the same chain at a later point: v01 takes all five steps, v02 with n01
  // skips the first T, and v04 is left with the last T. An unknown body gets an empty chain.
  const std::pair<const char*, std::vector<UpgradeStep>> cases[] = {
      {"5_07m01n01d01x01k01v01", {T, V, T, F, T}},
      {"5_07m01n01d01x01k01v02", {V, T, F, T}},
      {"5_07m01n02d01x01k01v02", {T, F, T}},
      {"5_07m02n02d01x01k01v03", {F, T}},
      {"5_07m03n03d01x01k01v04", {T}},
      {"5_07m02n03d01x01k01v04", {}},
  };
  for (const auto& [project, chain] : cases) EXPECT_EQ(UpgradeChain(p, project), chain) << project;
}

}  // namespace
}  // namespace tarvos32::ui
