#pragma once
// The 32-bit checksum that the controller's binary loader also computes, the
// 18-byte header of a binary block, and the frame of a protocol telegram.
//
// Block header, all numbers big-endian:
//   offset 0  u16 marker 0x0001
//          2  u32 load address of the block      (0 in the end header)
//          6  u32 number of data bytes           (0 in the end header)
//         10  u32 checksum of the data bytes     (0 in the end header)
//         14  u32 checksum of header bytes 0..13

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kvxtty {

// Upper 16 bits: CRC-16/ARC of the bytes; lower 16 bits: the same nibble-wise
// reflected procedure with the constant 0x1021. Both start at 0.
std::uint32_t Checksum32(const std::uint8_t* data, std::size_t length);
inline std::uint32_t Checksum32(std::string_view bytes) {
  return Checksum32(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

inline constexpr std::size_t kBlockHeaderBytes = 18;
using BlockHeader = std::array<std::uint8_t, kBlockHeaderBytes>;

BlockHeader MakeBlockHeader(std::uint32_t address, std::uint32_t length, std::uint32_t dataChecksum);
// All fields 0 but the marker and the header's own checksum.
inline BlockHeader MakeEndHeader() { return MakeBlockHeader(0, 0, 0); }

// STX, the text, ETX, then the XOR of STX..ETX as two characters: high and
// low nibble each plus 0x30.
std::string Frame(std::string_view text);

}  // namespace kvxtty
