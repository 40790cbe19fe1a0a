#pragma once
// The simulator's own framing of the line protocol, written apart from the
// interface library's codec so that a fault in one is not mirrored by the
// other.

#include <cstdint>
#include <string>
#include <string_view>

namespace tools::kvxsim {

inline constexpr char kEnq = 0x05;
inline constexpr char kStx = 0x02;
inline constexpr char kEtx = 0x03;
inline constexpr char kAck = 0x06;
inline constexpr char kNak = 0x15;

// XOR of STX, text and ETX.
std::uint8_t blockCheckOf(std::string_view text);

// ENQ, station character, STX, text, ETX and the check characters.
std::string frameReply(std::uint8_t station, std::string_view text);

// True when `frame` (STX .. second check character) carries a matching check.
bool frameCheckMatches(std::string_view frame);

// Nibble characters of `bytes` ('0'..'9', ':'..'?').
std::string nibbles(std::string_view bytes);

// Value of the nibble-character pairs at `pos` (`count` bytes, big-endian).
std::uint32_t nibbleValue(std::string_view text, std::size_t pos, std::size_t count);

}  // namespace tools::kvxsim
