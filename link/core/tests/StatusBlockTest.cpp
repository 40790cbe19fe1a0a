/*
 * Checks how StatusBlock splits a controller's status buffer: a count of status bytes, a count of
 * cells, the status bytes, then cells of a two-letter name and a two-byte value, high byte first.
 * Announced counts may exceed what the buffer holds, and the view must then stop at its end.
 */
#include "link/core/StatusBlock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/core/LinkConstants.h"

namespace ctrllink {
namespace {

std::string names(const std::vector<StatusBlock::Cell>& cells) {
  // The name is read as exactly two characters and needs no terminator.
  std::string out;
  for (const auto& c : cells) out += std::string(c.name, 2) + "=" + std::to_string(c.value) + " ";
  return out;
}

// Both counts come from the controller: the view never reads past the buffer.
TEST(StatusBlock, CountsAreBoundedByTheBuffer) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::size_t bitBytes;
    int announced;
    std::string cells;
  };
  // With 200 status bytes announced and two present, two are viewed and no cell is left. In the
  // last case BY has three of its four bytes and is dropped, while the announced count stays 3.
  const Case cases[] = {
      {"empty buffer", {}, 0, 0, ""},
      {"header only", {2, 1}, 0, 1, ""},
      {"two status bytes, two cells", {2, 2, 0x81, 0x00, 'A', 'X', 0, 0, 'B', 'Y', 0, 7}, 2, 2, "AX=0 BY=7 "},
      {"status bytes beyond the buffer", {200, 1, 0xFF, 0xFF}, 2, 1, ""},
      {"a cell cut by the end", {0, 3, 'A', 'X', 0, 1, 'B', 'Y', 0}, 0, 3, "AX=1 "},
  };
  for (const Case& c : cases) {
    const StatusBlock block(c.bytes);
    EXPECT_EQ(block.bitBytes().size(), c.bitBytes) << c.name;
    EXPECT_EQ(block.announcedCells(), c.announced) << c.name;
    EXPECT_EQ(names(block.cells()), c.cells) << c.name;
  }
}

TEST(StatusBlock, ViewsTheStatusBytesInPlace) {
  std::uint8_t status[kStatusBufferBytes] = {3, 0, 0x01, 0x80, 0x40};
  const StatusBlock block(status);
  ASSERT_EQ(block.bitBytes().size(), 3u);
  EXPECT_EQ(block.bitBytes()[1], 0x80);
  status[3] = 0x10;  // a new status arrives in the same buffer
  EXPECT_EQ(block.bitBytes()[1], 0x10);
}

}  // namespace
}  // namespace ctrllink
