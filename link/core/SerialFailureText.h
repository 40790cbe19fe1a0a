#pragma once
// The words for a serial port that does not open or whose device went away:
// the COM name, the device it maps to, the cause, and what the user can do
// (join the device's group; map the port to one of the devices present).

#include <string>

namespace ctrllink {

class LinkUi;

struct SerialFailure {
  std::string portName;  // "COM1"
  std::string device;    // "/dev/ttyUSB0"
  int error = 0;         // errno
  std::string mainIni;   // where the [Ports] mapping is kept
};

// Texts kPortOpenFailed and the cause; for a missing device also the devices
// present and where the mapping is kept.
std::string SerialOpenFailureText(LinkUi& ui, const SerialFailure& failure);
// Text kPortLost.
std::string SerialLineLostText(LinkUi& ui, const SerialFailure& failure);

}  // namespace ctrllink
