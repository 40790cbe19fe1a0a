/*
 * Keeps bytes in 4096-byte pages that are created on first write, each with a written flag beside
 * every byte. Absent pages and untouched bytes both read as 0xFF, so only the flags tell a stored
 * 0xFF from a gap. Erasing clears the flags and drops a page once none is set, and emptiness is
 * judged by whether a page is left.
 */
#include "tools/kvxsim/SimMemory.h"

namespace tools::kvxsim {

void SimMemory::write(std::uint32_t address, std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::uint32_t a = address + static_cast<std::uint32_t>(i);
    Page& p = pages_[a / kPageBytes];
    p.bytes[a % kPageBytes] = static_cast<std::uint8_t>(bytes[i]);
    p.written[a % kPageBytes] = true;
  }
}

std::string SimMemory::read(std::uint32_t address, std::size_t length) const {
  std::string out(length, '\xFF');
  for (std::size_t i = 0; i < length; ++i) {
    const std::uint32_t a = address + static_cast<std::uint32_t>(i);
    const auto it = pages_.find(a / kPageBytes);
    if (it != pages_.end()) out[i] = static_cast<char>(it->second.bytes[a % kPageBytes]);
  }
  return out;
}

void SimMemory::erase(std::uint32_t from, std::uint32_t to) {
  for (auto it = pages_.begin(); it != pages_.end();) {
    const std::uint64_t first = static_cast<std::uint64_t>(it->first) * kPageBytes;
    for (std::uint32_t i = 0; i < kPageBytes; ++i) {
      if (first + i < from || first + i > to) continue;
      it->second.bytes[i] = 0xFF;
      it->second.written[i] = false;
    }
    bool any = false;
    for (bool w : it->second.written) any = any || w;
    // The map's erase() returns the following iterator, which is why the loop header has no
    // increment.
    it = any ? std::next(it) : pages_.erase(it);
  }
}

bool SimMemory::written(std::uint32_t address) const {
  const auto it = pages_.find(address / kPageBytes);
  return it != pages_.end() && it->second.written[address % kPageBytes];
}

// Leaves both arguments untouched when nothing is written, so a caller can preset them with its
// defaults.
bool SimMemory::range(std::uint32_t& lowest, std::uint32_t& highest) const {
  bool found = false;
  for (const auto& [number, page] : pages_) {
    for (std::uint32_t i = 0; i < kPageBytes; ++i) {
      if (!page.written[i]) continue;
      const std::uint32_t a = number * kPageBytes + i;
      if (!found || a < lowest) lowest = a;
      if (!found || a > highest) highest = a;
      found = true;
    }
  }
  return found;
}

}  // namespace tools::kvxsim
