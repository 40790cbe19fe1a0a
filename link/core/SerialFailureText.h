#pragma once
// The words for a serial port that does not open or whose device went away,
// in the texts of the link's language library (platform/serial/PortFailureText).

#include <string>

#include "platform/serial/PortFailureText.h"

namespace ctrllink {

class LinkUi;

using SerialFailure = platform::serial::PortFailure;

// Texts kPortOpenFailed and the cause; for a missing device also the devices
// present and where the mapping is kept.
std::string SerialOpenFailureText(LinkUi& ui, const SerialFailure& failure);
// Text kPortLost.
std::string SerialLineLostText(LinkUi& ui, const SerialFailure& failure);

}  // namespace ctrllink
