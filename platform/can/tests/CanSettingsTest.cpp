// "can.ini": the four keys the adapter needs, the hardware type texts and
// where the bus is reached.

#include <gtest/gtest.h>

#include <string>

#include "platform/can/CanConstants.h"
#include "platform/can/CanSettings.h"
#include "platform/profile/Profile.h"
#include "platform/testing/TempFolder.h"

namespace platform::can {
namespace {

// The two sections are kept apart so that a case can leave out or replace one of them.
constexpr const char* kStation = "[STATION]\r\nPortNr=378\r\nInterrupt=7\r\nHwTyp=HW-DONGLE-SJA\r\n";
constexpr const char* kBitRate = "[500 kBit/s]\r\nBtr0Btr1=1C\r\n";

// For a failing case hardwareType is 5, the default of CanSettings, which shows that the settings
// were left as they were.
struct IniCase {
  const char* name;
  std::string text;  // empty: no file
  int result;
  int hardwareType;
};

TEST(CanSettingsTest, TheFourKeysAreRequiredAndHwTypIsOneOfFour) {
  const IniCase cases[] = {
      {"no file", "", CanResult::kBadIni, 5},
      {"complete", std::string(kStation) + kBitRate, CanResult::kOk, kHwDongleSja},
      {"no bit-rate section", kStation, CanResult::kBadIni, 5},
      {"section without Btr0Btr1", std::string(kStation) + "[500 kBit/s]\r\nBtr=1C\r\n", CanResult::kBadIni,
       5},
      {"no PortNr (also for the USB adapter)",
       std::string("[STATION]\r\nInterrupt=7\r\nHwTyp=HW-DONGLE\r\n") + kBitRate, CanResult::kBadIni, 5},
      {"unknown HwTyp", std::string("[STATION]\r\nPortNr=378\r\nInterrupt=7\r\nHwTyp=HW-USB\r\n") + kBitRate,
       CanResult::kBadIni, 5},
      {"HwTyp in lower case",
       std::string("[STATION]\r\nPortNr=378\r\nInterrupt=7\r\nHwTyp=hw-dongle-epp\r\n") + kBitRate,
       CanResult::kOk, kHwDongleEpp},
  };
  for (const IniCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases use the same file name with different text, so cached values must not carry over
    // from one to the next.
    platform::profile::clearCache();
    const suite::testing::TempFolder dir("can_ini");
    // Without text the path is formed but no file is written, which is the missing-file case.
    const std::string path = c.text.empty() ? dir / "can.ini" : dir.put("can.ini", c.text);
    CanSettings settings;
    EXPECT_EQ(ReadCanIni(path, "500 kBit/s", settings), c.result);
    EXPECT_EQ(settings.hardwareType, c.hardwareType);
  }
}

// The second read goes into the same settings, so its plugin and interface must replace the
// defaults that the first read left in place.
TEST(CanSettingsTest, ValuesAreReadAndTheBusDefaultsToTheFirstSocketcanInterface) {
  const suite::testing::TempFolder dir("can_ini");
  CanSettings settings;
  ASSERT_EQ(ReadCanIni(dir.put("can.ini", std::string(kStation) + kBitRate), "500 kBit/s", settings), 0);
  EXPECT_EQ(settings.port, 0x378u);
  EXPECT_EQ(settings.interrupt, 7);
  // The text 1C is read as hexadecimal and replaces the default 0x0014.
  EXPECT_EQ(settings.btr0btr1, 0x1Cu);
  EXPECT_EQ(settings.plugin, "socketcan");
  EXPECT_EQ(settings.interfaceName, "can0");

  // kStation ends inside its section, so the two keys appended here belong to [STATION]; kBitRate
  // then opens the next one.
  const std::string named =
      std::string(kStation) + "Plugin=virtualcan\r\nInterface=tcp://127.0.0.1:35470/can0\r\n" + kBitRate;
  // The file is rewritten under the same path, and a cached copy would still lack the new keys.
  platform::profile::clearCache();
  ASSERT_EQ(ReadCanIni(dir.put("can.ini", named), "500 kBit/s", settings), 0);
  EXPECT_EQ(settings.plugin, "virtualcan");
  EXPECT_EQ(settings.interfaceName, "tcp://127.0.0.1:35470/can0");
}

}  // namespace
}  // namespace platform::can
