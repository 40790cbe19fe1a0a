/*
 * Clears the block and moves names into and out of its fixed 32-byte slots.
 */
#include "records/GleichlaufDaten.h"

#include <algorithm>
#include <cstring>

void ClearGleichlauf(GleichlaufDaten& block) { std::memset(&block, 0, sizeof block); }

void SetGroupName(char (&slot)[kGroupNameBytes], const std::string& name, std::size_t maxChars) {
  const std::size_t n = std::min({name.size(), maxChars, kGroupNameBytes - 1});
  // Zeroing the whole slot supplies the terminator and removes the tail of a longer earlier name.
  std::memset(slot, 0, kGroupNameBytes);
  std::memcpy(slot, name.data(), n);
}

std::string GroupName(const char (&slot)[kGroupNameBytes]) {
  return std::string(slot, strnlen(slot, kGroupNameBytes));
}
