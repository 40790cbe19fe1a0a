#pragma once
// Sizes and names of the serial layer.

#include <cstddef>

namespace platform::serial {

// Bytes the receive side holds until the owner takes them; more stay in the
// driver until there is room again.
inline constexpr std::size_t kReceiveBufferBytes = 20480;

// Main INI: [Ports] COM<n>=<device path>.
inline constexpr const char* kPortsSection = "Ports";
inline constexpr const char* kDefaultDevicePrefix = "/dev/ttyS";
inline constexpr const char* kMainIniName = "TARVOS.ini";

// How long a write waits for the previous one before it gives up (ms).
inline constexpr int kPreviousWriteWaitMs = 5000;
// Pause before reading again after the device reported an error (ms), so a
// vanished peer does not make the receive thread spin.
inline constexpr int kErrorBackoffMs = 200;

// XON/XOFF characters and limits as the drivers are given them.
inline constexpr unsigned char kXonChar = 0x11;
inline constexpr unsigned char kXoffChar = 0x13;

}  // namespace platform::serial
