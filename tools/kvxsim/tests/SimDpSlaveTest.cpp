// The simulated DP slave takes only its own parameters and configuration.

#include <gtest/gtest.h>

#include <vector>

#include "tools/kvxsim/SimDpSlave.h"

namespace tools::kvxsim {
namespace {

TEST(SimDpSlave, ParametersOtherThanItsOwnAreRefusedWithTheirErrorByte) {
  // station status, watchdog factors 1 and 2, minimum station delay, ident, group ident
  const std::vector<std::uint8_t> own = {0x88, 2, 2, 0x0B, 0x4B, 0x32, 0};
  struct Case {
    const char* name;
    std::size_t at;
    std::uint8_t value;
    std::vector<std::uint8_t> configuration;
    std::uint8_t error;
  };
  const Case cases[] = {
      {"its own", 0, 0x88, {0xF1}, 0},
      {"watchdog off needs no factors", 0, 0x80, {0xF1}, 0},
      {"not locked to a master", 0, 0x08, {0xF1}, SimDpError::kStationStatus},
      {"a reserved status bit", 0, 0x89, {0xF1}, SimDpError::kStationStatus},
      {"watchdog on with factor 0", 1, 0, {0xF1}, SimDpError::kWatchdog},
      {"another ident number", 5, 0x33, {0xF1}, SimDpError::kIdentNumber},
      {"other configuration bytes", 0, 0x88, {0xF1, 0xF1}, SimDpError::kConfiguration},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimDpSlave slave = SimDpSlave::Sample();
    std::vector<std::uint8_t> telegram = own;
    telegram[c.at] = c.value;
    EXPECT_EQ(slave.Parametrise(telegram, c.configuration), c.error);
    EXPECT_EQ(slave.Parametrised(), c.error == 0);
  }
}

TEST(SimDpSlave, EchoesUnitsAndTakesItsFaultsOnce) {
  using Kind = platform::profibus::DpAnswer::Kind;
  SimDpSlave slave = SimDpSlave::Sample();
  EXPECT_EQ(slave.Read().kind, Kind::Refused);  // nothing to answer yet
  slave.Data({1, 2, 3});
  EXPECT_EQ(slave.Read().data, (std::vector<std::uint8_t>{1, 2, 3}));
  ASSERT_TRUE(slave.Fault("negative 2A"));
  slave.Data({4});
  const auto refused = slave.Read();
  EXPECT_EQ(refused.kind, Kind::Refused);
  EXPECT_EQ(refused.error, 0x2A);
  ASSERT_TRUE(slave.Fault("silence"));
  EXPECT_EQ(slave.Parameter({1, 2, 3, 4}).kind, Kind::None);
  EXPECT_EQ(slave.Parameter({1, 2, 3, 4}).data, (std::vector<std::uint8_t>{1, 2, 3, 4, 0, 0, 0, 0}));
  EXPECT_FALSE(slave.Fault("negative 0"));
  EXPECT_FALSE(slave.Fault("shout"));
}

}  // namespace
}  // namespace tools::kvxsim
