// The legend grid's cell mapping both ways.

#include <gtest/gtest.h>

#include "viewer/core/LegendLayout.h"

namespace viewer {
namespace {

// Curves fill a group from top to bottom before the next one starts. Five curves in two groups
// need 3 rows each (5 / 2 rounded up), so the first group holds curves 0 to 2 and the second 3 and
// 4.
TEST(LegendLayoutTest, FiveCurvesInTwoGroups) {
  // Colour display, axis shown: check box, name, axis, factor, offset, value, unit.
  const LegendColumns columns{.colourDisplay = true};
  ASSERT_EQ(columns.perGroup(), 7);
  const LegendLayout layout(columns, 2, 5, 1);
  EXPECT_EQ(layout.rowsPerGroup(), 3);
  EXPECT_EQ(layout.columnCount(), 14);
  struct Case {
    int column, row;
    // Row 0 is the heading: it is valid but belongs to curve -1. Cell (12, 2) lies in group 1
    // because 12 = 7 + 5, so it is column 5 of that group, the value, and curve 3 + (2 - 1) = 4.
    // Cell (8, 3) works out to curve 5, which does not exist, so it is not valid.
    int kind, curve;
    bool valid;
  } cases[] = {
      {0, 0, kLegendSichtbar, -1, true}, {1, 1, kLegendName, 0, true},    {2, 3, kLegendAchse, 2, true},
      {3, 1, kLegendFaktor, 0, true},    {6, 2, kLegendEinheit, 1, true}, {7, 1, kLegendSichtbar, 3, true},
      {12, 2, kLegendWert, 4, true},     {8, 3, kLegendName, 5, false},
  };
  for (const auto& c : cases) {
    const LegendCell cell = layout.cellAt(c.column, c.row);
    EXPECT_EQ(cell.kind, c.kind) << c.column << "," << c.row;
    EXPECT_EQ(cell.curve, c.curve) << c.column << "," << c.row;
    EXPECT_EQ(cell.valid, c.valid) << c.column << "," << c.row;
  }
  // placeOf and cellAt must be inverses of each other, so going to a place and back has to give
  // the same curve and kind.
  for (int curve = 0; curve < 5; ++curve) {
    for (int kind :
         {kLegendSichtbar, kLegendName, kLegendAchse, kLegendFaktor, kLegendWert, kLegendEinheit}) {
      const LegendPlace p = layout.placeOf(curve, kind);
      const LegendCell back = layout.cellAt(p.column, p.row);
      EXPECT_EQ(back.curve, curve) << kind;
      EXPECT_EQ(back.kind, kind) << curve;
    }
  }
}

TEST(LegendLayoutTest, BlackAndWhiteAddsTheSymbolColumnInEveryGroup) {
  const LegendColumns columns{.colourDisplay = false, .zeigeReservespalte = true, .zeigeAdresse = true};
  ASSERT_EQ(columns.perGroup(), 10);
  // With no heading row, row 0 already shows a curve. The second group starts at column 10, so its
  // symbol is at 11, and its first curve is number 2.
  const LegendLayout layout(columns, 2, 4, 0);
  EXPECT_EQ(layout.cellAt(1, 0).kind, kLegendSymbol);
  EXPECT_EQ(layout.cellAt(11, 0).kind, kLegendSymbol);
  EXPECT_EQ(layout.cellAt(11, 0).curve, 2);
  EXPECT_EQ(layout.placeOf(3, kLegendAdresse).column, 15);
}

TEST(LegendLayoutTest, GroupsThatFitTheWidth) {
  const std::array<int, 10> widths{16, 24, 140, 40, 45, 45, 40, 64, 64, 45};
  const LegendColumns columns{.colourDisplay = true};  // 16+140+45+40+64+64+45 + 7 lines = 421
  // 420 is one short of a full group, yet the answer stays 1, as it does for width 0. 842 is
  // exactly 2 * 421, so two groups just fit.
  EXPECT_EQ(LegendGroupsFor(420, widths, columns, 1), 1);
  EXPECT_EQ(LegendGroupsFor(842, widths, columns, 1), 2);
  EXPECT_EQ(LegendGroupsFor(0, widths, columns, 1), 1);
}

}  // namespace
}  // namespace viewer
