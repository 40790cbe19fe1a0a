// Sends one packet as another process: send_tool <handle hex> <dwData hex> <text>.
// Exit code 0 delivered, 1 no receiver, 2 failed, 3 bad arguments.

#include <cstdlib>

#include "platform/copydata/CopyData.h"

int main(int argc, char** argv) {
  if (argc != 4) return 3;
  const auto handle = static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 16));
  const auto dwData = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 16));
  using platform::copydata::SendResult;
  switch (platform::copydata::Send(handle, dwData, argv[3], 3000)) {
    case SendResult::Delivered:
      return 0;
    case SendResult::NoReceiver:
      return 1;
    default:
      return 2;
  }
}
