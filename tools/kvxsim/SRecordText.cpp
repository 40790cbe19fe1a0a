/*
 * Turns binary data into text records, one per piece, each with its own address and checksum.
 */
#include "tools/kvxsim/SRecordText.h"

#include <cstdio>

namespace tools::kvxsim {

std::string s2Record(std::uint32_t address, std::string_view data) {
  // Counts the three address bytes and the checksum too: 16 data bytes give 0x14.
  const auto count = static_cast<unsigned>(data.size() + 4);
  unsigned sum = count + ((address >> 16) & 0xFF) + ((address >> 8) & 0xFF) + (address & 0xFF);
  char hex[16];
  std::snprintf(hex, sizeof hex, "S2%02X%06X", count, static_cast<unsigned>(address));
  std::string text = hex;
  for (const char b : data) {
    std::snprintf(hex, sizeof hex, "%02X", static_cast<std::uint8_t>(b));
    text += hex;
    sum += static_cast<std::uint8_t>(b);
  }
  // Complement of the sum's low byte: no data at address 0 sums to 4 and gives FB.
  std::snprintf(hex, sizeof hex, "%02X\r\n", ~sum & 0xFF);
  return text + hex;
}

std::string s2Records(std::uint32_t address, std::string_view data, std::size_t perRecord) {
  std::string text;
  text.reserve(data.size() * 2 + data.size() / 2);
  // `perRecord` must not be zero; the last record may be shorter.
  for (std::size_t at = 0; at < data.size(); at += perRecord)
    text += s2Record(address + static_cast<std::uint32_t>(at), data.substr(at, perRecord));
  return text;
}

}  // namespace tools::kvxsim
