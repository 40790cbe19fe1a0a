// The words for a serial port that does not open: port, device, cause, and
// what the user can do about it.

#include <gtest/gtest.h>

#include <cerrno>

#include "link/core/CKvxTty.h"
#include "link/core/HeadlessLinkUi.h"
#include "link/core/LinkConstants.h"
#include "link/core/SerialFailureText.h"
#include "platform/serial/DeviceInfo.h"
#include "platform/testing/TempFolder.h"

namespace ctrllink {
namespace {

class SerialFailureText : public ::testing::Test {
 protected:
  void SetUp() override {
    ui_.texts = {{LinkText::kPortOpenFailed, "open %s %s:"},  {LinkText::kPortNoDevice, "missing"},
                 {LinkText::kPortNoPermission, "group %s"},   {LinkText::kPortBusy, "busy"},
                 {LinkText::kPortNotSerial, "not serial"},    {LinkText::kPortSystemError, "system %d"},
                 {LinkText::kPortDevicesPresent, "present:"}, {LinkText::kPortNoDevicesPresent, "none"},
                 {LinkText::kPortMapping, "mapping in %s"}};
  }
  HeadlessLinkUi ui_;
};

TEST_F(SerialFailureText, EachCauseInWords) {
  struct Case {
    const char* name;
    int error;
    std::string cause;
    bool listsDevices;
  };
  // The group differs between systems, so the expected words are built from the one that owns
  // /dev/null here.
  const std::string group = platform::serial::deviceGroup("/dev/null");
  ASSERT_FALSE(group.empty());
  // Only a missing device brings the list of devices and the mapping; EINVAL stands for any cause
  // without words of its own and shows its number.
  const Case cases[] = {
      {"missing device", ENOENT, "missing", true},
      {"no permission", EACCES, "group " + group, false},
      {"busy", EBUSY, "busy", false},
      {"not a terminal", ENOTTY, "not serial", false},
      {"other", EINVAL, "system " + std::to_string(EINVAL), false},
  };
  for (const Case& c : cases) {
    const std::string text = SerialOpenFailureText(ui_, {"COM3", "/dev/null", c.error, "/home/u/TARVOS.ini"});
    // Searching backwards from position 0 tests for a prefix. The rest is left open, since the
    // devices listed depend on the machine.
    EXPECT_EQ(text.rfind("open COM3 /dev/null:\n" + c.cause, 0), 0u) << c.name << ": " << text;
    EXPECT_EQ(text.find("mapping in /home/u/TARVOS.ini") != std::string::npos, c.listsDevices) << c.name;
  }
}

TEST_F(SerialFailureText, TransportReportsAMissingDeviceAndItsMapping) {
  suite::testing::TempFolder dir("serialfail");
  // COM2 is mapped to a path in the temporary folder that is never created, so opening it fails
  // with a missing device.
  const std::string ini = dir.put("TARVOS.ini", "[Ports]\r\nCOM2=" + (dir / "gone") + "\r\n");
  CKvxTty tty;
  tty.SetPortName("COM2");
  tty.SetMainIni(ini);
  EXPECT_EQ(tty.Open(platform::msg::Hwnd::Null, platform::msg::Hwnd::Null), 2);
  const std::string text = tty.OpenFailureText(ui_);
  // The blank line ends the cause; the devices and the mapping follow it.
  EXPECT_EQ(text.rfind("open COM2 " + (dir / "gone") + ":\nmissing\n\n", 0), 0u) << text;
  EXPECT_NE(text.find("mapping in " + ini), std::string::npos) << text;
  // A port that never opened has no line to lose, so this text stays empty.
  EXPECT_TRUE(tty.LineLostText(ui_).empty());
}

}  // namespace
}  // namespace ctrllink
