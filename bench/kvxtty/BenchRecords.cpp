#include "bench/kvxtty/BenchRecords.h"

#include <random>

#include "platform/text/Text.h"

namespace kvxtty::bench {

std::string firmwareBytes(std::size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(size, '\0');
  for (char& c : s) c = static_cast<char>(rng() & 0xFF);
  return s;
}

std::string s2Records(std::uint32_t address, const std::string& data) {
  std::string text;
  text.reserve(data.size() * 2 + data.size() / 2);
  for (std::size_t at = 0; at < data.size(); at += 32) {
    const std::string piece = data.substr(at, 32);
    const auto a = address + static_cast<std::uint32_t>(at);
    unsigned sum = static_cast<unsigned>(piece.size() + 4) + (a >> 16 & 0xFF) + (a >> 8 & 0xFF) + (a & 0xFF);
    text += platform::text::format("S2%02X%06X", static_cast<unsigned>(piece.size() + 4), a);
    for (unsigned char c : piece) {
      text += platform::text::format("%02X", c);
      sum += c;
    }
    text += platform::text::format("%02X\r\n", ~sum & 0xFF);
  }
  return text + "S804000000FB\r\n";
}

}  // namespace kvxtty::bench
