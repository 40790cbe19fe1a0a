#include <gtest/gtest.h>

#include "tools/kvxsim/SimPayload.h"

namespace tools::kvxsim {
namespace {

TEST(SimPayload, ControllerFloatAndArmourGoldenValues) {
  EXPECT_EQ(toControllerFloat(1.0), 0x80000041u);
  EXPECT_EQ(toControllerFloat(-1.0), 0x800000C1u);
  EXPECT_EQ(toControllerFloat(0.5), 0x80000040u);
  EXPECT_EQ(toControllerFloat(1e20), 0xFFFFFF7Fu);
  EXPECT_EQ(fromControllerFloat(0x800000C1u), -1.0);
  EXPECT_EQ(fromControllerFloat(toControllerFloat(-2.75)), -2.75);
  EXPECT_EQ(armour(std::string(7, '\xFF')), std::string(8, '\xFF'));
  EXPECT_EQ(armour(std::string(7, '\0')), std::string(8, '\x80'));
  EXPECT_EQ(armour("\x81"), std::string("\x81\x80\x80\x80\x80\x80\x80\xC0", 8));
  const std::string bytes("\x01\xFE\x80\x7F\x00\x10\xAA\x55", 8);
  EXPECT_EQ(unarmour(armour(bytes)).substr(0, 8), bytes);
}

}  // namespace
}  // namespace tools::kvxsim
