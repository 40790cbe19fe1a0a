#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/serial/DeviceInfo.h"
#include "platform/testing/TempFolder.h"

namespace {

using platform::serial::presentDevices;

// A port as the kernel shows it: its node, and its class entry with or
// without a device behind it and the chip type the serial core reports.
struct Port {
  const char* name;
  bool device;
  const char* type;  // nullptr: no type file
};

TEST(DeviceInfoTest, OnBoardPortsCountOnlyWithHardwareBehindThem) {
  const suite::testing::TempFolder root{"serial-devices"};
  const Port ports[] = {
      {"ttyS0", true, "4\n"},      // a 16550A on the board
      {"ttyS1", true, "0\n"},      // a node the driver keeps without a chip
      {"ttyS2", false, nullptr},   // no device at all
      {"ttyS3", true, "x"},        // unreadable type
      {"ttyAMA0", true, nullptr},  // a port whose driver tells no type
      {"ttyUSB0", false, nullptr},
  };
  for (const Port& p : ports) {
    root.put(std::string("dev/") + p.name, "");
    if (p.device) root.put(std::string("sys/class/tty/") + p.name + "/device/uevent", "");
    if (p.type) root.put(std::string("sys/class/tty/") + p.name + "/type", p.type);
  }
  root.put("dev/serial/by-id/usb-Adapter-if00-port0", "");
  root.put("dev/ttyprintk", "");

  EXPECT_EQ(presentDevices(root / "dev", root / "sys"),
            (std::vector<std::string>{root / "dev/serial/by-id/usb-Adapter-if00-port0", root / "dev/ttyUSB0",
                                      root / "dev/ttyS0", root / "dev/ttyAMA0"}));
}

}  // namespace
