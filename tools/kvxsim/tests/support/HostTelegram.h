#pragma once
// What the host sends and what the simulator's line answered, for the
// simulator's own tests.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/kvxsim/SimFraming.h"

namespace tools::kvxsim {

// A host telegram framed by hand: STX, text, ETX, check characters.
inline std::string hostTelegram(const std::string& text) {
  const std::uint8_t x = blockCheckOf(text);
  return std::string(1, kStx) + text + kEtx + static_cast<char>('0' + (x >> 4)) +
         static_cast<char>('0' + (x & 0x0F));
}

// The chunks the line answered, as one text.
inline std::string joinedChunks(const std::vector<std::string>& chunks) {
  std::string out;
  for (const std::string& c : chunks) out += c;
  return out;
}

}  // namespace tools::kvxsim
