// The display format dialog's codes: reading them into the dialog's fields
// and back, the codes it refuses, and the bits of the "BM" editor's boxes.

#include <gtest/gtest.h>

#include "viewer/core/FormatCodes.h"

namespace viewer {
namespace {

TEST(FormatCodesTest, CodesReadAndWrittenBack) {
  struct Case {
    const char* code;
    bool valid;
    FormatChoice choice;
    const char* back;
  } cases[] = {
      {"EF10.3", true, FormatChoice::Float, "EF10.3"},
      {"ef8.2", true, FormatChoice::Float, "EF8.2"},
      {"EF", true, FormatChoice::Float, "EF10.3"},
      {"ed2,8", true, FormatChoice::Signed, "ED2,8"},
      {"EU1", true, FormatChoice::Unsigned, "EU1,0"},
      {"EH3,4", true, FormatChoice::Hex, "EH4,4"},  // another size character leaves 4
      {"BB0,5,31", true, FormatChoice::Binary, "BB0,5,31"},
      {"BB5,0", true, FormatChoice::Binary, "BB0,5"},
      {"BB1,x,3", true, FormatChoice::Binary, "BB1"},   // a text ends the list
      {"BB 1 2", true, FormatChoice::Binary, "BB1,2"},  // blanks separate as commas do
      {"BB3, 7,,1", true, FormatChoice::Binary, "BB1,3,7"},
      {"BB", true, FormatChoice::Binary, "BB"},
      {"AW", true, FormatChoice::Signed, "ED4,0"},
      {"AB", true, FormatChoice::Binary, "BB"},
      {"BM2,4", true, FormatChoice::Binary, "BB"},
      {"XY", false, FormatChoice::Float, "EF10.3"},
      {"EX1", false, FormatChoice::Float, "EF10.3"},
      {"E", false, FormatChoice::Float, "EF10.3"},
      {"", false, FormatChoice::Float, "EF10.3"},
      {"ED2,a", false, FormatChoice::Float, "EF10.3"},
      {"ED2,32", false, FormatChoice::Float, "EF10.3"},  // no start bit beyond 31
      {"BB0,32", false, FormatChoice::Float, "EF10.3"},  // no bit beyond 31
      {"BB-1", false, FormatChoice::Float, "EF10.3"},
  };
  for (const auto& c : cases) {
    bool valid = false;
    const FormatFields f = FormatSetzen(c.code, valid);
    EXPECT_EQ(valid, c.valid) << c.code;
    EXPECT_EQ(f.choice, c.choice) << c.code;
    EXPECT_EQ(FormatLesen(f), c.back) << c.code;
  }
}

TEST(FormatCodesTest, BmBoxesStandForBitsFromTheHighestDown) {
  EXPECT_EQ(BmBitOfBox(2, 4, 0, 0), 19);  // first box of the left list
  EXPECT_EQ(BmBitOfBox(2, 4, 1, 7), 4);   // last box of the right list
  EXPECT_EQ(BmBitOfBox(1, 0, 0, 7), 0);
  EXPECT_EQ(BmBitOfBox(9, 0, 0, 0), -1);  // beyond the 64 bits of a value
  std::vector<bool> boxes(16, false);
  boxes[0] = boxes[15] = true;
  EXPECT_EQ(BmValue(2, 4, boxes), (std::uint64_t{1} << 19) | (std::uint64_t{1} << 4));
  EXPECT_EQ(BmValue(9, 0, std::vector<bool>(72, true)), ~std::uint64_t{0});
}

}  // namespace
}  // namespace viewer
