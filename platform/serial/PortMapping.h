#pragma once
// Port names of stored settings ("COM3", "\\.\COM12") to device paths: the
// main INI's [Ports] section names the device per port (COM1=/dev/ttyUSB0),
// otherwise COM<n> is /dev/ttyS<n-1>. No Qt.

#include <string>
#include <string_view>

namespace platform::serial {

// The port number of "COM<n>" or "\\.\COM<n>" (any letter case); 0 when the
// name is not of that form or n < 1.
unsigned portNumber(std::string_view portName);

// The device path for the port; empty when the name is no COM port name.
// `mainIni` is the main INI file ("" reads no mapping).
std::string devicePath(std::string_view portName, std::string_view mainIni);

// The main INI: the user's copy (platform::userIniPath).
std::string defaultMainIni();

}  // namespace platform::serial
