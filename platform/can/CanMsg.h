#pragma once
// One CAN message as the four driver calls pass it: a standard frame
// (type 0), or a status report (type 0x80, status in data bytes 3 and 4).

#include <array>
#include <cstdint>

namespace platform::can {

struct CanMsg {
  std::uint32_t id = 0;
  std::uint8_t type = 0;
  std::uint8_t length = 0;
  std::array<std::uint8_t, 8> data{};
};

}  // namespace platform::can
