#pragma once
// The settings of "can.ini": the [STATION] keys, the bit-timing word of the
// section named by the CAN setting text, and where the bus is reached (the
// QCanBus plugin and interface).

#include <cstdint>
#include <string>

namespace platform::can {

struct CanSettings {
  std::string plugin = "socketcan";
  std::string interfaceName = "can0";
  std::uint32_t btr0btr1 = 0x0014;
  int hardwareType = 5;
  std::uint32_t port = 0x378;
  int interrupt = 7;
};

// Reads "can.ini" at `path` with the bit-rate section `settingText`.
// 0, or CanResult::kBadIni when the file is missing, a required key is
// absent or HwTyp names no known hardware; `out` is then unchanged.
int ReadCanIni(const std::string& path, const std::string& settingText, CanSettings& out);

}  // namespace platform::can
