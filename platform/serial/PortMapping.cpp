/*
 * Turns a stored port name into a device path: the name is parsed to a number, which gives both
 * the INI key and, when no mapping is found, the default path.
 */
#include "platform/serial/PortMapping.h"

#include "platform/profile/Profile.h"
#include "platform/progdir/UserIni.h"
#include "platform/serial/SerialConstants.h"
#include "platform/text/Text.h"

namespace platform::serial {

unsigned portNumber(std::string_view portName) {
  std::string_view name = portName;
  if (name.substr(0, 4) == "\\\\.\\") name.remove_prefix(4);
  if (name.size() < 4 || !text::equalsNoCase(name.substr(0, 3), "COM")) return 0;
  const std::string_view digits = name.substr(3);
  unsigned long n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + static_cast<unsigned long>(c - '0');
    // Checked after each digit, so a long digit string cannot overflow n and wrap round to a valid
    // port.
    if (n > 65535) return 0;
  }
  return static_cast<unsigned>(n);
}

std::string devicePath(std::string_view portName, std::string_view mainIni) {
  const unsigned n = portNumber(portName);
  if (n == 0) return {};
  // Rebuilt from the number, so "com012" also looks up COM12.
  const std::string key = "COM" + std::to_string(n);
  if (!mainIni.empty()) {
    const std::string mapped = profile::getString(mainIni, kPortsSection, key, "", 1024);
    if (!mapped.empty()) return mapped;
  }
  return kDefaultDevicePrefix + std::to_string(n - 1);
}

std::string defaultMainIni() { return userIniPath(kMainIniName); }

}  // namespace platform::serial
