/*
 * Turns a seed into the same bytes on every run, as the standard fixes the sequence of mt19937,
 * and closes the record text with the S8 line.
 */
#include "bench/kvxtty/BenchRecords.h"

#include <random>

#include "tools/kvxsim/SRecordText.h"

namespace kvxtty::bench {

std::string firmwareBytes(std::size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(size, '\0');
  for (char& c : s) c = static_cast<char>(rng() & 0xFF);
  return s;
}

std::string s2Records(std::uint32_t address, const std::string& data) {
  return tools::kvxsim::s2Records(address, data, 32) + tools::kvxsim::kS8EndRecord + "\r\n";
}

}  // namespace kvxtty::bench
