#pragma once
// The simulator's own payload codecs: the 7-in-8 armour, big-endian
// numbers and the controller float, written apart from the interface
// library's codec so that a fault in one is not mirrored by the other.

#include <cstdint>
#include <string>
#include <string_view>

namespace tools::kvxsim {

// Armour of `bytes` (padded with zeros to whole groups of 7).
std::string armour(std::string bytes);
// Bytes of the whole 8-character groups of `text`.
std::string unarmour(std::string_view text);
// True when `text` is armour a controller takes: whole groups of 8, every
// character with its top bit set.
bool isWholeArmour(std::string_view text);

void putBe(std::string& out, std::uint32_t value, int bytes);
std::uint32_t getBe(std::string_view data, std::size_t pos, int bytes);  // 0 beyond the end

// Controller float (mantissa bits 31..8, sign bit 7, exponent excess 64).
std::uint32_t toControllerFloat(double value);
double fromControllerFloat(std::uint32_t raw);

}  // namespace tools::kvxsim
