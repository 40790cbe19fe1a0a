#pragma once
// Firmware-like data and its S2 records for the benchmarks.

#include <cstdint>
#include <string>

namespace kvxtty::bench {

std::string firmwareBytes(std::size_t size, unsigned seed);
// S2 records of 32 data bytes from `address` on, CR LF after each, then S8.
std::string s2Records(std::uint32_t address, const std::string& data);

}  // namespace kvxtty::bench
