#pragma once
// What the system knows about serial devices, for messages that tell a user
// why a port does not open. No Qt.

#include <string>
#include <vector>

namespace platform::serial {

// The serial devices present: the stable names under /dev/serial/by-id
// first, then USB and ACM adapters (/dev/ttyUSB*, /dev/ttyACM*), then the
// on-board ports (/dev/ttyS*, /dev/ttyAMA*) that have hardware behind them,
// each list sorted. The folders are arguments so that tests can give trees
// of their own.
std::vector<std::string> presentDevices(const std::string& devFolder = "/dev",
                                        const std::string& sysFolder = "/sys");

// The group that owns the device (its folder when the device is missing);
// empty when it cannot be found out.
std::string deviceGroup(const std::string& device);

// The causes a user can act on; errno values map to them.
enum class OpenCause { NoDevice, NoPermission, Busy, NotSerial, Other };
OpenCause openCause(int error);

// True for errors that mean the device itself went away (an adapter pulled,
// the other side of a pseudo-terminal closed), not a silent peer.
bool deviceGone(int error);

}  // namespace platform::serial
