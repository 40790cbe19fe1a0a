/*
 * Checks how port names become device paths, with and without an INI mapping, and how serial
 * settings become termios flags. The tables pair each input with its expected result, and refused
 * settings have a test of their own.
 */
#include <gtest/gtest.h>

#include <termios.h>

#include <string>

#include "platform/serial/LineSettings.h"
#include "platform/serial/PortMapping.h"

using namespace platform::serial;

namespace {

const std::string kMapped = std::string(SUITE_TEST_DATA_DIR) + "/ports_mapped.ini";

TEST(PortMappingTest, ComNamesMapThroughThePortsSectionOrToTtyS) {
  struct Case {
    const char* name;
    const char* ini;
    const char* device;
  } const cases[] = {
      {"COM1", "", "/dev/ttyS0"},
      {"\\\\.\\COM12", "", "/dev/ttyS11"},
      {"com2", kMapped.c_str(), "/dev/ttyUSB0"},
      {"\\\\.\\COM7", kMapped.c_str(), "/dev/pts/9"},  // key matched without regard to case
      {"COM3", kMapped.c_str(), "/dev/ttyS2"},         // not mapped: default
      {"COM0", "", ""},
      {"COM", "", ""},
      {"COM1x", "", ""},
      {"LPT1", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(devicePath(c.name, c.ini), c.device) << c.name;
}

TEST(LineSettingsTest, SettingsBecomeTheTermiosFlags) {
  struct Case {
    SerialSettings s;
    tcflag_t set;
    tcflag_t clear;
  };
  // Parity stays at its default, Even, hence PARENB without PARODD in the table.
  SerialSettings sevenEven;
  sevenEven.dataBits = 7;
  SerialSettings eightOddTwo;
  eightOddTwo.parity = Parity::Odd;
  eightOddTwo.stopBits = StopBits::Two;
  SerialSettings noneHandshake;
  noneHandshake.parity = Parity::None;
  noneHandshake.hardwareHandshake = true;
  // termios has no one-and-a-half setting, so CSTOPB is expected as for two stop bits.
  noneHandshake.stopBits = StopBits::OneAndHalf;
  const Case cases[] = {
      {sevenEven, CS7 | PARENB, PARODD | CSTOPB | CRTSCTS},
      {eightOddTwo, CS8 | PARENB | PARODD | CSTOPB, CRTSCTS},
      {noneHandshake, CS8 | CRTSCTS | CSTOPB, PARENB},
  };
  for (const Case& c : cases) {
    termios t{};
    t.c_cflag = CS5 | PARODD | CRTSCTS;  // leftovers of a previous user
    ASSERT_TRUE(applyLineSettings(t, c.s));
    // The character size is a field of several bits: without CSIZE in the mask, a CS8 result would
    // pass where CS7 is expected.
    EXPECT_EQ(t.c_cflag & (c.set | CSIZE), c.set);
    EXPECT_EQ(t.c_cflag & c.clear, 0u);
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B9600));
  }
}

TEST(LineSettingsTest, UnknownRatesAndSizesAreRefused) {
  SerialSettings s;
  s.baudRate = 12345;
  termios t{};
  EXPECT_FALSE(applyLineSettings(t, s));
  // A known rate first, so that the second refusal can only come from the 9 data bits.
  s.baudRate = 19200;
  s.dataBits = 9;
  EXPECT_FALSE(applyLineSettings(t, s));
}

}  // namespace
