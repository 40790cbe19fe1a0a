#pragma once
// A read-only view of the status block that a status request fills:
//   0    n, the number of status bytes
//   1    the number of status cells
//   2    n status bytes, one bit per status text
//   2+n  the cells, 4 bytes each: two name characters, one byte not used,
//        the value (shown highlighted when not zero)
// Both counts come from the controller; nothing beyond the buffer is read.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace ctrllink {

class StatusBlock {
 public:
  struct Cell {
    char name[2];
    std::uint8_t value;
  };

  explicit StatusBlock(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  // The status bytes the buffer holds, at most as many as announced.
  std::span<const std::uint8_t> bitBytes() const;
  // The cell count as announced; the layout is made for it.
  int announcedCells() const { return bytes_.size() > 1 ? bytes_[1] : 0; }
  // The announced cells that lie wholly inside the buffer, in order.
  std::vector<Cell> cells() const;

 private:
  static constexpr std::size_t kHeaderBytes = 2;
  static constexpr std::size_t kCellBytes = 4;

  std::span<const std::uint8_t> bytes_;
};

}  // namespace ctrllink
