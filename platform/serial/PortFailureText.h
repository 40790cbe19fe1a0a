#pragma once
// The words for a serial port that does not open or whose device went away:
// the COM name, the device it maps to, the cause, and what the user can do
// (join the device's group; map the port to one of the devices present).
// The texts come from the program's language texts by the ids below, which
// every program that shows them keeps under these numbers. No Qt.

#include <functional>
#include <string>

namespace platform::serial {

namespace PortText {
inline constexpr int kOpenFailed = 10070;  // the COM name and the device path
inline constexpr int kNoDevice = 10071;
inline constexpr int kNoPermission = 10072;  // the group that owns the device
inline constexpr int kBusy = 10073;
inline constexpr int kNotSerial = 10074;
inline constexpr int kSystemError = 10075;  // the system error number
inline constexpr int kDevicesPresent = 10076;
inline constexpr int kNoDevicesPresent = 10077;
inline constexpr int kMapping = 10078;  // the main INI's path
inline constexpr int kLost = 10079;     // COM name, device path, system error number
}  // namespace PortText

struct PortFailure {
  std::string portName;  // "COM1"
  std::string device;    // "/dev/ttyUSB0"
  int error = 0;         // errno
  std::string mainIni;   // where the [Ports] mapping is kept
};

// A language text by its id.
using TextById = std::function<std::string(int id)>;

// Texts kOpenFailed and the cause; for a missing device also the devices
// present and where the mapping is kept.
std::string OpenFailureText(const TextById& text, const PortFailure& failure);
// Text kLost.
std::string LineLostText(const TextById& text, const PortFailure& failure);

}  // namespace platform::serial
