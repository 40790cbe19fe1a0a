/*
 * Reads the status block, cutting both announced counts down to the bytes present.
 */
#include "link/core/StatusBlock.h"

#include <algorithm>

namespace ctrllink {

std::span<const std::uint8_t> StatusBlock::bitBytes() const {
  if (bytes_.size() <= kHeaderBytes) return {};
  const std::size_t n = std::min<std::size_t>(bytes_[0], bytes_.size() - kHeaderBytes);
  return bytes_.subspan(kHeaderBytes, n);
}

std::vector<StatusBlock::Cell> StatusBlock::cells() const {
  std::vector<Cell> out;
  if (bytes_.size() <= kHeaderBytes) return out;
  // Uses the announced n, untrimmed: with n = 3 the cells start at byte 5, and an n beyond the
  // buffer yields no cells.
  const std::size_t first = kHeaderBytes + bytes_[0];
  for (int i = 0; i < announcedCells(); ++i) {
    const std::size_t at = first + kCellBytes * static_cast<std::size_t>(i);
    if (at + kCellBytes > bytes_.size()) break;  // a count the buffer does not hold
    out.push_back(Cell{{static_cast<char>(bytes_[at]), static_cast<char>(bytes_[at + 1])}, bytes_[at + 3]});
  }
  return out;
}

}  // namespace ctrllink
