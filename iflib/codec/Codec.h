#pragma once
// Byte-level codecs of the serial controller protocol: framing and block
// check, nibble characters, the 7-in-8 armour and the controller's 32-bit
// float. Pure functions, standard library only; shared by the interface
// library, the controller simulator and the NC compiler.
//
// Texts are byte strings (Windows-1252); every function works on bytes and
// never on code points.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace iflib::codec {

// Control characters of the line protocol.
inline constexpr std::uint8_t kEnq = 0x05;
inline constexpr std::uint8_t kStx = 0x02;
inline constexpr std::uint8_t kEtx = 0x03;
inline constexpr std::uint8_t kAck = 0x06;
inline constexpr std::uint8_t kNak = 0x15;
// Station number n travels as the character 0x40 + n (station 1 is 'A').
inline constexpr std::uint8_t kStationBase = 0x40;
// A framed telegram is STX + text + ETX + two check characters.
inline constexpr std::size_t kFrameOverhead = 4;
// Result codes of the checks below (same numbering as the request results).
inline constexpr int kBlockCheckFailed = 104;

// XOR of all bytes of `bytes` (callers pass STX..ETX inclusive).
std::uint8_t xorOf(std::span<const std::uint8_t> bytes);

// Writes STX, text, ETX and the two check characters to dest; returns
// text.size() + 4. dest must hold that many bytes.
std::size_t buildTelegram(std::string_view text, std::uint8_t* dest);

// Convenience form of buildTelegram returning the framed bytes.
std::string frameTelegram(std::string_view text);

// Checks the block check of a received telegram (ENQ .. last check char):
// XOR over the first STX through the first ETX against the two characters
// behind that ETX. 0 when it matches, 104 when not or when the frame is
// incomplete (no STX, no ETX, or fewer than two characters behind ETX).
int checkBlockCheck(std::span<const std::uint8_t> received);

// The nibble character of the low 4 bits of v (0x30 | v: '0'..'9', ':'..'?').
inline char nibbleChar(unsigned v) { return static_cast<char>(0x30 | (v & 0x0F)); }

// Writes 2 * count nibble characters for bytes[0..count) and a NUL to dest
// (dest holds 2 * count + 1 chars).
void nibbleHexEncode(const std::uint8_t* bytes, std::size_t count, char* dest);

// Appends the nibble characters of bytes to out (no NUL).
void appendNibbleHex(std::span<const std::uint8_t> bytes, std::string& out);

// Appends value as `bytes` big-endian nibble pairs (bytes 1..4) to out.
void appendNibbleNumber(std::uint32_t value, std::size_t bytes, std::string& out);

// Decodes count bytes from the 2 * count characters of text at start; each
// byte is ((c1 & 0x0F) << 4) | (c2 & 0x0F). Stops early at the end of
// text; returns the number of bytes written.
std::size_t nibbleHexDecode(std::string_view text, std::size_t start, std::uint8_t* dest, std::size_t count);

// Like nibbleHexDecode, but the pairs form a big-endian number that is
// stored little-endian: the first pair lands in dest[count - 1]. Returns
// the number of pairs decoded (bytes not reached stay untouched).
std::size_t nibbleHexDecodeReversed(std::string_view text, std::size_t start, std::uint8_t* dest,
                                    std::size_t count);

// Reads `bytes` (1..4) nibble pairs at start as a big-endian number;
// pairs beyond the end of text count as zero.
std::uint32_t nibbleNumber(std::string_view text, std::size_t start, std::size_t bytes);

// Appends the 7-in-8 armour of bytes to out: 8 characters per 7 bytes.
// The size must be a multiple of 7 (callers pad with zeros); a trailing
// partial group is padded with zeros here rather than dropped.
void armourEncode(std::span<const std::uint8_t> bytes, std::string& out);

// Number of characters armourEncode produces for n bytes (rounded up to
// whole groups).
inline std::size_t armouredSize(std::size_t n) { return (n + 6) / 7 * 8; }

// Decodes the whole 8-character groups of text into dest; dest holds
// (text.size() / 8) * 7 bytes. A trailing partial group is ignored.
// Returns the number of bytes written.
std::size_t armourDecode(std::string_view text, std::uint8_t* dest);

// IEEE single -> controller float (tiny values 0, huge/inf/NaN 0xFFFFFF7F).
std::uint32_t floatToController(float value);

// Controller float -> IEEE single (0 -> 0.0f).
float controllerToFloat(std::uint32_t value);

// Array forms of the two conversions.
void floatToController(const float* values, std::uint32_t* dest, std::size_t count);
void controllerToFloat(const std::uint32_t* values, float* dest, std::size_t count);

// Nearest integer, halves away from zero (x +/- 0.5, then truncated).
// Values outside the int64 range saturate; NaN gives 0.
std::int64_t roundHalfAway(double x);

// Big-endian helpers for payload bytes (before armouring / after decoding).
void putBigEndian(std::uint32_t value, std::size_t bytes, std::uint8_t* dest);
std::uint32_t getBigEndian(const std::uint8_t* src, std::size_t bytes);

}  // namespace iflib::codec
