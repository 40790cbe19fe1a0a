/*
 * Runs two 16-bit remainders side by side over the data, one nibble per table look-up, and wraps
 * load blocks and telegrams for the line. The tables are built at compile time; block headers use
 * the checksum twice, for the data and for themselves.
 */
#include "kvxtty/core/Checksum.h"

#include "kvxtty/core/KvxTtyConstants.h"

namespace kvxtty {

namespace {

using NibbleTable = std::array<std::uint16_t, 16>;

// Entry n: four steps over the bits of n, lowest first, from r = 0.
constexpr NibbleTable makeTable(std::uint16_t constant) {
  NibbleTable t{};
  for (unsigned n = 0; n < 16; ++n) {
    std::uint16_t r = 0;
    for (unsigned bit = 0; bit < 4; ++bit) {
      // With 0xA001, n = 1 runs through 0xA001, 0xF001 and 0xD801 to 0xCC01.
      const bool differs = ((n >> bit) & 1u) != (r & 1u);
      r = differs ? static_cast<std::uint16_t>(constant ^ (r >> 1)) : static_cast<std::uint16_t>(r >> 1);
    }
    t[n] = r;
  }
  return t;
}

constexpr NibbleTable kTableA = makeTable(0xA001);
constexpr NibbleTable kTableB = makeTable(0x1021);

void putBe(BlockHeader& h, std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i) h[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

}  // namespace

std::uint32_t Checksum32(const std::uint8_t* data, std::size_t length) {
  std::uint16_t a = 0;
  std::uint16_t b = 0;
  for (std::size_t i = 0; i < length; ++i) {
    // The low nibble goes first, as the reflected tables need: 0x31 feeds 1, then 3.
    const unsigned nibbles[2] = {data[i] & 0x0Fu, static_cast<unsigned>(data[i]) >> 4u};
    for (unsigned v : nibbles) {
      a = static_cast<std::uint16_t>(kTableA[(a ^ v) & 0xF] ^ (a >> 4));
      b = static_cast<std::uint16_t>((b >> 4) ^ kTableB[(b ^ v) & 0xF]);
    }
  }
  return (static_cast<std::uint32_t>(a) << 16) | b;
}

BlockHeader MakeBlockHeader(std::uint32_t address, std::uint32_t length, std::uint32_t dataChecksum) {
  BlockHeader h{};
  h[0] = 0x00;
  h[1] = 0x01;
  putBe(h, 2, address);
  putBe(h, 6, length);
  putBe(h, 10, dataChecksum);
  // Must come last, since it covers the fourteen bytes filled in above.
  putBe(h, 14, Checksum32(h.data(), 14));
  return h;
}

std::string Frame(std::string_view text) {
  std::string f(1, kStx);
  f.append(text);
  f.push_back(kEtx);
  std::uint8_t x = 0;
  for (char c : f) x = static_cast<std::uint8_t>(x ^ static_cast<std::uint8_t>(c));
  // Nibbles 10 to 15 become ':' to '?', not hexadecimal letters.
  f.push_back(static_cast<char>(0x30 + (x >> 4)));
  f.push_back(static_cast<char>(0x30 + (x & 0x0F)));
  return f;
}

}  // namespace kvxtty
